/*
 * Moves the tutorial on when a collider tagged "Player" enters, choosing the step by name(). The
 * HUD and the lesson component are both optional: without them the events are still logged and the
 * trigger is still spent.
 */
#include "game/interface/tutorial/TriggerWithPlayerInTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/interface/tutorial/TutorialComponent.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/shared/Constant.h"

void TriggerWithPlayerInTutorial::Start() {
    tutorialComponent = gameObject().GetComponentInParent<TutorialComponent>();
}

void TriggerWithPlayerInTutorial::OnTriggerEnter(engine::Collider& other) {
    Logger::Log("Other " + other.tag() + "  " + name());
    if (used_ || !other.CompareTag("Player")) return;
    TutorialHud* hud = GameManager::instance ? GameManager::instance->tutorialHud.get() : nullptr;
    // With any other name nothing happens and used_ stays false.
    if (name() == "TriggerAttack") {
        Constant::LogDesignEvent("Tutorial:Step3:Complete");
        Constant::LogDesignEvent("Tutorial:Step4:Start");
        if (hud) {
            // The joystick goes off as the attack button comes on;
            // TutorialComponent::AfterAttackScenerio switches the joystick back on.
            hud->AttackBtnEnabler(true);
            hud->EnableJoystick(false);
            hud->EnableBGTransparent(true);
        }
        if (tutorialComponent) tutorialComponent->ShowInstructionMessage();
        used_ = true;
        engine::Destroy(&gameObject());
    } else if (name() == "EndingPoint") {
        Constant::LogDesignEvent("Tutorial:Step5:Complete");
        if (hud) hud->EnableJoystick(false);
        used_ = true;
        engine::Destroy(&gameObject());
    }
}
