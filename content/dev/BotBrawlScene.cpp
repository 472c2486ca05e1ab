/*
 * Assembles a bot match from code and starts it, with options for the number of bots, a player
 * dummy and the count-down. The managers are created first, then wired into an inactive driver
 * object, and the arena's marker points are copied into the environment manager. The driver is
 * switched on only after that, so the roster, zone and spawn points are in place when the match
 * begins.
 */
#include "content/dev/BotBrawlScene.h"

#include "content/bots/BotTemplates.h"
#include "content/sounds/SoundClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/bots/AiBotsManager.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/shared/SoundManager.h"

namespace content {

namespace {
using engine::GameObject;
namespace r = engine::render;

// Appends the direct children of the named group to the list, after whatever it already holds. If
// the arena has no such group, the list is left as it was.
void FillPoints(GameObject& arena, const char* group, std::vector<engine::Ref<engine::Transform>>& into) {
    if (engine::Transform* parent = arena.transform().Find(group))
        for (engine::Transform* t : parent->children()) into.emplace_back(t);
}
}  // namespace

void BuildBotBrawl(engine::World& w, const BotBrawlOptions& options) {
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({3, 15, -15});
    cam->transform().LookAt({3, 0, 1});
    cam->AddComponent<r::Camera>();
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<r::Light>();

    GameObject* sound = w.CreateGameObject("SoundManager");
    sound->AddComponent<engine::audio::AudioSource>();
    AssignSoundClips(*sound->AddComponent<SoundManager>());

    GameObject* leaderBoardObj = w.CreateGameObject("LeaderBoard");
    auto* leaderBoard = leaderBoardObj->AddComponent<LeaderBoard>();
    GameObject* panel = w.CreateGameObject("LeaderBoardPanel", &leaderBoardObj->transform());
    // The panel starts hidden and is handed to the leader board, which holds the reference for
    // showing it.
    panel->SetActive(false);
    leaderBoard->leaderBoardUIMainObject = panel;

    GameObject* env = w.CreateGameObject("EnvironmentManager");
    auto* environment = env->AddComponent<EnvironmentManager>();
    GameObject* bots = w.CreateGameObject("AiBotsManager");
    auto* botsManager = bots->AddComponent<AiBotsManager>();
    botsManager->totalNoOfBots = options.bots;

    // The safe circle covers the whole arena and does not shrink here.
    GameObject* zone = w.CreateGameObject("DamageZone");
    zone->transform().SetLocalScale({33, 1, 33});
    auto* zoneController = zone->AddComponent<ZoneDamageController>();
    // A wait of a million between shrinks outlasts a match, which is what keeps the circle at its
    // starting size.
    zoneController->timeBetweenEachShrink = 1e6f;

    GameObject* driverObj = w.CreateGameObject("GameManager");
    driverObj->SetActive(false);
    auto* driver = driverObj->AddComponent<GameManager>();
    // The dummy is passed as a prefab, not as a spawned object. Without this entry no player is
    // added here.
    if (options.withPlayer) driver->players.push_back(engine::Prefab{kBotDummyPath});
    driver->environmentManager = environment;
    driver->aiBotsManager = botsManager;
    driver->zoneDamageController = zoneController;
    SetUpBotRoster(w, *botsManager, *driver);
    GameObject* arena = w.Instantiate(kBotArenaPath);
    EnvironmentManager::SpawnPoints spawns;
    FillPoints(*arena, "BotSpawnPoints", spawns.animalBotSpawnPoints);
    // This replaces the whole list with one set and copies it, so the bot points must be filled in
    // beforehand; points added to the local set later would not arrive.
    environment->GameplaySpawnPoints = {spawns};
    FillPoints(*arena, "ThrowPoints", environment->throwPoints);
    driverObj->SetActive(true);
    // Written after the switch-on, so it has the last word over a value set while the driver was
    // being activated.
    if (!options.countDown) driver->totalCountDownDelay = 1;
}

void RegisterBotBrawlScene() {
    // The manager's builder takes just a world, so the lambda supplies the default options: seven
    // bots, the dummy and the full count-down.
    engine::SceneManager::Register(kBotBrawlScene, kBotBrawlSceneIndex,
                                   [](engine::World& w) { BuildBotBrawl(w, BotBrawlOptions{}); });
}

}  // namespace content
