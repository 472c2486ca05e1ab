#include "engine/ui/Joystick.h"

#include <cmath>

namespace engine::ui {

void Joystick::OnPointerDown(Vector2 position, const Rect& rect) {
    held_ = true;
    OnDrag(position, rect);
}

void Joystick::OnDrag(Vector2 position, const Rect& rect) {
    if (!held_) return;
    const float radius = std::max(1.0f, std::min(rect.w, rect.h) * 0.5f);
    const Vector2 offset = position - rect.center();
    // Screen y grows downwards; the joystick's up is positive.
    Apply({offset.x / radius, -offset.y / radius}, radius);
}

void Joystick::OnPointerUp() {
    held_ = false;
    Apply({0, 0}, 0);
}

void Joystick::SetVirtualInput(Vector2 direction) {
    if (held_) return;
    float radius = 0;
    if (auto* rt = GetComponent<RectTransform>()) radius = std::min(rt->sizeDelta.x, rt->sizeDelta.y) * 0.5f;
    Apply(direction, radius);
}

void Joystick::OnDisable() {
    held_ = false;
    Apply({0, 0}, 0);
}

void Joystick::Apply(Vector2 raw, float radius) {
    const float m = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    if (m < deadZone || m == 0) {
        input_ = {0, 0};
    } else {
        input_ = m > 1 ? raw / m : raw;
    }
    // The knob shows where the finger is, inside the ring, even within the dead zone.
    if (knob) {
        Vector2 shown = m > 1 ? raw / m : raw;
        knob->anchoredPosition = {shown.x * radius * handleRange, -shown.y * radius * handleRange};
    }
}

}  // namespace engine::ui
