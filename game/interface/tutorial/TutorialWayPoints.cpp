/*
 * Ends the walking step on contact with a "Player" collider: swaps the listed objects and trades
 * the joystick for the touch pad.
 */
#include "game/interface/tutorial/TutorialWayPoints.h"

#include "engine/physics/Collider.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/shared/Constant.h"

void TutorialWayPoints::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Constant::LogDesignEvent("Tutorial:Step1:Complete");
    Constant::LogDesignEvent("Tutorial: Step2: Start");
    for (auto& o : objectsToEnable)
        if (o) o->SetActive(true);
    for (auto& o : objectsToDisable)
        if (o) o->SetActive(false);
    if (GameManager::instance && GameManager::instance->tutorialHud) {
        GameManager::instance->tutorialHud->EnableJoystick(false);
        GameManager::instance->tutorialHud->TouchPadEnabler(true);
    }
    // TutorialHandler checks the camera only once its first checkpoint is inactive, so switching
    // this object off can open that lesson.
    gameObject().SetActive(false);
}
