/*
 * Checks and stores a capsule's measures, counting each accepted change so that the physics shape
 * gets rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include <stdexcept>
#include <string>

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    // Written as a negated test so that NaN is refused too; the old radius stays when this throws.
    if (!(r >= 0)) RejectSize("radius", r);
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!(h >= 0)) RejectSize("height", h);
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2)
        throw std::invalid_argument(DescribeOrigin(gameObject()) +
                                    ": capsule direction must be 0, 1 or 2, got " + std::to_string(axis));
    direction_ = axis;
    MarkShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
