#include "game/hazards/ZoneDamageController.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"

void ZoneDamageController::Awake() {
    zoneScale = transform().localScale().x;
    StartRoutine(Shrinking());
}

engine::Routine ZoneDamageController::Shrinking() {
    co_await engine::WaitForSeconds(timeAfterCircleStartShrinking);
    while (true) {
        co_await engine::WaitForSeconds(timeBetweenEachShrink);
        const engine::Vector3 s = transform().localScale();
        if (s.x > minimumScale && s.z > minimumScale) {
            transform().SetLocalScale(s - engine::Vector3(zoneShrinkAmount));
            zoneScale = transform().localScale().x;
        }
        co_await engine::NextFrame();
    }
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
    if (!fighter || !fighter->isOutFromZone) return;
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
