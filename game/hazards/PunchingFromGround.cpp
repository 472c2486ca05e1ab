/*
 * Runs a floor glove that launches fighters. ActivateTrap opens the trigger volume briefly, starts
 * the animation and arms the hit collider. The trigger prepares a standing player and shows the
 * close-up; the collision does the launching through hazards::StrikeUp, then starts a routine that
 * rearms the hit collider. isTriggered links the two paths, so a player the trigger has caught
 * gets no second close-up from the hit.
 */
#include "game/hazards/PunchingFromGround.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(PunchingFromGround, ActivateTrap);
ENGINE_CALLABLE(PunchingFromGround, ResetTriggerCollider);
ENGINE_CALLABLE(PunchingFromGround, EnablerHitCollider);

float PunchingFromGround::SecondClipLength() const {
    if (!trapAnimator || !trapAnimator->runtimeAnimatorController) return 0;
    const auto& clips = trapAnimator->runtimeAnimatorController->animationClips;
    // Gives 0 when there is no second clip, or when its slot is null.
    return clips.size() > 1 && clips[1] ? clips[1]->length : 0;
}

void PunchingFromGround::Start() {
    animLength = SecondClipLength();
    audioSource = GetComponent<engine::audio::AudioSource>();
}

void PunchingFromGround::ActivateTrap() {
    if (triggerCollider) triggerCollider->SetEnabled(true);
    if (trapAnimator) trapAnimator->SetTrigger("isGloveActive");
    if (hitCollider) hitCollider->SetEnabled(true);
    if (SoundManager::instance) SoundManager::instance->PlayTauntSound(audioSource.get());
    // The trigger volume stays open for 0.2 s. The method is named by string here, so renaming it
    // means changing this text too.
    Invoke("ResetTriggerCollider", 0.2f);
    isUsedBool = true;
}

void PunchingFromGround::EnablerHitCollider(int i) {
    // Only 1 enables the collider; any other value disables it.
    if (hitCollider) hitCollider->SetEnabled(i == 1);
}

void PunchingFromGround::ResetTriggerCollider() {
    if (triggerCollider) triggerCollider->SetEnabled(false);
}

void PunchingFromGround::OnTriggerEnter(engine::Collider& other) {
    if (!triggerCollider || !triggerCollider->enabled()) return;
    PlayerController* player = hazards::PlayerOf(other.gameObject());
    // A player already knocked down is passed over, with no capsule change and no close-up.
    if (!player || player->isKnockDown) return;
    player->canForcedBack = false;
    player->TrapCapsule({{0.011f, 1.25f, 0.04f}, 1.25f, 2.5f});
    PlayerCamAndPanel();
    isTriggered = true;
}

void PunchingFromGround::PlayerCamAndPanel() {
    hazards::PropHitCloseUp();
    const MatchView match = AskMatch();
    if (!match.propHitCamera || !match.player) return;
    const engine::Vector3 p = match.player->transform().position();
    engine::Transform& cam = match.propHitCamera->transform();
    // Replaces the fixed offset PropHitCloseUp has just set: for a player at the origin, x falls
    // between 2 and 4, y is 4 and z between 1 and 2.
    cam.SetPosition(
        {engine::Random::Range(p.x + 2, p.x + 4), p.y + 4, engine::Random::Range(p.z + 1, p.z + 2)});
    cam.LookAt(p);
}

void PunchingFromGround::OnCollisionEnter(const engine::Collision& collision) {
    bool isPlayer = false;
    // Bodies StrikeUp does not count as fighters leave the trap as it was, without a rearm
    // routine.
    if (!hazards::StrikeUp(collision, angle, springForce, hitCollider.get(), isPlayer)) return;
    if (!isTriggered && isPlayer) PlayerCamAndPanel();
    StartRoutine(HitColliderReset());
}

engine::Routine PunchingFromGround::HitColliderReset() {
    co_await engine::WaitForSeconds(0.2);
    if (hitCollider) hitCollider->SetEnabled(false);
    // The second wait starts after the first, so a 1.5 s clip rearms the glove about 1.7 s after
    // the hit.
    co_await engine::WaitForSeconds(SecondClipLength());
    if (hitCollider) hitCollider->SetEnabled(true);
}
