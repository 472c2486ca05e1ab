#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);  // >= 0
    float height() const { return height_; }
    void SetHeight(float h);  // >= 0, caps included (a height below 2 * radius makes a sphere)
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0 = x, 1 = y, 2 = z
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
