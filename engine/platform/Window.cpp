/*
 * Opens the game's SDL window with an OpenGL context and keeps its state in step with SDL's
 * events. Open builds everything in a fixed order and, on failure, returns null with a message in
 * error. From then on the static Watch callback sees events as SDL queues them and records them in
 * fields; Present, the size getters and TakeStatsToggle act on those fields later. On X11 the size
 * comes from the server's own events instead of from SDL.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "engine/platform/Product.h"
#include "engine/render/GlApi.h"

namespace engine::platform {

std::string Window::HeadlessHint() {
    return "To run without graphics use --headless; to render without a screen run under Xvfb "
           "(xvfb-run -a -s \"-screen 0 1280x720x24\" " +
           CurrentProduct().dataDirName +
           " ...), with the Mesa software drivers "
           "(libgl1-mesa-dri) installed by scripts/setup.sh.";
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // The program handles Ctrl+C and SIGTERM itself (it ends between two frames).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for the game window (SDL video: ") + SDL_GetError() + "). " +
                HeadlessHint();
        // No Window exists yet, so its destructor does not run and does not quit a subsystem that
        // never started.
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the page's canvas is the window, sized by the page.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // With ALLOW_HIGHDPI the drawable can have more pixels than the window has points, which is
    // why the two sizes have separate getters.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // From here on an early return destroys the Window, which frees what was made so far and
    // balances the SDL_InitSubSystem above.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow((options.title.empty() ? CurrentProduct().name : options.title).c_str(),
                                  SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        error = std::string("cannot open an OpenGL window: ") + SDL_GetError() + ". " + HeadlessHint();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no usable OpenGL 3.3 core context (") + SDL_GetError() +
                "); the game needs OpenGL 3.3. " + HeadlessHint();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__  // the browser's context is WebGL 2 or none at all
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33, and a
    // driver at 31 is reported as "3.1". It asks the current context, hence the MakeCurrent before
    // it.
    if (epoxy_gl_version() < 33) {
        const int v = epoxy_gl_version();
        error = "the OpenGL driver offers version " + std::to_string(v / 10) + "." + std::to_string(v % 10) +
                ", the game needs 3.3. " + HeadlessHint();
        return nullptr;
    }
#endif
    w->glVersion_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glRenderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->fullscreen_ = options.fullscreen;
    // Adaptive sync where offered, else plain vsync.
    w->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // vsync_ ends up true only if one of the two intervals was accepted. Without the option
    // neither is tried, and 0 makes swaps return without waiting for the screen.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in by the caller to know the layout of the
    // struct.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w->window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        w->xWindow_ = info.info.x11.window;
        // A starting size, used until the first ConfigureNotify reaches Watch.
        SDL_GetWindowSize(w->window_, &w->xWidth_, &w->xHeight_);
        // SDL leaves these raw system events off by default; without them Watch would not see the
        // X11 size changes.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
    // SDL keeps this raw pointer, so the Window must stay at its address until the destructor
    // removes the watch. It is added last, when the fields Watch uses are set.
    SDL_AddEventWatch(&Window::Watch, w.get());
    return w;
}

// The watch goes first, so that no event reaches a half-destroyed object. The context goes before
// its window, and the video subsystem last.
Window::~Window() {
    SDL_DelEventWatch(&Window::Watch, this);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::Watch(void* self, SDL_Event* e) {
    auto* w = static_cast<Window*>(self);
    // Key repeats are ignored, so holding F11 down switches once instead of flickering.
    if (e->type == SDL_KEYDOWN && !e->key.repeat) {
        if (e->key.keysym.sym == SDLK_F11) w->toggleFullscreen_ = true;
        if (e->key.keysym.sym == SDLK_F3) w->statsToggle_ = true;
    } else if (e->type == SDL_QUIT) {
        w->closeRequested_ = true;
    } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE &&
               e->window.windowID == SDL_GetWindowID(w->window_)) {
        // SDL sends SDL_QUIT when the last window closes; while another is open, this window's own
        // close event is what counts.
        w->closeRequested_ = true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    else if (e->type == SDL_SYSWMEVENT && w->xWindow_ && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = e->syswm.msg->msg.x11.event;
        // Raw events of other X windows arrive here too, and must not change this window's size.
        if (x.type == ConfigureNotify && x.xconfigure.window == w->xWindow_) {
            w->xWidth_ = x.xconfigure.width;
            w->xHeight_ = x.xconfigure.height;
        }
    }
#endif
    // SDL ignores what an event watch returns; the event stays in the queue for the normal loop.
    return 1;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

// A fullscreen switch asked for by F11 is done here, after the swap, and not inside the event
// callback. Two presses before one Present make a single switch.
void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (toggleFullscreen_) {
        toggleFullscreen_ = false;
        ToggleFullscreen();
    }
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// X11 has no high-DPI scaling in SDL2: points and pixels are the same there.
int Window::width() const {
    // xWindow_ is zero unless Open found an X11 window; SDL is then asked at each call.
    if (xWindow_) return xWidth_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    if (xWindow_) return xHeight_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    if (xWindow_) return xWidth_;
    int w = 0, h = 0;
    // On a scaled screen this can be larger than the window size: 1280 points at a scale of 2 are
    // 2560 pixels.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    if (xWindow_) return xHeight_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

unsigned int Window::id() const {
    return SDL_GetWindowID(window_);
}

// Reading clears the flag, so one press of F3 is reported once, and several presses between two
// calls count as one.
bool Window::TakeStatsToggle() {
    const bool t = statsToggle_;
    statsToggle_ = false;
    return t;
}

}  // namespace engine::platform
