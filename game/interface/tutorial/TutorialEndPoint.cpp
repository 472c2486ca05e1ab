/*
 * Completes the tutorial when a collider tagged "Player" enters: swaps the listed objects, shows
 * the completion panel, hides the player controls and calls PreferenceManager::TutorialSetter.
 */
#include "game/interface/tutorial/TutorialEndPoint.h"

#include "engine/physics/Collider.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"

void TutorialEndPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    for (auto& o : objectsToEnable)
        if (o) o->SetActive(true);
    for (auto& o : objectsToDisable)
        if (o) o->SetActive(false);
    if (GameManager::instance && GameManager::instance->tutorialHud) {
        TutorialHud& hud = *GameManager::instance->tutorialHud;
        // Activating this panel is also what TutorialHud::Update watches for to report the end of
        // the tutorial as a match.
        hud.EnableTutorialCompletedObject(true);
        if (hud._playerControlsUI) hud._playerControlsUI->SetActive(false);
    }
    Constant::LogDesignEvent("Tutorial1:Step3:Complete");
    PreferenceManager::TutorialSetter();
    if (secondHandTutorial) secondHandTutorial->SetActive(false);
}
