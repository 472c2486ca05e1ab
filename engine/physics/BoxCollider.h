/*
 * A box-shaped collider that holds full side lengths, a unit cube until they are set.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);  // every side >= 0
    ColliderShape shape() const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
