#pragma once
// Receives the shark clips' events: the splash effect and the dive sounds.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SharkAnimationEvents : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> waterSplashParticle1;
    engine::Ref<engine::audio::AudioSource> audioSource;

    void WaterSplashParticleEnabler(int i);
    void WaterSplashParticleDisabler(int i);
    void DiveInSfx();
    void DiveOutSfx();

protected:
    void Awake() override;
};
