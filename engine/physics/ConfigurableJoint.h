#pragma once
// A joint with a free/limited/locked choice per axis and an angular drive.
//
// The drive turns the body towards rest * inverse(targetRotation) relative to the
// connected body (or the world), so a target rotation of R about up turns the body by -R;
// callers that want a heading pass the inverse of it.
#include "engine/physics/Joint.h"

namespace engine {

class ConfigurableJoint : public Joint {
public:
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    float linearLimit = 0;    // distance allowed along a Limited linear axis
    float angularLimit = 45;  // degrees either side on a Limited angular axis
    Quaternion targetRotation{1, 0, 0, 0};
    JointDrive angularDrive;

    void SetAllMotions(ConfigurableJointMotion linear, ConfigurableJointMotion angular);

    // Final: the physics reads the fields behind these directly.
    ConfigurableJointMotion Motion(int axis) const final;
    float LinearLimit() const final { return linearLimit; }
    float AngularLimit() const final { return angularLimit; }
};

}  // namespace engine
