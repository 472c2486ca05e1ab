/*
 * Does two independent jobs in Update: it brings a lost fighter back to the spawn point, and it
 * watches for the camera turn that ends the second step. The first runs as a delayed routine, with
 * puttingBack_ keeping a second one from starting meanwhile. The other waits until the first
 * checkpoint has been switched off.
 */
#include "game/interface/tutorial/TutorialHandler.h"

#include "engine/core/Callables.h"
#include "engine/render/Camera.h"
#include "game/fighters/PlayerController.h"
#include "game/match/GameManager.h"
#include "game/shared/Constant.h"

void TutorialHandler::Start() {
    if (GameManager::instance) GameManager::instance->SetPlayerPositionAndRotation(playerSpawnPoint.get());
    Constant::LogDesignEvent("Tutorial:Step1:Start");
}

bool TutorialHandler::HasLeftTheIsland(const PlayerController* player) const {
    // Gone altogether: the shark takes what it caught down with it.
    if (!player) return true;
    return player->isDead || player->isEliminated || player->isAlreadyLeaderBoardListUpdated ||
           player->transform().position().y < fallenBelowY;
}

void TutorialHandler::Update() {
    GameManager* gm = GameManager::instance.get();
    if (gm && !puttingBack_ && HasLeftTheIsland(gm->playerController.get())) {
        puttingBack_ = true;
        StartRoutine(PutPlayerBack());
    }

    if (checkPoints.empty() || !checkPoints[0] || checkPoints[0]->activeSelf()) return;
    engine::render::Camera* cam = engine::render::Camera::main();
    // For a turn about the vertical axis alone, y is sin(angle / 2), so 0.72 is reached at about
    // 92 degrees.
    if (!cam || cam->transform().rotation().y < cameraTurnY) return;
    // This repeats in each frame that the camera stays past the limit; logshow lets the steps
    // below run once.
    if (gm && gm->playerController)
        engine::Callables::Call(*gm->playerController, "rotatePlayer", engine::CallArg::Float(-88));
    if (logshow) return;
    if (touchHandUI) touchHandUI->SetActive(false);
    if (secondTutorial) secondTutorial->SetActive(true);
    logshow = true;
    Constant::LogDesignEvent("Tutorial1:Step2:Complete");
    Constant::LogDesignEvent("Tutorial1:Step3:Start");
}

// The lesson stays where it was: only the fighter starts again, on its feet and at full health.
engine::Routine TutorialHandler::PutPlayerBack() {
    co_await engine::WaitForSeconds(putBackDelay);
    if (GameManager* gm = GameManager::instance.get()) {
        if (gm->RespawnPlayer(playerSpawnPoint.get())) ++timesPutBack;
    }
    // Cleared even when the respawn did not succeed, so the next Update can try again.
    puttingBack_ = false;
}
