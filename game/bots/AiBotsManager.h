#pragma once
// The match's bot roster: spawns the bots at free spawn points, names them, registers each
// with the match driver and, once the count-down is over, hands each its brain.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/BotNames.h"

class AnimalAiController;
class Controller;

class AiBotsManager : public engine::Behaviour {
public:
    std::shared_ptr<const AnimalAiBotBrain> animalBotBrain;
    // The bots spawned for this match, in spawn order (the level set-up scales their vision).
    std::vector<engine::Ref<Controller>> activatedAnimalBots;
    std::vector<engine::Prefab> animalBots;
    std::vector<engine::Prefab> weapons;
    int totalNoOfBots = 0;
    // How many bots may go for the player at once (0: no limit); the level set-up writes it.
    int botsOnPlayer = 0;
    std::shared_ptr<const BotNames> botNames;
    int totalBotNames = 0;
    float brainAssigningDelay = 11;

    void ActivateAnimalBot();
    engine::GameObject* SpawnObjAndBack(const std::vector<engine::Prefab>& obj,
                                        engine::Transform* spawnTransform);
    // An index into the names list.
    int GetRandomNameForBot();
    engine::Routine BrainAssigningDelay(engine::Ref<AnimalAiController> animalBotController);

protected:
    void Awake() override;
    void Start() override;
};
