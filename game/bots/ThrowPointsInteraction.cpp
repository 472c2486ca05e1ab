#include "game/bots/ThrowPointsInteraction.h"

#include "engine/core/GameObject.h"
#include "game/bots/AnimalAiController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/GameManager.h"

void ThrowPointsInteraction::StartInteraction(engine::Collider& other) {
    auto* bot = other.GetComponent<AnimalAiController>();
    if (!bot) return;
    controller = bot;
    bot->StopMovement();
    bot->transform().SetRotation(transform().rotation());
    bot->TakeDecisionForThrowPlayer();
}

void ThrowPointsInteraction::EndInteraction(engine::Collider& other) {
    if (other.GetComponent<ZoneDamageController>()) OnInteract();
}

void ThrowPointsInteraction::OnInteract() {
    if (!GameManager::instance || !GameManager::instance->zoneDamageController) return;
    engine::Transform* parent = GameManager::instance->zoneDamageController->throwPointParent.get();
    if (parent) transform().SetParent(parent, true);
}
