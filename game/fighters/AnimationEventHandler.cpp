/*
 * Links the animator to the fighter: clip events are passed on to the controller or the sound
 * manager, and a check on every animator move clears the player's attack and jump locks. Those
 * locks have two ways out. OnAnimationEnd releases them when a clip has played through, and
 * WatchSwing releases the attack one when the swing's state was left early. Awake has to find the
 * animator and controller first, since the handlers do nothing without a controller.
 */
#include "game/fighters/AnimationEventHandler.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "game/fighters/Controller.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(AnimationEventHandler, WeaponColliderEnabler);
ENGINE_CALLABLE(AnimationEventHandler, PlayJumpSound);
ENGINE_CALLABLE(AnimationEventHandler, PlayGetHitSound);
ENGINE_CALLABLE(AnimationEventHandler, PlaySimpleAttackSound);
ENGINE_CALLABLE(AnimationEventHandler, PlayFlyingAttackSound);
ENGINE_CALLABLE(AnimationEventHandler, ToggleWeaponTrailVfx);
ENGINE_CALLABLE(AnimationEventHandler, ChangeNeckTransformName);

void AnimationEventHandler::Awake() {
    if (!animator) animator = GetComponent<engine::anim::Animator>();
    if (!controller) controller = GetComponentInParent<Controller>();
}

// Exactly 1 opens the hit volume; any other value in the clip's event closes it.
void AnimationEventHandler::WeaponColliderEnabler(int enable) {
    if (controller) controller->WeaponColliderActive(enable == 1);
}

void AnimationEventHandler::PlayJumpSound() {
    if (SoundManager::instance && controller)
        SoundManager::instance->PlayJumpSound(controller->controllerAudio.get());
}

void AnimationEventHandler::PlayGetHitSound() {
    if (SoundManager::instance && controller)
        SoundManager::instance->PlayGetHitSound(controller->controllerAudio.get());
}

void AnimationEventHandler::PlaySimpleAttackSound() {
    if (SoundManager::instance && controller)
        SoundManager::instance->PlaySimpleAttackSound(controller->controllerAudio.get());
}

void AnimationEventHandler::PlayFlyingAttackSound() {
    if (SoundManager::instance && controller)
        SoundManager::instance->PlayFlyingAttackSound(controller->controllerAudio.get());
}

// The trail and neck events act only in a match scene, where the sound manager lives.
void AnimationEventHandler::ToggleWeaponTrailVfx(int toggle) {
    if (SoundManager::instance && controller) controller->ToggleWeaponTrailEffect(toggle);
}

void AnimationEventHandler::ChangeNeckTransformName(int value) {
    if (SoundManager::instance && controller) controller->NeckRotation(value);
}

// Returns true on every path, for bots too, so root motion stays taken over even when there is
// nothing to watch.
bool AnimationEventHandler::OnAnimatorMove() {
    if (!controller || controller->myPlayerType != PlayerType::Player || !animator) return true;
    // A normalized time of 1 is one full play of the state. The condition can hold for several
    // frames, which does no harm because OnAnimationEnd only sets flags to fixed values.
    for (int layer = 0; layer < 2 && layer < animator->layerCount(); ++layer)
        if (animator->GetCurrentAnimatorStateInfo(layer).normalizedTime >= 1) OnAnimationEnd(layer);
    // Runs after the end checks: if one of them has just cleared isMeleeAttacking, WatchSwing sees
    // that and resets its own flag in the same frame.
    WatchSwing();
    return true;
}

// A swing cut short (a blow's reaction, a knock-down) never reaches its clip's end: once its
// state is left the swing is over all the same, or the weapon would never swing again.
void AnimationEventHandler::WatchSwing() {
    auto* player = dynamic_cast<PlayerController*>(controller.get());
    if (!player || !player->isMeleeAttacking) {
        swingStarted_ = false;
        return;
    }
    // A layer still blending into the swing counts as swinging, so the start is noticed before the
    // transition is complete.
    bool swinging = false;
    for (int layer = 0; layer < animator->layerCount(); ++layer)
        swinging = swinging || animator->GetCurrentAnimatorStateInfo(layer).IsName("MeleeAttack") ||
                   (animator->IsInTransition(layer) &&
                    animator->GetNextAnimatorStateInfo(layer).IsName("MeleeAttack"));
    if (swinging) {
        swingStarted_ = true;
    } else if (swingStarted_) {
        // Clearing needs a swing that was seen first. If the attack flag goes up in frame 1 and
        // the state is entered in frame 3, frames 1 and 2 must not end it; leaving the state in
        // frame 20 does.
        swingStarted_ = false;
        player->isMeleeAttacking = false;
    }
}

// Compares clip names, whereas WatchSwing compares state names, so renaming either one in the
// animator affects a different check.
void AnimationEventHandler::OnAnimationEnd(int layer) {
    PlayerController* player = AskMatch().player;
    if (!player) return;
    for (const auto& clip : animator->GetCurrentAnimatorClipInfo(layer)) {
        if (!clip.clip) continue;
        if (clip.name() == "MeleeAttack") player->isMeleeAttacking = false;
        if (clip.name() == "Jump") player->canJump = true;
    }
}
