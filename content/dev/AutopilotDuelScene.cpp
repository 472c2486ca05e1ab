/*
 * Builds the world for a one-against-one match and registers that builder with the scene manager.
 * Light, sound, arena and leader board come first, then an inactive match driver that is given the
 * player, the camera rig and the autopilot before it is switched on. The penguin is spawned last
 * and joins through the same in-session call as the player.
 */
#include "content/dev/AutopilotDuelScene.h"

#include "content/bots/BotTemplates.h"
#include "content/scenes/CameraRig.h"
#include "content/sounds/SoundClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/autoplay/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/shared/SoundManager.h"

namespace content {

namespace {
using engine::GameObject;
namespace math = engine::math;

void BuildAutopilotDuel(engine::World& w) {
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(math::Euler(50, -30, 0));
    sun->AddComponent<engine::render::Light>();
    GameObject* sound = w.CreateGameObject("SoundManager");
    sound->AddComponent<engine::audio::AudioSource>();
    AssignSoundClips(*sound->AddComponent<SoundManager>());
    w.Instantiate(kBotArenaPath);
    w.CreateGameObject("LeaderBoard")->AddComponent<LeaderBoard>();

    GameObject* driverObj = w.CreateGameObject("GameManager");
    // Kept inactive while its player, rig and autopilot are attached, so that the driver is
    // switched on with its set-up complete.
    driverObj->SetActive(false);
    auto* driver = driverObj->AddComponent<GameManager>();
    // The player's dino stands at the centre, as a level's set-up would put it; the driver
    // then has no template of its own to pick from.
    GameObject* player = w.Instantiate("Players/Dino", {0, 0.7f, 0}, math::Identity());
    driver->playerController = player->GetComponent<PlayerController>();
    driver->InSessionPlayersFunc(driver->playerController.get());
    BuildCameraRig(*driverObj, *driver);
    GameObject* pilot = w.CreateGameObject("Autopilot", &driverObj->transform());
    pilot->AddComponent<Autopilot>();
    driverObj->SetActive(true);

    // With the player at the origin, the penguin starts about 4.3 m away (1.5 to the side, 4
    // ahead), turned half round to face back towards the player's side.
    GameObject* dummy = w.Instantiate(kBotPenguinPath, {1.5f, 0.7f, 4}, math::Euler(0, 180, 0));
    dummy->name = "Dummy";
    driver->InSessionPlayersFunc(dummy->GetComponent<AnimalAiController>());
}
}  // namespace

void RegisterAutopilotDuelScene() {
    engine::SceneManager::Register(kAutopilotDuelScene, kAutopilotDuelSceneIndex, BuildAutopilotDuel);
}

}  // namespace content
