#pragma once
// One arm of a puncher roller: its idle motion pauses while it punches, with a particle
// burst and the spring sound.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"

class PunchingRoller : public engine::Behaviour {
public:
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<engine::BoxCollider> punchingBoxCollider;
    engine::Ref<engine::render::ParticleSystem> particleSystem;

    // Events at the start and at the end of the arm's punch animation.
    void OnStartAnimation();
    void OnCompelteAnimation();
    void PlayPunchingAnimation();

private:
    void IdleMotion(bool on);
};
