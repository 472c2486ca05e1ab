/*
 * Puts the camera at a random point about its resting position each frame until shakeDuration runs
 * out, then back at rest.
 */
#include "game/interface/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/match/Constant.h"

void CameraShake::Awake() {
    if (!camTransform) camTransform = &transform();
}

void CameraShake::OnEnable() {
    // Read at every enabling, so a camera moved while disabled shakes about its new place.
    if (camTransform) originalPos = camTransform->localPosition();
}

void CameraShake::Update() {
    if (!camTransform) return;
    if (shakeDuration > 0) {
        camTransform->SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
        // With decreaseFactor at 2, a duration of 1 lasts half a second.
        shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        camTransform->SetLocalPosition(originalPos);
    }
}

void CameraShake::CameraShakeValueSetter(float, float) {
    Logger::Log("Are you here??");
    shakeDuration = 0;
    shakeAmount = 0;
}
