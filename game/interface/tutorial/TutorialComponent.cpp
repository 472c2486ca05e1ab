/*
 * Runs the lessons as a sequence driven by instructioncounter: Start shows the first message, and
 * each later call of ShowInstructionMessage, such as those from the attack trigger and
 * AfterAttackScenerio, shows the next. The HUD is fetched from the GameManager at each use, so a
 * missing one only skips the widget work.
 */
#include "game/interface/tutorial/TutorialComponent.h"

#include "engine/core/Callables.h"
#include "engine/render/Camera.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/shared/Constant.h"

TutorialHud* TutorialComponent::Hud() {
    return GameManager::instance ? GameManager::instance->tutorialHud.get() : nullptr;
}

void TutorialComponent::Start() {
    camera = engine::render::Camera::main();
    if (TutorialHud* hud = Hud()) {
        hud->TouchPadEnabler(true);
        hud->EnableJoystick(true);
    }
    ShowInstructionMessage();
}

void TutorialComponent::ShowInstructionMessage() {
    TutorialHud* hud = Hud();
    if (!hud) return;
    hud->InstructionObjectEnabler(true);
    // Once every message has been shown the last one stays.
    if (instructioncounter >= static_cast<int>(instructionMessage.size())) return;
    // With three messages the calls show 0, 1 and 2 and leave the counter at 3; a fourth only
    // enables the panel. Without a HUD the counter does not move, so no message is lost.
    hud->TextWriter(instructionMessage[static_cast<size_t>(instructioncounter)]);
    ++instructioncounter;
}

void TutorialComponent::AfterAttackScenerio() {
    Constant::LogDesignEvent("Tutorial:Step4:Complete");
    Constant::LogDesignEvent("Tutorial:Step5:Start");
    if (TutorialHud* hud = Hud()) {
        hud->EnableJoystick(true);
        hud->JoystickHandObjEnabler(true);
    }
    if (endingPoint) endingPoint->SetActive(true);
    ShowInstructionMessage();
}

void TutorialComponent::PlayerPosition() {
    if (!GameManager::instance || !GameManager::instance->playerController || !playerTransform) return;
    engine::Transform& player = GameManager::instance->playerController->transform();
    // Parenting is only a means of placement: a local position of zero puts the fighter exactly on
    // playerTransform, and detaching it then keeps it from following that transform.
    player.SetParent(playerTransform.get(), true);
    player.SetLocalPosition({0, 0, 0});
    player.SetParent(nullptr, true);
    if (auto& joint = GameManager::instance->playerController->physicsJoint)
        joint->targetRotation = engine::math::Euler(0, 270, 0);
}

ENGINE_CALLABLE(TutorialComponent, ShowInstructionMessage);
ENGINE_CALLABLE(TutorialComponent, AfterAttackScenerio);
ENGINE_CALLABLE(TutorialComponent, PlayerPosition);
