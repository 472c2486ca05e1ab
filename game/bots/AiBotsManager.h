#pragma once
// Spawns the match's bots and registers each with the match driver.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Controller;

class AiBotsManager : public engine::Behaviour {
public:
    // How many bots the level asked for.
    int totalNoOfBots = 0;
    // The bots spawned so far, in spawn order.
    std::vector<engine::Ref<Controller>> activatedAnimalBots;
    void ActivateAnimalBot();
};
