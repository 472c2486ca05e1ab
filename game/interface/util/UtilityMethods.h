#pragma once
#include "engine/core/Math.h"

class UtilityMethods {
public:
    // Angles above 180 become their negative equivalent (190 -> -170); others stay.
    static engine::Vector3 ClampedEulerAngles(engine::Vector3 v);
};
