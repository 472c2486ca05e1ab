#pragma once
// The per-frame form of the limb follow: after every frame's updates the limb's joint aims at
// its bone's local rotation relative to the bone's pose before the first frame. A limb
// without a joint does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"

class AnimationController : public engine::Behaviour {
public:
    bool invertRotation = false;
    engine::Ref<engine::ConfigurableJoint> thisJoint;
    engine::Ref<engine::Transform> animationTarget;
    engine::Quaternion Rotation{1, 0, 0, 0};  // inverse of the bone's first local rotation

protected:
    void Start() override;
    void LateUpdate() override;
};
