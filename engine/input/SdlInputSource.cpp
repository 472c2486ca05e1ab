/*
 * Drains SDL's event queue on each Poll and turns what the game understands into InputEvents, with
 * keys by physical position and pointers as places in the window. Real devices and the events that
 * InputScript::Feed pushes take the same path. Translate handles one event at a time: a case that
 * returns has dealt with it, while one that breaks also hands the raw event to otherEvents.
 * Controllers are opened and closed as SDL reports them coming and going, and pads_ owns the open
 * handles, keyed by instance id, until the destructor.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine::input {

namespace {
// Works on the scancode, the key's position, so WASD stays the same block of keys on any keyboard
// layout. Keys without a case become Key::Unknown, which Translate does not send on as input.
Key FromScancode(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_C:
            return Key::C;
        case SDL_SCANCODE_J:
            return Key::J;
        case SDL_SCANCODE_K:
            return Key::K;
        case SDL_SCANCODE_L:
            return Key::L;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_G:
            return Key::G;
        default:
            return Key::Unknown;
    }
}

// Returns false for buttons with no counterpart and leaves `out` untouched, so callers must test
// the result before reading it.
bool FromPadButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DPadRight;
            return true;
        default:
            return false;
    }
}

bool FromPadAxis(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = PadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = PadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = PadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = PadAxis::RightY;
            return true;
        default:
            return false;
    }
}

// SDL gives touches as shares of the window, so they are scaled by its size: 0.5 0.8 in a 1280 by
// 720 window is 640 576. The size comes from the event's window, else from the window with the
// mouse focus, else from sizeWithoutWindow, as in a headless run, where scripted touches carry
// window id 0.
Vector2 FingerPosition(const SDL_TouchFingerEvent& f, Vector2 sizeWithoutWindow) {
    int w = 0, h = 0;
    // The window calls need the video subsystem; without it w and h stay 0 and the last fallback
    // applies.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* win = SDL_GetWindowFromID(f.windowID)) SDL_GetWindowSize(win, &w, &h);
        if (w <= 0 || h <= 0) {
            if (SDL_Window* win = SDL_GetMouseFocus()) SDL_GetWindowSize(win, &w, &h);
        }
    }
    if (w <= 0 || h <= 0) return {f.x * sizeWithoutWindow.x, f.y * sizeWithoutWindow.y};
    return {f.x * static_cast<float>(w), f.y * static_cast<float>(h)};
}
}  // namespace

SdlInputSource::SdlInputSource(bool controllers) {
    if (!controllers) return;
    // A failure is only logged: keyboard, mouse and touch do not depend on this subsystem.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warn(std::string("Game controllers are unavailable: ") + SDL_GetError());
    // Controllers already plugged in at start arrive as "added" events too.
}

SdlInputSource::~SdlInputSource() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// The time is ignored, since whatever is in SDL's queue has already happened. Script events must
// be fed before this call to count for the same frame.
void SdlInputSource::Poll(double, std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(InputEvent{InputEventType::Quit});
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = FromScancode(e.key.keysym.scancode);
            // An unmapped key gives no InputEvent, but this breaks rather than returns, so
            // otherEvents still sees it.
            if (k == Key::Unknown) break;
            out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyPress(k) : InputEvent::KeyRelease(k));
            break;  // F11 and friends also reach the window
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            out.push_back(InputEvent::Pointer(
                e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
                MousePointer, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back(
                InputEvent::Pointer(InputEventType::PointerMove, MousePointer,
                                    {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            return;
        case SDL_MOUSEWHEEL: {
            InputEvent w{InputEventType::Wheel};
            w.value = static_cast<float>(e.wheel.y);
            out.push_back(w);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const auto type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                              : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                       : InputEventType::PointerMove;
            // Finger ids are small non-negative numbers; keep them apart from the mouse.
            out.push_back(InputEvent::Pointer(type, static_cast<int64_t>(e.tfinger.fingerId & 0x7fffffff),
                                              FingerPosition(e.tfinger, sizeWithoutWindow)));
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added controller `which` is a device index, good only for opening it; axis,
            // button and removal events carry the instance id instead, so that is looked up and
            // used as the key.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                Log::Warn(std::string("A game controller could not be opened: ") + SDL_GetError());
                return;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts opens of the same device, so a repeated report is balanced by one close;
            // the first handle stays open and no second PadAdded is sent.
            if (pads_.count(id)) {
                SDL_GameControllerClose(pad);
                return;
            }
            pads_[id] = pad;
            Log::Info(std::string("Game controller connected: ") +
                      (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            InputEvent a{InputEventType::PadAdded};
            a.pad = id;
            out.push_back(a);
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            // Only a controller opened here is reported as removed, so each PadRemoved follows a
            // PadAdded with the same id.
            if (it == pads_.end()) return;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            InputEvent r{InputEventType::PadRemoved};
            r.pad = e.cdevice.which;
            out.push_back(r);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!FromPadButton(e.cbutton.button, b)) return;
            InputEvent p = InputEvent::PadPress(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            p.pad = e.cbutton.which;
            out.push_back(p);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            if (!FromPadAxis(e.caxis.axis, a)) return;
            // Scales SDL's 16-bit reading: 32767 becomes 1 and 16384 about 0.5. The sign is kept,
            // so down stays positive on y, and no dead zone is applied here.
            InputEvent s = InputEvent::Stick(a, static_cast<float>(e.caxis.value) / 32767.0f);
            s.pad = e.caxis.which;
            out.push_back(s);
            return;
        }
        default:
            break;
    }
    // Reached by keys and by event types without a case above, such as window events; a controller
    // button with no counterpart has already returned and does not get here.
    if (otherEvents) otherEvents(e);
}

}  // namespace engine::input
