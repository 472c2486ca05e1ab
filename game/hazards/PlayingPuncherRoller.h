#pragma once
// Drives a puncher roller: plays its arms' punches one at a time, each arm picked at random,
// for a play phase, then rests, then plays again.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class PlayingPuncherRoller : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> animateObjects;
    float playTime = 2;
    float restTime = 2;
    float speedUp = 0;
    engine::Ref<engine::anim::Animator> currentAnimator;
    float activeTime = 0;
    float freezeTime = 0;

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    engine::Routine PlayPhase();
    engine::Routine RestPhase();
};
