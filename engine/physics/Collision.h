#pragma once
// The report handed to Component::OnCollisionEnter/Exit: what was hit and where.
// Pointers stay valid for the duration of the call only.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // points from the other collider towards the receiving one
    float separation = 0;     // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, if it has one
    GameObject* gameObject = nullptr;    // the other collider's object
    Transform* transform = nullptr;      // ... and its transform
    Collider* thisCollider = nullptr;    // the receiver's collider that was touched
    std::vector<ContactPoint> contacts;  // at least one for an enter report
    Vector3 relativeVelocity{0, 0, 0};   // receiver's body velocity minus the other's, at the contact

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
