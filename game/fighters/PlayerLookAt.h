#pragma once
// A simple follow camera: trails the player's fighter from behind and above, with critically
// damped smoothing, and looks at it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class PlayerLookAt : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Transform> playerTransform;
    float distanceFromPlayer = 3;
    float heightOffset = 1;
    float smoothing = 5;  // smoothing time in seconds
    engine::Vector3 cameraVelocity{0, 0, 0};

protected:
    void Start() override;
    void LateUpdate() override;
};
