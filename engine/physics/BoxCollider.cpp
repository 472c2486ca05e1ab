/*
 * Stores a box's side lengths after refusing negative or NaN ones, and describes the box for the
 * physics world to build.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& s) {
    if (!(s.x >= 0)) RejectSize("size.x", s.x);
    if (!(s.y >= 0)) RejectSize("size.y", s.y);
    if (!(s.z >= 0)) RejectSize("size.z", s.z);
    size_ = s;
    MarkShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace engine
