#pragma once
// Shakes the trap close-up camera: while a shake lasts, the camera jumps about its resting
// local position by up to `shakeAmount`.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class CameraShake : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vector3 originalPos{0, 0, 0};

    // Debug hook kept from the rig's tuning: it stops any shake (the arguments are not used).
    void CameraShakeValueSetter(float duration, float amount);
    void ShakeDuaration(float duration) { shakeDuration = duration; }
    void ShakeAmount(float amount) { shakeAmount = amount; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
