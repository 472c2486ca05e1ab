#pragma once
// A stand-alone spring-loaded glove. Its own animation decides when it rises (an event of
// the animation calls ActivateTrap); a fighter that touches it is launched.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

class SpringTrap : public engine::Behaviour {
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
    bool isUsed() const { return isUsedBool; }
    float AnimationLength() const { return animLength; }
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
