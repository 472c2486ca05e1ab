#include "game/hazards/Bouncer.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/fighters/Controller.h"
#include "game/hazards/HazardContacts.h"

void Bouncer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && interactableTags &&
        interactableTags->HasTag(hazards::Toucher(collision)->tag()))
        if (Controller* fighter = hazards::FighterOf(collision)) {
            const engine::Vector3 point =
                collision.contacts.empty() ? fighter->transform().position() : collision.contacts[0].point;
            fighter->RollBackBouncer(point, transform().position(), bounceForce);
        }
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Rebind();
    StartRoutine(StopWobble());
}

engine::Routine Bouncer::StopWobble() {
    co_await engine::WaitForSeconds(1);
    if (animator) animator->SetEnabled(false);
}
