/*
 * Switches the arm between idling and punching. PlayPunchingAnimation just enables the animator;
 * the animation's events then call OnStartAnimation, which pauses the collider's tween, and
 * OnCompelteAnimation, which resumes it and disables the animator until the next punch.
 */
#include "game/hazards/PunchingRoller.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Callables.h"
#include "engine/tween/TweenAnimation.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(PunchingRoller, OnStartAnimation);
ENGINE_CALLABLE(PunchingRoller, OnCompelteAnimation);
ENGINE_CALLABLE(PunchingRoller, PlayPunchingAnimation);

void PunchingRoller::IdleMotion(bool on) {
    if (!punchingBoxCollider) return;
    if (auto* tween = punchingBoxCollider->GetComponent<engine::tween::TweenAnimation>())
        tween->SetEnabled(on);
}

void PunchingRoller::OnStartAnimation() {
    IdleMotion(false);
    if (particleSystem) particleSystem->gameObject().SetActive(true);
    // The sound comes last, so a scene without a sound manager still gets the pause and the
    // particles.
    if (!SoundManager::instance) return;
    auto* source = GetComponentInParent<engine::audio::AudioSource>();
    if (source && SoundManager::instance->springTrapSound)
        source->PlayOneShot(SoundManager::instance->springTrapSound);
}

void PunchingRoller::OnCompelteAnimation() {
    IdleMotion(true);
    if (animator) animator->SetEnabled(false);
    if (particleSystem) particleSystem->gameObject().SetActive(false);
}

void PunchingRoller::PlayPunchingAnimation() {
    if (animator) animator->SetEnabled(true);
}
