#include "content/scenes/CameraRig.h"

#include "content/fighters/TestFighterTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/interface/Autopilot.h"
#include "game/interface/CameraShake.h"
#include "game/interface/LookToTarget.h"
#include "game/interface/ManualCameraClipping.h"
#include "game/interface/VehicleCameraController.h"
#include "game/match/GameManager.h"

namespace content {

using engine::GameObject;

void BuildCameraRig(GameObject& driverObject, GameManager& driver) {
    engine::World& w = driverObject.world();
    GameObject* rig = w.CreateGameObject("CameraRig", &driverObject.transform());
    auto* follow = rig->AddComponent<VehicleCameraController>();
    // Closer and lower than the record's defaults: the fighters are small and the arenas
    // tight, and a view from 10 m up shows them as dots on a phone.
    follow->smoothFollowSettings.distance = 7.5f;
    follow->smoothFollowSettings.height = 4.2f;
    follow->smoothFollowSettings.viewHeightRatio = 0.25f;
    follow->orbitSettings.distance = 8;
    driver.playerCamera = follow;

    GameObject* cam = w.CreateGameObject("Main Camera", &rig->transform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::render::Camera>();
    camera->fieldOfView = 55;
    cam->AddComponent<CameraShake>();
    // Fighters' limbs and small effects need not be drawn across the whole sea.
    auto* clipping = cam->AddComponent<ManualCameraClipping>();
    clipping->layerClipDistances[static_cast<size_t>(kLimbLayer)] = {"Limbs", 80};

    GameObject* close = w.CreateGameObject("PropHitCamera", &driverObject.transform());
    auto* closeCamera = close->AddComponent<engine::render::Camera>();
    closeCamera->fieldOfView = 50;
    closeCamera->priority = 10;  // takes the view while it is shown
    close->AddComponent<CameraShake>()->SetEnabled(false);
    close->AddComponent<LookToTarget>();
    close->SetActive(false);
    driver.propHitCamera = close;
}

void BuildAutopilot(GameObject& driverObject) {
    GameObject* pilot = driverObject.world().CreateGameObject("Autopilot", &driverObject.transform());
    pilot->AddComponent<Autopilot>()->SetEnabled(Autopilot::autoplay);
}

}  // namespace content
