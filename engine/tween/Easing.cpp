/*
 * Computes each curve with a closed formula running from 0 at the start to 1 at the end, without
 * keeping any state.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

float Easing::Evaluate(Ease ease, float t) {
    // Progress past the end, such as 1.2 after a long frame, holds the end value.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace engine::tween
