#pragma once
// Spawns the match's bots and registers each with the match driver.
#include "engine/core/Component.h"

class AiBotsManager : public engine::Behaviour {
public:
    // How many bots the level asked for.
    int noOfBotsToSpawn = 0;
    void ActivateAnimalBot();
};
