#pragma once
// The SDL2 devices: keyboard, mouse (acting as a finger), touch (several fingers at once)
// and game controllers, which are opened as soon as they are plugged in. It drains SDL's
// event queue; events that are not input (window resize, ...) go to `otherEvents`. A
// headless run reads the events an input script pushes through it too, so scripted presses
// take the same path as a player's.
#include <functional>
#include <map>

#include "engine/input/InputSource.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::input {

class SdlInputSource : public InputSource {
public:
    // Without `controllers` no game controller is opened (a headless run's input is its script).
    explicit SdlInputSource(bool controllers = true);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Poll(double time, std::vector<InputEvent>& out) override;
    // Translates one SDL event (also usable by whoever else pumps SDL's queue).
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

    std::function<void(const SDL_Event&)> otherEvents;
    // The screen's size in points when SDL has no window (headless): fingers come normalised.
    Vector2 sizeWithoutWindow{0, 0};

private:
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
};

}  // namespace engine::input
