#pragma once
// Colour as a function of a value in [0, 1], by linear blending between keys.
#include <vector>

#include "engine/core/Math.h"

class ColorGradient {
public:
    struct Key {
        float time = 0;
        engine::Color color;
    };
    std::vector<Key> keys;  // sorted by time

    engine::Color Evaluate(float t) const;
    // Red when empty, yellow at half, green when full: the health bar's default look.
    static ColorGradient HealthDefault();
};
