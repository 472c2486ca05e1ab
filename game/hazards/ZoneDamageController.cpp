#include "game/hazards/ZoneDamageController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"

void ZoneDamageController::Awake() {
    zoneScale = transform().localScale().x;
}

// Started on every activation, not once on creation: the level's set-up switches the arenas off
// and its own one on again, which stops everything running in them, and a circle started on
// creation alone then never shrank, nor found anybody outside it.
void ZoneDamageController::OnEnable() {
    StopRoutine(shrinking_);
    StopRoutine(watching_);
    shrinking_ = StartRoutine(Shrinking());
    watching_ = StartRoutine(WatchForMissedExits());
}

// A fighter whose body was switched off (lying knocked down, launched by a trap) while the circle
// shrank past it gets no exit report when the body comes back outside: it stood out of the circle
// untouched for good, and a match with only it left never ended. Once a second, anyone in play
// that is clearly outside is taken as having left.
engine::Routine ZoneDamageController::WatchForMissedExits() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        const engine::Vector3 centre = transform().position();
        for (Controller* c : world().FindObjectsOfType<Controller>()) {
            if (c->isOutFromZone || c->isAlreadyLeaderBoardListUpdated || c->grabByOther) continue;
            if (c->healthSystem && c->healthSystem->isDead) continue;
            if (closed) {
                // Nowhere is safe any more, whether the body reports it or not.
                if (!c->bodyCollider || !tagToInteractWith ||
                    tagToInteractWith->HasTag(c->bodyCollider->gameObject().tag()))
                    LeftZone(*c);
                continue;
            }
            if (!c->bodyCollider || !c->bodyCollider->isActiveAndEnabled()) continue;
            if (!tagToInteractWith || !tagToInteractWith->HasTag(c->bodyCollider->gameObject().tag()))
                continue;
            engine::Vector3 d = c->transform().position() - centre;
            d.y = 0;
            // Well past the edge: a body at the ring itself is the trigger's to report.
            if (engine::math::Magnitude(d) > transform().localScale().x + 1.5f) LeftZone(*c);
        }
    }
}

engine::Routine ZoneDamageController::Shrinking() {
    co_await engine::WaitForSeconds(timeAfterCircleStartShrinking);
    while (true) {
        co_await engine::WaitForSeconds(timeBetweenEachShrink);
        const engine::Vector3 s = transform().localScale();
        if (s.x > minimumScale && s.z > minimumScale) {
            transform().SetLocalScale(s - engine::Vector3(zoneShrinkAmount));
            zoneScale = transform().localScale().x;
        } else {
            break;
        }
        co_await engine::NextFrame();
    }
    // The final circle. Held for good, it let a match go on without end: a bot floored for good
    // by a trap lying inside it that nobody could pick up, two fighters who never met.
    if (zoneShrinkAmount <= 0) co_return;
    co_await engine::WaitForSeconds(finalCircleHold);
    while (true) {
        const engine::Vector3 s = transform().localScale();
        const float next = std::max(closedScale, std::min(s.x, s.z) - zoneShrinkAmount);
        transform().SetLocalScale(engine::Vector3(next));
        zoneScale = next;
        if (next <= closedScale) break;
        co_await engine::WaitForSeconds(timeBetweenEachShrink);
    }
    closed = true;
}

namespace {
void OutOfZoneOverlay(Controller& fighter, bool on) {
    auto* player = dynamic_cast<PlayerController*>(&fighter);
    if (!player) return;
    // Thrown out, the player flies over the edge out of the circle: the match is over for it,
    // and a warning to get back in over its last moments would read as a joke.
    if (on && (player->isEliminated || player->isDead || player->isAlreadyLeaderBoardListUpdated)) return;
    engine::Raise(HudOutOfZone{on});
}
}  // namespace

void ZoneDamageController::OnTriggerExit(engine::Collider& other) {
    if (!tagToInteractWith || !tagToInteractWith->HasTag(other.gameObject().tag())) return;
    Controller* fighter = hazards::FighterOf(other);
    if (!fighter || fighter->isOutFromZone) return;
    LeftZone(*fighter);
}

void ZoneDamageController::LeftZone(Controller& controller) {
    Controller* fighter = &controller;
    fighter->StartDeadRoutine();
    fighter->isOutFromZone = true;
    if (!fighter->healthSystem) return;
    OutOfZoneOverlay(*fighter, true);
    fighter->healthSystem->StopRegenrateHealth();
    fighter->healthSystem->DealDamageWithZone();
}

void ZoneDamageController::OnTriggerEnter(engine::Collider& other) {
    if (!tagToInteractWith || !tagToInteractWith->HasTag(other.gameObject().tag())) return;
    Controller* fighter = hazards::FighterOf(other);
    if (!fighter || !fighter->isOutFromZone || closed) return;
    // Dead of the zone already: its watch has yet to see it (it looks every half second), and
    // stopped here, it never would; the body drifting back in brings nobody back to life.
    if (fighter->healthSystem && fighter->healthSystem->isDead) return;
    OutOfZoneOverlay(*fighter, false);
    fighter->StopDeadRoutine();
    fighter->isOutFromZone = false;
    if (!fighter->healthSystem) return;
    fighter->healthSystem->StopsDealDamageWithZone();
    fighter->healthSystem->RegenerateHealth();
}
