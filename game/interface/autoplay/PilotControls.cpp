/*
 * Feeds stick moves and button presses into the world's input system through one scripted source,
 * created on Attach. Until then Hold and Press do nothing.
 */
#include "game/interface/autoplay/PilotControls.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

using engine::input::InputEvent;
using engine::input::PadAxis;

void PilotControls::Attach(engine::World& world) {
    if (source_) return;
    source_ = std::make_shared<engine::input::ScriptedInputSource>();
    world.GetSystem<engine::input::InputSystem>().AddSource(source_);
}

void PilotControls::Detach(engine::World& world) {
    // The input system may be absent by now, so it is looked up and checked.
    if (auto* in = world.FindSystem<engine::input::InputSystem>(); in && source_)
        in->RemoveSource(source_.get());
}

void PilotControls::Hold(engine::Vector2 s) {
    // Compared with the last position sent, so slow drift still gets through once it adds up.
    if (!source_ || glm::length(s - stick_) < 0.01f) return;
    stick_ = s;
    // Controllers report the stick's y downwards.
    source_->Push(InputEvent::Stick(PadAxis::LeftX, s.x));
    source_->Push(InputEvent::Stick(PadAxis::LeftY, -s.y));
}

void PilotControls::Press(engine::input::PadButton button) {
    if (!source_) return;
    source_->Push(InputEvent::PadPress(button, true));
    source_->Push(InputEvent::PadPress(button, false));
}
