#pragma once
// Turns a physical limb towards the pose of its animated bone: every physics step the limb's
// joint aims at the bone's local rotation, measured from the bone's pose before the first frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"

class CopyLimb : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetLimb;
    engine::Ref<engine::ConfigurableJoint> m_ConfigurableJoint;
    engine::Quaternion targetInitialRotation{1, 0, 0, 0};

protected:
    void Start() override;
    void FixedUpdate() override;
};
