#include "content/scenes/GameScenes.h"

#include "content/bots/BotBrawlScene.h"
#include "content/services/ServiceObjects.h"
#include "content/sounds/SoundClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/MainMenuHandler.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/SoundManager.h"
#include "game/interface/Splash.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"

namespace content {

namespace {
using engine::GameObject;
using engine::World;

void BuildStartUp(World& w) {
    GameObject* splash = w.CreateGameObject("Splash");
    auto* splashComponent = splash->AddComponent<Splash>();
    splashComponent->timeToChangeScene = 1.0f;
    // Service objects live for the whole run; the splash switches them on.
    BuildServiceObjects(w, splashComponent->objectsToEnable);
}

void BuildMainScene(World& w) {
    GameObject* sound = w.CreateGameObject("SoundManager");
    sound->AddComponent<engine::audio::AudioSource>();
    AssignSoundClips(*sound->AddComponent<SoundManager>());

    GameObject* leaderBoardObj = w.CreateGameObject("LeaderBoard");
    auto* leaderBoard = leaderBoardObj->AddComponent<LeaderBoard>();
    GameObject* panel = w.CreateGameObject("LeaderBoardPanel", &leaderBoardObj->transform());
    panel->SetActive(false);
    leaderBoard->leaderBoardUIMainObject = panel;

    GameObject* env = w.CreateGameObject("EnvironmentManager");
    auto* environment = env->AddComponent<EnvironmentManager>();
    GameObject* props = w.CreateGameObject("SmallProps", &env->transform());
    props->SetActive(false);
    environment->smallProps = props;

    GameObject* bots = w.CreateGameObject("AiBotsManager");
    auto* botsManager = bots->AddComponent<AiBotsManager>();

    GameObject* zone = w.CreateGameObject("DamageZone");
    auto* zoneController = zone->AddComponent<ZoneDamageController>();

    GameObject* traps = w.CreateGameObject("Traps");
    traps->SetActive(false);

    // The match driver waits inactive until the main-menu handler (or the menu's play) starts it.
    GameObject* driverObj = w.CreateGameObject("GameManager");
    driverObj->SetActive(false);
    auto* driver = driverObj->AddComponent<GameManager>();
    // Every registered player fighter template is a candidate for the match.
    for (const auto& path : engine::Prefabs::Paths())
        if (path.rfind("Players/", 0) == 0) driver->players.push_back(engine::Prefab{path});
    driver->environmentManager = environment;
    driver->aiBotsManager = botsManager;
    driver->zoneDamageController = zoneController;
    driver->trapsMainObject = traps;

    GameObject* menu = w.CreateGameObject("MainMenuHandler");
    auto* handler = menu->AddComponent<MainMenuHandler>();
    handler->gameManager = driverObj;

    // Until the arenas have their own, the bots brawl in their test arena.
    botsManager->totalNoOfBots = 7;
    SetUpBotsForMatch(w, *environment, *botsManager, *driver);
}
}  // namespace

void RegisterGameScenes() {
    engine::SceneManager::Register("StartUp", 0, BuildStartUp);
    engine::SceneManager::Register("MainScene", 1, BuildMainScene);
}

}  // namespace content
