/*
 * A collider that adds one value to its base, a radius starting at 0.5.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);  // >= 0
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
