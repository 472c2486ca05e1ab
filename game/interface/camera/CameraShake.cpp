/*
 * Adds two offsets to a camera's resting local position: a random shake and a kick that dies away.
 * OnEnable records the resting place, relying on Awake to have picked the transform, and Update
 * starts again from it each frame, so offsets never pile up.
 */
#include "game/interface/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/interface/camera/VehicleCameraController.h"

void CameraShake::Awake() {
    if (!camTransform) camTransform = &transform();
}

void CameraShake::OnEnable() {
    if (camTransform) originalPos = camTransform->localPosition();
}

void CameraShake::CameraShakeValueSetter(float duration, float amount) {
    (void)duration;
    (void)amount;
    // The trap camera is switched on still: the arguments are not used.
    shakeDuration = 0;
    shakeAmount = 0;
}

void CameraShake::AddKick(float duration, float amount) {
    // Refusing zero durations here keeps the divisions by kickDuration_ sound whenever kickLeft_
    // is above 0.
    if (duration <= 0 || amount <= 0) return;
    // Keep whichever jolt is stronger now.
    const float current = kickLeft_ > 0 ? kickAmount_ * (kickLeft_ / kickDuration_) : 0;
    // A 0.3 kick with half its time left counts as 0.15, so a new 0.12 is dropped; a tie restarts
    // the jolt.
    if (amount < current) return;
    kickDuration_ = kickLeft_ = duration;
    kickAmount_ = amount;
}

void CameraShake::Kick(float duration, float amount) {
    VehicleCameraController* rig = VehicleCameraController::Instance.get();
    if (!rig) return;
    if (auto* shake = rig->GetComponentInChildren<CameraShake>()) shake->AddKick(duration, amount);
}

engine::Vector3 CameraShake::KickOffset() const {
    if (kickLeft_ <= 0) return {0, 0, 0};
    const float fade = kickLeft_ / kickDuration_;
    const float t = kickDuration_ - kickLeft_;
    // Mostly up and down, a little sideways, starting with a drop.
    const float twoPi = 6.2831853f;
    // At t = 0 this is a drop of the full kickAmount_; halfway through, the squared fade leaves a
    // quarter of the swing.
    return engine::Vector3{0.5f * std::sin(twoPi * 13 * t), -std::cos(twoPi * 18 * t), 0} *
           (kickAmount_ * fade * fade);
}

void CameraShake::Update() {
    if (!camTransform) return;
    const float dt = world().deltaTime();
    engine::Vector3 pos = originalPos;
    if (shakeDuration > 0) {
        pos += engine::Random::insideUnitSphere() * shakeAmount;
        shakeDuration -= dt * decreaseFactor;
    } else {
        shakeDuration = 0;
    }
    pos += KickOffset();
    // Run down after the offset is taken, so a new kick shows its full drop first.
    kickLeft_ = std::max(0.0f, kickLeft_ - dt);
    camTransform->SetLocalPosition(pos);
}
