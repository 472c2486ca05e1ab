/*
 * Blends linearly between the two keys around t and holds the end colours beyond them.
 */
#include "game/fighters/ColorGradient.h"

engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return engine::Color::White();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // With sorted keys, the first one at or past t is the upper end.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        // HealthDefault at t = 0.75 lies between 0.5 and 1, so f = 0.5: halfway from yellow to
        // green.
        const float f = span > 0 ? (t - a.time) / span : 1.0f;
        return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
    return keys.back().color;
}

ColorGradient ColorGradient::HealthDefault() {
    ColorGradient g;
    g.keys = {{0, engine::Color(0.9f, 0.15f, 0.1f, 1)},
              {0.5f, engine::Color(1, 0.85f, 0.1f, 1)},
              {1, engine::Color(0.2f, 0.85f, 0.25f, 1)}};
    return g;
}
