#include "game/hazards/HazardContacts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardEvents.h"

namespace hazards {

Controller* FighterOf(engine::Collider& collider) {
    if (auto* c = collider.GetComponent<Controller>()) return c;
    if (auto* body = collider.attachedRigidbody()) return body->GetComponent<Controller>();
    return nullptr;
}

Controller* FighterOf(const engine::Collision& collision) {
    if (collision.rigidbody) return collision.rigidbody->gameObject().GetComponentInParent<Controller>();
    return collision.gameObject ? collision.gameObject->GetComponentInParent<Controller>() : nullptr;
}

engine::GameObject* Toucher(const engine::Collision& collision) {
    if (Controller* fighter = FighterOf(collision)) return &fighter->gameObject();
    return collision.gameObject;
}

PlayerController* PlayerOf(engine::GameObject& object) {
    if (!object.CompareTag("Player")) return nullptr;
    return object.GetComponentInParent<PlayerController>();
}

bool StrikeUp(const engine::Collision& collision, int angle, float springForce, engine::Collider* hitBox,
              bool& isPlayer) {
    isPlayer = false;
    if (!collision.gameObject) return false;
    engine::GameObject& other = *Toucher(collision);
    if (!other.CompareTag("Player") && !other.CompareTag("AnimalBot")) return false;
    if (Controller* fighter = FighterOf(collision)) {
        // The glove is solid and rises fast: whatever it rammed in this step is stilled first, so
        // a fighter launched flies by the trap's own impulse and one whose reaction ignores the
        // punch (lying knocked down over the hatch) is not shoved across the arena. Only on the
        // first of the body's contacts: the others of the same step would still the launch.
        if (!hitBox || hitBox->enabled()) fighter->StopForTrapLaunch();
        fighter->PunchFromGroundHit(angle, springForce);
        if (hitBox) hitBox->SetEnabled(false);
    }
    isPlayer = other.CompareTag("Player");
    return true;
}

void PropHitCloseUp() {
    engine::Raise(HudAllPanels{false});
    const MatchView match = AskMatch();
    if (!match.propHitCamera) return;
    // The close-up stands off the player and keeps it in view while it flies (the shake takes
    // its rest position from where the camera is when it is switched on).
    engine::Transform* player = match.player ? &match.player->transform() : nullptr;
    if (player) {
        engine::Transform& cam = match.propHitCamera->transform();
        cam.SetPosition(player->position() + engine::Vector3(3, 4, 1.5f));
        cam.LookAt(player->position());
    }
    match.propHitCamera->SetActive(true);
    engine::Raise(TrapCloseUpShown{player});
}

}  // namespace hazards
