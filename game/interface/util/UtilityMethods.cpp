/*
 * Subtracts 360 at most once per component: 725 becomes 365.
 */
#include "game/interface/util/UtilityMethods.h"

engine::Vector3 UtilityMethods::ClampedEulerAngles(engine::Vector3 v) {
    for (int i = 0; i < 3; ++i)
        if (v[i] > 180) v[i] -= 360;
    return v;
}
