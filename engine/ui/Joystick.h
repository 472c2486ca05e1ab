#pragma once
// The on-screen movement joystick. A finger pressed on it drags the knob; the axes are the
// knob's offset from the centre as a fraction of the radius, in [-1, 1], up and right
// positive. Below the dead zone the axes read zero. Keys and a controller stick feed the
// same axes through SetVirtualInput while no finger holds the joystick.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Joystick : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Interface; }
    float handleRange = 1.0f;  // how far the knob travels, as a fraction of the radius
    float deadZone = 0.1f;
    Ref<RectTransform> knob;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool isHeld() const { return held_; }

    // Pointer positions and the joystick's rectangle in the same units (canvas units).
    void OnPointerDown(Vector2 position, const Rect& rect);
    void OnDrag(Vector2 position, const Rect& rect);
    void OnPointerUp();
    // Keyboard or controller direction; ignored while a finger holds the joystick.
    void SetVirtualInput(Vector2 direction);

protected:
    void OnDisable() override;

private:
    void Apply(Vector2 raw, float radius);
    Vector2 input_{0, 0};
    bool held_ = false;
};

}  // namespace engine::ui
