/*
 * Sets a joint's six motions in two groups and looks them up by axis number, linear ones first.
 */
#include "engine/physics/ConfigurableJoint.h"

namespace engine {

void ConfigurableJoint::SetAllMotions(ConfigurableJointMotion linear, ConfigurableJointMotion angular) {
    xMotion = yMotion = zMotion = linear;
    angularXMotion = angularYMotion = angularZMotion = angular;
}

ConfigurableJointMotion ConfigurableJoint::Motion(int axis) const {
    switch (axis) {
        case 0:
            return xMotion;
        case 1:
            return yMotion;
        case 2:
            return zMotion;
        case 3:
            return angularXMotion;
        case 4:
            return angularYMotion;
        // Axis 5, but also any number outside 0 to 5.
        default:
            return angularZMotion;
    }
}

}  // namespace engine
