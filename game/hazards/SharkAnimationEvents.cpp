/*
 * Turns events of the shark's clips into effects: the integer events switch the splash object, and
 * the dive events pass the object's own AudioSource to the shared SoundManager. Awake fetches that
 * source, replacing one set beforehand.
 */
#include "game/hazards/SharkAnimationEvents.h"

#include "engine/core/Callables.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(SharkAnimationEvents, WaterSplashParticleEnabler);
ENGINE_CALLABLE(SharkAnimationEvents, WaterSplashParticleDisabler);
ENGINE_CALLABLE(SharkAnimationEvents, DiveInSfx);
ENGINE_CALLABLE(SharkAnimationEvents, DiveOutSfx);

void SharkAnimationEvents::Awake() {
    audioSource = GetComponent<engine::audio::AudioSource>();
}

void SharkAnimationEvents::WaterSplashParticleEnabler(int i) {
    // 1 shows the splash; any other value hides it.
    if (waterSplashParticle1) waterSplashParticle1->SetActive(i == 1);
}

void SharkAnimationEvents::WaterSplashParticleDisabler(int i) {
    if (waterSplashParticle1) waterSplashParticle1->SetActive(i == 1);
}

void SharkAnimationEvents::DiveInSfx() {
    if (SoundManager::instance) SoundManager::instance->DiveInSfx(audioSource.get());
}

void SharkAnimationEvents::DiveOutSfx() {
    if (SoundManager::instance) SoundManager::instance->DiveOutSfx(audioSource.get());
}
