#include "content/scenes/CameraRig.h"

#include "content/PhysicsLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/interface/autoplay/Autopilot.h"
#include "game/interface/autoplay/PlayerLikeAutopilot.h"
#include "game/interface/camera/CameraShake.h"
#include "game/interface/camera/LookToTarget.h"
#include "game/interface/camera/ManualCameraClipping.h"
#include "game/interface/camera/VehicleCameraController.h"
#include "game/match/GameManager.h"
#include "game/shared/GameOptions.h"

namespace content {

using engine::GameObject;

void TuneFollowRig(VehicleCameraController& rig) {
    // Closer and lower than the record's defaults: the fighters are small and the arenas
    // tight, and a view from 10 m up shows them as dots on a phone.
    rig.smoothFollowSettings.distance = 7.5f;
    rig.smoothFollowSettings.height = 4.2f;
    rig.smoothFollowSettings.viewHeightRatio = 0.25f;
    // A reversal swings the view half round: at 3 per second that starts as a whip pan of
    // 9 degrees a frame; 2 per second keeps it readable and still settles within a second.
    rig.smoothFollowSettings.rotationDamping = 2;
    rig.orbitSettings.distance = 8;
    // Q / E (600 pad units a second) turn the view by 100 degrees a second: fast enough to look
    // round, slow enough to stop where meant. A swipe across the pad turns it about 170.
    rig.orbitSettings.horizontalSpeed = 4.2f;
    // The orbit view keeps up with the input instead of drifting on by a third of a turn.
    rig.orbitSettings.orbitDamping = 12;
}

void BuildCameraRig(GameObject& driverObject, GameManager& driver) {
    engine::World& w = driverObject.world();
    GameObject* rig = w.CreateGameObject("CameraRig", &driverObject.transform());
    auto* follow = rig->AddComponent<VehicleCameraController>();
    TuneFollowRig(*follow);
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
    const AutoplaySkill skill = GameOptions::Current().autoplaySkill;
    const bool autoplay = GameOptions::Current().autoplay;
    const bool playerLike = skill != AutoplaySkill::Bot;
    pilot->AddComponent<Autopilot>()->SetEnabled(autoplay && !playerLike);
    // A person of some skill plays instead; the plain autopilot is still there for the tutorial.
    if (!playerLike) return;
    auto* person = pilot->AddComponent<PlayerLikeAutopilot>();
    person->profile = PlayerLikeAutopilot::ProfileFor(skill);
    // The camera's rays stop at walls and props, not at limbs or the bots' senses.
    person->sightMask = engine::Layers::DefaultRaycastLayers & ~engine::Layers::Mask(kLimbLayer) &
                        ~engine::Layers::Mask(kSenseLayer) & ~engine::Layers::Mask(kFighterVolumeLayer);
    person->SetEnabled(autoplay);
}

}  // namespace content
