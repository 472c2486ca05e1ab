/*
 * Places the player at the spawn point, then polls each frame for two conditions: the first
 * checkpoint is inactive and the camera has turned far enough. The hint switch and step events
 * happen once.
 */
#include "game/interface/TutorialHandler.h"

#include "engine/core/Callables.h"
#include "engine/render/Camera.h"
#include "game/fighters/PlayerController.h"
#include "game/match/Constant.h"
#include "game/match/GameManager.h"

void TutorialHandler::Start() {
    if (GameManager::instance) GameManager::instance->SetPlayerPositionAndRotation(playerSpawnPoint.get());
    Constant::LogDesignEvent("Tutorial:Step1:Start");
}

void TutorialHandler::Update() {
    if (checkPoints.empty() || !checkPoints[0] || checkPoints[0]->activeSelf()) return;
    engine::render::Camera* cam = engine::render::Camera::main();
    // For a pure yaw, y is the sine of half the angle, so 0.72 is reached at about 92 degrees.
    if (!cam || cam->transform().rotation().y < cameraTurnY) return;
    // Stands before the logshow guard, so the turn to -88 is repeated every frame while the
    // conditions hold.
    if (GameManager::instance && GameManager::instance->playerController)
        engine::Callables::Call(*GameManager::instance->playerController, "rotatePlayer",
                                engine::CallArg::Float(-88));
    if (logshow) return;
    if (touchHandUI) touchHandUI->SetActive(false);
    if (secondTutorial) secondTutorial->SetActive(true);
    logshow = true;
    Constant::LogDesignEvent("Tutorial1:Step2:Complete");
    Constant::LogDesignEvent("Tutorial1:Step3:Start");
}
