#pragma once
// An axis-aligned rectangle in screen space: x grows to the right, y grows downwards.
#include "engine/core/Math.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + w, y + h}; }
    Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
