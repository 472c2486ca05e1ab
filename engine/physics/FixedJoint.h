#pragma once
// Holds a body rigidly to another (or to the world) until it breaks.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
public:
    ConfigurableJointMotion Motion(int) const override { return ConfigurableJointMotion::Locked; }
};

}  // namespace engine
