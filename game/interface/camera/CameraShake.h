#pragma once
// Shakes a camera by moving its local position about where it was when activated.
//
// The component's own shake (`shakeDuration`, `shakeAmount`) jitters the camera at random
// within a sphere until the duration has run down; the trap camera uses it.
//
// The public hook for hits and traps is `CameraShake::Kick(duration, amount)`: a short jolt
// of the camera the player is watching (the one under the in-match camera rig), strongest
// at once and fading to nothing over `duration` seconds of game time. Kicks that overlap
// keep the stronger one. The jolt is a fixed damped wobble, not random, so a purely visual
// effect never changes what the seeded match does next. Without a rig (main menu, tests
// without a camera) a kick does nothing.
//
//   CameraShake::Kick(0.15f, 0.12f);   // a heavy blow landed (combat's hit-stop)
//   CameraShake::Kick(0.35f, 0.3f);    // a trap hit the player
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class CameraShake : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Rig; }
    engine::Ref<engine::Transform> camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vector3 originalPos{0, 0, 0};

    void CameraShakeValueSetter(float duration, float amount);
    void ShakeDuaration(float duration) { shakeDuration = duration; }
    void ShakeAmount(float amount) { shakeAmount = amount; }

    // A fading jolt of this camera (see the class comment).
    void AddKick(float duration, float amount);
    float kickRemaining() const { return kickLeft_; }
    // The kick hook: jolts the camera of the in-match rig, if there is one.
    static void Kick(float duration, float amount);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 KickOffset() const;
    float kickDuration_ = 0, kickLeft_ = 0, kickAmount_ = 0;
};
