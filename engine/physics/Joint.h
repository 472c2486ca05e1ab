#pragma once
// Base of the joints. A joint sits on an object with a Rigidbody and ties that body to
// `connectedBody`, or to the world when none is set. The pose at the moment of connection
// is the joint's rest pose. A joint breaks for good when the force it has to apply
// exceeds `breakForce` (a break force of 0 or less breaks it at the next step).
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld;

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct JointDrive {
    float positionSpring = 0;  // torque per radian of error
    float positionDamper = 0;  // torque per radian per second
    float maximumForce = std::numeric_limits<float>::infinity();
    bool operator==(const JointDrive&) const = default;
};

class Joint : public Behaviour {
public:
    Joint();

    Ref<Rigidbody> connectedBody;  // absent: the world
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();

    void SetConnectedBody(Rigidbody* body) { connectedBody = Ref<Rigidbody>(body); }
    bool broken() const { return broken_; }
    uint64_t physicsId() const { return id_; }

    // A suspended joint keeps its rest pose and its bodies but leaves the solver: it ties and
    // drives nothing until resumed, for bodies that are placed by other means meanwhile (limbs
    // following their animation kinematically). Cheaper than switching the joint off, which
    // forgets the rest pose and takes the next one from wherever the bodies are then.
    bool suspended() const { return suspended_; }
    void SetSuspended(bool on) { suspended_ = on; }

    // Motions of the joint; a fixed joint locks all six.
    virtual ConfigurableJointMotion Motion(int axis) const = 0;  // 0..2 linear, 3..5 angular
    virtual float LinearLimit() const { return 0; }
    virtual float AngularLimit() const { return 0; }  // degrees

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    uint64_t id_;
    bool broken_ = false;
    bool suspended_ = false;
    bool registered_ = false;
};

}  // namespace engine
