#pragma once
// A simulated body. Its colliders are the ones on its object and on children without a
// body of their own. A dynamic body drives its transform; a kinematic one follows it (and
// pushes dynamic bodies out of the way). Moving a dynamic body's transform teleports it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

namespace RigidbodyConstraints {
constexpr uint32_t None = 0;
constexpr uint32_t FreezePositionX = 1u << 1;
constexpr uint32_t FreezePositionY = 1u << 2;
constexpr uint32_t FreezePositionZ = 1u << 3;
constexpr uint32_t FreezeRotationX = 1u << 4;
constexpr uint32_t FreezeRotationY = 1u << 5;
constexpr uint32_t FreezeRotationZ = 1u << 6;
constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Velocity lost per second: v *= 1 / (1 + drag * dt) each step.
    float drag = 0;
    float angularDrag = 0.05f;

    float mass() const { return mass_; }
    void SetMass(float m);  // > 0
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    // A kinematic body meets only bodies that can be pushed, and triggers. One that senses
    // kinematic bodies also meets (and reports) other kinematic bodies, never statics: for a
    // body that stands in for a dynamic one for a while and must still be found by moving
    // kinematic things (a calm fighter's limbs and the traps).
    bool sensesKinematic() const { return sensesKinematic_; }
    void SetSensesKinematic(bool on);
    // Off, the body's own shape meets nothing: no contacts, no reports, no rays (triggers
    // riding on it still sense). A kinematic body so set is out of collision detection
    // altogether and costs no more than following its transform: for bodies that only show a
    // pose for a while and stand in for nothing physical meanwhile (a calm fighter's limbs).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t flags);  // RigidbodyConstraints

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The simulated placement (equals the transform's after every step).
    Vector3 position() const;
    Quaternion rotation() const;

    uint64_t physicsId() const { return id_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyCachedState();
    void CacheState();

    uint64_t id_;
    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool sensesKinematic_ = false;
    bool detectCollisions_ = true;
    uint32_t constraints_ = RigidbodyConstraints::None;
    // Held while the body is not in the simulation (inactive object, not yet enabled).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 pendingForce_{0, 0, 0};
    Vector3 pendingTorque_{0, 0, 0};
    btRigidBody* body_ = nullptr;  // owned by the physics world while registered
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
