#pragma once
// A boxing glove hidden in the floor. Fired by its handler, it shoots up and launches
// whoever stands on it; the player also gets the close-up camera.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

class PunchingFromGround : public engine::Behaviour {
public:
    float springForce = 10;
    int angle = 5;
    engine::Ref<engine::anim::Animator> trapAnimator;
    bool isUsedBool = false;
    engine::Ref<engine::Collider> hitCollider;
    engine::Ref<engine::Collider> triggerCollider;
    bool isTriggered = false;
    float animLength = 0;
    engine::Ref<engine::audio::AudioSource> audioSource;

    void ActivateTrap();
    void ResetTrap() { isUsedBool = false; }
    void EnablerHitCollider(int i);
    void ResetTriggerCollider();
    void PlayerCamAndPanel();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine HitColliderReset();
    float SecondClipLength() const;
};
