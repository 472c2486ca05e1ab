/*
 * Keeps a list of the fighters inside the view volume and picks one for the bot to react to.
 * Trigger entries fill the list and start a routine that polls it; trigger exits shrink it and
 * tell the bot who escaped. The `active` flag gates both the reports and the routine, so clearing
 * it stops new sightings and ends the polling at its next check.
 */
#include "game/bots/LineOfSight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/Controller.h"

namespace {

Controller* FighterOf(engine::Collider& other) {
    if (auto* c = other.GetComponent<Controller>()) return c;
    if (auto* body = other.attachedRigidbody()) return body->GetComponent<Controller>();
    return nullptr;
}

// Bots already after this fighter, besides `self`: chasing it or dealing with it at close range.
int BotsAfter(const engine::World& world, const Controller& fighter, const AnimalAiController* self) {
    int n = 0;
    for (const AnimalAiController* b : world.FindObjectsOfType<AnimalAiController>()) {
        if (b == self || !b->isActive) continue;
        // `chasing` keeps its last target after a chase ends, so the state has to be tested with
        // it.
        const bool chases = b->currentState == CharacterStates::Chase && b->chasing.get() == &fighter;
        if (chases || b->inRangeController.get() == &fighter) ++n;
    }
    return n;
}

}  // namespace

void LineOfSight::Start() {
    animalAiController = GetComponentInParent<AnimalAiController>();
    if (!collider) collider = GetComponent<engine::BoxCollider>();
}

void LineOfSight::OnDisable() {
    ResetLineOfSight();
}

void LineOfSight::ResetLineOfSight() {
    // Cleared before the collider goes off, so that an exit reported from here on is refused and
    // triggers no escape decision.
    active = false;
    if (enabled()) SetEnabled(false);
    if (collider) collider->SetEnabled(false);
    inRangePlayers.clear();
}

// The list starts empty after a reset; it fills again, and polling resumes, only through new
// trigger entries.
void LineOfSight::EnableLineOfSight() {
    if (!enabled()) SetEnabled(true);
    if (collider && !collider->enabled()) collider->SetEnabled(true);
    active = true;
}

bool LineOfSight::Accepts(const engine::Collider& other) const {
    // Without a tag set nothing is accepted.
    return active && TagToDetect && TagToDetect->HasTag(other.tag());
}

void LineOfSight::OnTriggerEnter(engine::Collider& other) {
    if (&other == collider.get() || !Accepts(other)) return;
    Controller* c = FighterOf(other);
    const auto has = [&](Controller* x) {
        return std::any_of(inRangePlayers.begin(), inRangePlayers.end(),
                           [&](const engine::Ref<Controller>& r) { return r.get() == x; });
    };
    if (!has(c)) {
        inRangePlayers.emplace_back(c);
        // A bot never looks at itself.
        Controller* self = animalAiController.get();
        std::erase_if(inRangePlayers,
                      [&](const engine::Ref<Controller>& r) { return self && r.get() == self; });
    }
    checkIsKidInSightRoutine = StartRoutine(CheckIsKidInSight());
}

void LineOfSight::OnTriggerExit(engine::Collider& other) {
    if (!Accepts(other)) return;
    Controller* c = FighterOf(other);
    if (!c) return;
    const auto it = std::find_if(inRangePlayers.begin(), inRangePlayers.end(),
                                 [&](const engine::Ref<Controller>& r) { return r.get() == c; });
    // Removed before the bot is told, so its decision already sees the list without this fighter.
    if (it != inRangePlayers.end()) inRangePlayers.erase(it);
    if (AnimalAiController* bot = animalAiController.get();
        bot && bot != c && bot->currentState != CharacterStates::KnockDown)
        bot->TakeDecisionOnPlayerEscape(c);
    if (inRangePlayers.empty() && checkIsKidInSightRoutine) StopRoutine(checkIsKidInSightRoutine);
}

engine::Routine LineOfSight::CheckIsKidInSight() {
    while (!inRangePlayers.empty() && active) {
        AnimalAiController* bot = animalAiController.get();
        // In other states the loop keeps waiting without casting, so a bot that returns to
        // searching notices fighters who never left the volume.
        if (bot && bot->currentState == CharacterStates::Searching) {
            // Copied: the bot's reaction may change the list.
            const auto seen = inRangePlayers;
            // The first fighter in sight, but not the player while another bot is already after
            // it and someone else is in sight: a whole pack on the player is no fair fight.
            Controller* first = nullptr;
            Controller* pick = nullptr;
            for (const auto& entry : seen) {
                if (!entry || !CanSeeSpecificKid(entry->transform())) continue;
                if (!first) first = entry.get();
                if (entry->myPlayerType == PlayerType::Player && BotsAfter(world(), *entry, bot) > 0)
                    continue;
                pick = entry.get();
                break;
            }
            // Say the player and bot B are both visible and another bot is chasing the player: the
            // count is 1, the player is passed over and B is picked. With B absent, `pick` stays
            // null and the player is taken after all.
            if (!pick) pick = first;
            if (pick) bot->TakeDecisionOnPlayerInSight(pick);
        }
        // At the default 0.5 this gives about two looks a second.
        co_await engine::WaitForSeconds(DelayBetweenRayCast);
    }
}

bool LineOfSight::CanSeeSpecificKid(const engine::Transform& playerTransform) {
    const engine::Vector3 eye = eyePosition ? eyePosition->position() : transform().position();
    direction = playerTransform.position() - eye;
    auto& physics = engine::PhysicsWorld::Of(world());
    // The direction is normalized so that `distanceToRaycast` alone sets the range, 30 units by
    // default, however far away the fighter stands.
    if (!physics.Raycast(eye, engine::math::Normalized(direction), hit, distanceToRaycast, sightRayLayer))
        return false;
    // What the ray hit decides: a collider whose tag is not among the detected ones blocks the
    // view.
    return hit.collider && TagToDetect && TagToDetect->HasTag(hit.collider->tag());
}
