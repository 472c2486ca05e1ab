#include "content/scenes/GameScenes.h"

#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/bots/BotTemplates.h"
#include "content/levels/LevelCatalog.h"
#include "content/menu/MenuTemplates.h"
#include "content/scenes/CameraRig.h"
#include "content/scenes/StartCinematic.h"
#include "content/services/ServiceObjects.h"
#include "content/sounds/SoundClips.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/bots/AiBotsManager.h"
#include "game/interface/camera/CameraShake.h"
#include "game/interface/menu/MainMenuHandler.h"
#include "game/interface/startup/Splash.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/match/LevelSpawner.h"
#include "game/shared/SoundManager.h"

namespace content {

namespace {
using engine::GameObject;

using engine::World;

void BuildStartUp(World& w) {
    GameObject* splash = w.CreateGameObject("Splash");
    auto* splashComponent = splash->AddComponent<Splash>();
    splashComponent->timeToChangeScene = 1.0f;
    BuildSplashBackdrop(w, *splashComponent);
    // Service objects live for the whole run; the splash switches them on.
    BuildServiceObjects(w, splashComponent->objectsToEnable);
}

void BuildMainScene(World& w) {
    GameObject* sound = w.CreateGameObject("SoundManager");
    sound->AddComponent<engine::audio::AudioSource>();
    AssignSoundClips(*sound->AddComponent<SoundManager>());

    GameObject* leaderBoardObj = w.CreateGameObject("LeaderBoard");
    auto* leaderBoard = leaderBoardObj->AddComponent<LeaderBoard>();
    BuildLeaderBoardPanel(w, *leaderBoard);

    GameObject* env = w.CreateGameObject("EnvironmentManager");
    auto* environment = env->AddComponent<EnvironmentManager>();
    // Every environment is built with the scene; the level set-up switches one on.
    const auto& layouts = ArenaLayouts();
    for (size_t i = 0; i < layouts.size(); ++i) {
        EnvironmentManager::EnvironmentSet set;
        GameObject* arena = BuildEnvironment(w, layouts[i], static_cast<int>(i), set);
        arena->transform().SetParent(&env->transform(), false);
        environment->environments.emplace_back(arena);
        environment->environmentSets.push_back(std::move(set));
    }
    // Every declared weapon can be scattered over the arena, in id order.
    for (const WeaponKind& kind : WeaponKinds())
        environment->weapons.push_back(engine::Prefab{WeaponPickupPath(kind)});

    GameObject* bots = w.CreateGameObject("AiBotsManager");
    auto* botsManager = bots->AddComponent<AiBotsManager>();

    // The traps' parent: the level's trap set is placed under it and stops with it.
    GameObject* traps = w.CreateGameObject("Traps");

    // Until the follow rig takes over, the view looks over the whole arena.
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 23, -30});
    cam->transform().LookAt({0, -2.5f, 2.0f});
    auto* camera = cam->AddComponent<engine::render::Camera>();
    camera->fieldOfView = 50;
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(52, -35, 0));
    sun->AddComponent<engine::render::Light>();

    GameObject* levels = w.CreateGameObject("LevelSpawner");
    auto* spawner = levels->AddComponent<LevelSpawner>();
    for (const LevelEntry& e : Levels().gameplay) spawner->gameplayLevel.push_back(e.data);
    for (const LevelEntry& e : Levels().tutorial) spawner->tutorialLevels.push_back(e.data);
    // It sets the level up before the first frame, once the driver is there.
    levels->SetActive(false);

    // The match driver waits inactive until the main-menu handler (or the menu's play) starts it.
    GameObject* driverObj = w.CreateGameObject("GameManager");
    driverObj->SetActive(false);
    auto* driver = driverObj->AddComponent<GameManager>();
    // Every registered player fighter template is a candidate for the match.
    for (const auto& path : engine::Prefabs::Paths())
        if (path.rfind("Players/", 0) == 0) driver->players.push_back(engine::Prefab{path});
    driver->environmentManager = environment;
    driver->aiBotsManager = botsManager;
    driver->trapsMainObject = traps;
    driver->objectsToEnable = levels;
    // The follow rig, its trap close-up camera (the driver's propHitCamera) and the autopilot.
    BuildCameraRig(*driverObj, *driver);
    BuildAutopilot(*driverObj);
    BuildStartCinematic(*driverObj, *driver);

    BuildMainMenu(w, *driverObj);

    // The level set-up says how many bots; these are the animals they are drawn from.
    SetUpBotRoster(w, *botsManager, *driver);
}
}  // namespace

void RegisterGameScenes() {
    engine::SceneManager::Register("StartUp", 0, BuildStartUp);
    engine::SceneManager::Register("MainScene", 1, BuildMainScene);
}

}  // namespace content
