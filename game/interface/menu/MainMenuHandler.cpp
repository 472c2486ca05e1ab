#include "game/interface/menu/MainMenuHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/AnimalAiController.h"
#include "game/interface/menu/MainMenuhud.h"
#include "game/shared/PreferenceManager.h"

void MainMenuHandler::Awake() {
    if (PreferenceManager::isMainMenuEnable()) {
        PreferenceManager::MainMenuSetter(1);
    } else {
        engine::Ref<engine::GameObject> driver = mainMenuHud ? mainMenuHud->gameManager : gameManager;
        if (mainMenuHud) mainMenuHud->gameObject().SetActive(false);
        if (driver) driver->SetActive(true);
        engine::Destroy(&gameObject());
    }
    InstantiateAiBots();
    BrainAssigning();
}

void MainMenuHandler::OnDestroy() {
    for (auto& bot : activatedAnimalAi)
        if (bot && !bot->gameObject().destroyPending()) world().Destroy(&bot->gameObject());
    activatedAnimalAi.clear();
}

void MainMenuHandler::InstantiateAiBots() {
    if (animalAiControllers.empty()) return;
    for (int i = 0; i < noOfBots; ++i) {
        engine::Transform* point = GetBotAnimalRandomSpawnPoint();
        if (!point) {
            engine::Log::Warn("main menu: fewer showcase spawn points than bots");
            return;
        }
        const int pick = engine::Random::Range(0, static_cast<int>(animalAiControllers.size()));
        engine::GameObject* bot = engine::Instantiate(animalAiControllers[static_cast<size_t>(pick)]);
        if (!bot) continue;
        bot->transform().SetParent(&transform(), false);
        bot->transform().SetLocalPosition(point->position());
        bot->transform().SetLocalRotation(point->rotation());
        if (auto* c = bot->GetComponent<AnimalAiController>()) activatedAnimalAi.emplace_back(c);
    }
}

engine::Transform* MainMenuHandler::GetBotAnimalRandomSpawnPoint() {
    std::erase_if(aiBotSpawnPoint, [](const engine::Ref<engine::Transform>& t) { return !t; });
    if (aiBotSpawnPoint.empty()) return nullptr;
    // The upper bound is left out of the draw, so the last point is taken only when alone.
    const int count = static_cast<int>(aiBotSpawnPoint.size());
    const int index = count == 1 ? 0 : engine::Random::Range(0, count - 1);
    engine::Transform* point = aiBotSpawnPoint[static_cast<size_t>(index)].get();
    aiBotSpawnPoint.erase(aiBotSpawnPoint.begin() + index);
    return point;
}

void MainMenuHandler::BrainAssigning() {
    // The bots take a brain drawn from the same brain asset as in a match.
    if (!animalAiBotBrain) animalAiBotBrain = AnimalAiBotBrain::Default();
    for (auto& bot : activatedAnimalAi)
        if (bot) bot->AssignBrain(animalAiBotBrain->GetRandomAiBotBrain());
}
