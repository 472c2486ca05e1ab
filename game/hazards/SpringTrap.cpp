/*
 * Runs the glove's cycle: ActivateTrap opens the trigger collider briefly and starts the
 * animation, OnTriggerEnter shows the close-up for a player in reach, and OnCollisionEnter
 * launches the fighter it strikes, then has the hit collider switched off for a while. isTriggered
 * links the two contacts, so that a player already shown is not shown again on impact.
 */
#include "game/hazards/SpringTrap.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Callables.h"
#include "engine/physics/Collision.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(SpringTrap, ActivateTrap);
ENGINE_CALLABLE(SpringTrap, ResetTriggerCollider);

float SpringTrap::SecondClipLength() const {
    if (!trapAnimator || !trapAnimator->runtimeAnimatorController) return 0;
    const auto& clips = trapAnimator->runtimeAnimatorController->animationClips;
    // Clips count from zero; with fewer than two, or an empty second slot, the length is 0.
    return clips.size() > 1 && clips[1] ? clips[1]->length : 0;
}

void SpringTrap::Start() {
    animLength = SecondClipLength();
    audioSource = GetComponent<engine::audio::AudioSource>();
}

void SpringTrap::ActivateTrap() {
    if (triggerCollider) triggerCollider->SetEnabled(true);
    if (trapAnimator) trapAnimator->SetTrigger("isGloveActive");
    // The scene always has its sound manager while traps run; a test scene may not.
    if (SoundManager::instance) SoundManager::instance->PlayTauntSound(audioSource.get());
    // Looked up by name, so the string must match the method.
    Invoke("ResetTriggerCollider", 0.2f);
    isUsedBool = true;
}

void SpringTrap::ResetTriggerCollider() {
    if (triggerCollider) triggerCollider->SetEnabled(false);
}

void SpringTrap::PlayerCamAndPanel() {
    hazards::PropHitCloseUp();
}

void SpringTrap::OnTriggerEnter(engine::Collider& other) {
    if (!triggerCollider || !triggerCollider->enabled()) return;
    PlayerController* player = hazards::PlayerOf(other.gameObject());
    if (!player || player->isKnockDown) return;
    PlayerCamAndPanel();
    isTriggered = true;
}

void SpringTrap::OnCollisionEnter(const engine::Collision& collision) {
    bool isPlayer = false;
    if (!hazards::StrikeUp(collision, angle, springForce, hitCollider.get(), isPlayer)) return;
    if (!isTriggered && isPlayer) PlayerCamAndPanel();
    StartRoutine(HitColliderReset());
}

engine::Routine SpringTrap::HitColliderReset() {
    co_await engine::WaitForSeconds(0.2);
    if (hitCollider) hitCollider->SetEnabled(false);
    // With a clip of 1.5 s, the hit collider goes off 0.2 s after the strike and returns at about
    // 1.7 s.
    co_await engine::WaitForSeconds(SecondClipLength());
    if (hitCollider) hitCollider->SetEnabled(true);
}
