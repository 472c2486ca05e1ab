/*
 * Stores a sphere's radius and describes it as a fresh ColliderShape on request.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
    // NaN is rejected along with negatives; zero passes.
    if (!(r >= 0)) RejectSize("radius", r);
    radius_ = r;
    MarkShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace engine
