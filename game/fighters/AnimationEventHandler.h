#pragma once
// Receives the animation events of a fighter's clips (it sits next to the fighter's
// animator, which sends events to the components of its own object) and notices when the
// player's weapon swing or jump has played through. It also takes over the clips' root
// motion, so animations never move the fighter's transform themselves.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class Controller;

class AnimationEventHandler : public engine::Behaviour {
public:
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<Controller> controller;

    // Animation events, by name.
    void WeaponColliderEnabler(int enable);
    void PlayJumpSound();
    void PlayGetHitSound();
    void PlaySimpleAttackSound();
    void PlayFlyingAttackSound();
    void ToggleWeaponTrailVfx(int toggle);
    void ChangeNeckTransformName(int value);

protected:
    void Awake() override;
    bool OnAnimatorMove() override;

private:
    void OnAnimationEnd(int layer);
    void WatchSwing();

    bool swingStarted_ = false;  // the player's "MeleeAttack" state has been entered
};
