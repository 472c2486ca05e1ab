#pragma once
// Decides on each load of the main scene whether the main menu shows or a match starts, and
// spawns the showcase bots that brawl behind the menu.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"

class MainMenuhud;
class AnimalAiController;
class AnimalAiBotBrain;

class MainMenuHandler : public engine::Behaviour {
public:
    engine::Ref<MainMenuhud> mainMenuHud;
    // The bot templates to draw from.
    std::vector<engine::Prefab> animalAiControllers;
    int noOfBots = 4;
    // The brain asset shared with the match's bots (the default one when unset).
    std::shared_ptr<const AnimalAiBotBrain> animalAiBotBrain;
    std::vector<engine::Ref<AnimalAiController>> activatedAnimalAi;
    std::vector<engine::Ref<engine::Transform>> aiBotSpawnPoint;
    // The match driver's object when the scene has no menu interface to take it from.
    engine::Ref<engine::GameObject> gameManager;

    void InstantiateAiBots();
    void BrainAssigning();
    engine::Transform* GetBotAnimalRandomSpawnPoint();

protected:
    void Awake() override;
    // The showcase bots go with the menu's scenery, also those no longer under it: a bot let go
    // by the one that carried it stands free in the scene, and would stay on into the match.
    void OnDestroy() override;
};
