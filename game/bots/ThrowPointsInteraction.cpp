#include "game/bots/ThrowPointsInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/BotEvents.h"
#include "game/hazards/ZoneDamageController.h"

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
    ZoneDamageController* zone = AskBotMatch().zone;
    if (!zone) return;
    engine::Transform* parent = zone->throwPointParent.get();
    if (!parent) return;
    transform().SetParent(parent, true);
    joined_ = true;
}

// The circle's volume and this one are both fixed trigger volumes, which meet no report of
// each other; so the point watches the circle and joins it once the circle has shrunk past it.
void ThrowPointsInteraction::FixedUpdate() {
    if (joined_) return;
    ZoneDamageController* zoneNow = AskBotMatch().zone;
    if (!zoneNow) return;
    ZoneDamageController& zone = *zoneNow;
    const auto* circle = zone.GetComponent<engine::SphereCollider>();
    if (!circle) return;
    const float radius = circle->radius() * zone.transform().lossyScale().x;
    engine::Vector3 off = transform().position() - zone.transform().position();
    off.y = 0;
    if (engine::math::Magnitude(off) > radius) OnInteract();
}
