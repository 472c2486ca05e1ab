#pragma once

// The stick and buttons an autopilot works: a scripted input source on the world's input system,
// so that its presses take the same path as a person's pad.

#include <memory>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {
class World;
}
namespace engine::input {
class ScriptedInputSource;
}

class PilotControls {
public:
    // Puts the source on the world's input system, once.
    void Attach(engine::World& world);
    void Detach(engine::World& world);
    // Moves the left stick to `stick` (x right, y up, as the joystick reads it); a change of less
    // than 0.01 is not sent.
    void Hold(engine::Vector2 stick);
    // One press and release of a pad button.
    void Press(engine::input::PadButton button);
    engine::Vector2 stick() const { return stick_; }

private:
    std::shared_ptr<engine::input::ScriptedInputSource> source_;
    engine::Vector2 stick_{0, 0};
};
