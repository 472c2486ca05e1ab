#pragma once
// The engine's one random generator, seedable for repeatable runs.
// Integer ranges exclude the upper bound; real ranges include both ends.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    // A percentage chance p passes when an integer drawn in [0, 100) is below p.
    static bool Chance(float percent);
    static uint64_t NextBits();
};

}  // namespace engine
