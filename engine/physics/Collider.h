#pragma once
// Base of the box, sphere and capsule colliders. A collider belongs to the nearest
// Rigidbody on its own object or an ancestor; without one it is static (it still follows
// its transform when moved). Size, centre, trigger, enabled and material changes take
// effect at the next physics step.
//
// Reports (OnTriggerEnter/Exit, OnCollisionEnter/Exit) go to every component of the
// collider's object and of its body's object, disabled components included: a fighter
// whose behaviour was switched off must still learn that it has landed.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A plain description of a collider's shape, for the physics world to build.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, caps included
    int direction = 1;      // capsule axis: 0 = x, 1 = y, 2 = z
};

class Collider : public Behaviour {
public:
    Collider();

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The surface; null means the default one (friction 0.6, no bounce).
    const PhysicMaterialPtr& material() const { return material_; }
    void SetMaterial(PhysicMaterialPtr m) { material_ = std::move(m); }
    void ClearMaterial() { material_.reset(); }
    float friction() const { return material_ ? material_->friction : 0.6f; }
    float bounciness() const { return material_ ? material_->bounciness : 0.0f; }

    // The body this collider moves with, or null when static (valid after the next step).
    Rigidbody* attachedRigidbody() const { return attached_; }
    // Creation order; reports are delivered in this order.
    uint64_t physicsId() const { return id_; }

    virtual ColliderShape shape() const = 0;
    // Bumped on every change that needs the physics shape rebuilt.
    uint64_t shapeVersion() const { return shapeVersion_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void MarkShapeChanged() {
        ++shapeVersion_;
        BumpShapeChanges();
    }
    // Counts shape changes of every collider (see PhysicsWorld's queries).
    static uint64_t ShapeChanges();
    // Throws: a template (or a caller) gave a size that cannot be simulated.
    [[noreturn]] void RejectSize(const char* field, float value) const;

private:
    friend class PhysicsWorld;
    uint64_t id_;
    Vector3 center_{0, 0, 0};
    bool isTrigger_ = false;
    PhysicMaterialPtr material_;
    static void BumpShapeChanges();
    uint64_t shapeVersion_ = 1;
    Rigidbody* attached_ = nullptr;
    bool registered_ = false;
};

// Resource path of the template that built `object` (or the object's name), for messages.
std::string DescribeOrigin(const GameObject& object);

}  // namespace engine
