#pragma once
// Fires its ground punchers one at a time, in a random order that uses every puncher once
// before any repeats.
#include <vector>

#include "engine/core/Routine.h"
#include "game/hazards/Traps.h"

class PunchingFromGround;

class PunchingFromGroundHandler : public Traps {
public:
    std::vector<engine::Ref<PunchingFromGround>> springTraps;
    std::vector<engine::Ref<PunchingFromGround>> unUsedSpringTraps;
    float probablity = 100;
    float animLength = 0;
    float activationDelay = 3;

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    engine::Routine Firing();
};
