#include "game/hazards/Bouncer.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/Controller.h"
#include "game/hazards/HazardContacts.h"

void Bouncer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && interactableTags &&
        interactableTags->HasTag(hazards::Toucher(collision)->tag()))
        if (Controller* fighter = hazards::FighterOf(collision)) {
            const engine::Vector3 point =
                collision.contacts.empty() ? fighter->transform().position() : collision.contacts[0].point;
            // A moving bouncer (a roller's fist) rams at several times the throw's speed: the
            // throw is the fighter's reaction (none for one already down), and the fist passes
            // through for the rest of its punch instead of ramming the thrown limbs on.
            // Only the punch's first contact counts: its other limbs meet the fist in the same step.
            auto* body = GetComponent<engine::Rigidbody>();
            auto* own = GetComponent<engine::Collider>();
            const bool moving = body && body->isKinematic() && own;
            if (!moving) {
                fighter->RollBackBouncer(point, transform().position(), bounceForce);
            } else if (own->enabled()) {
                fighter->StopForTrapLaunch();
                fighter->RollBackBouncer(point, transform().position(), bounceForce);
                StartRoutine(PassThroughLaunched(own));
            }
        }
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Rebind();
    StartRoutine(StopWobble());
}

engine::Routine Bouncer::PassThroughLaunched(engine::Collider* own) {
    own->SetEnabled(false);
    co_await engine::WaitForSeconds(0.6);
    own->SetEnabled(true);
}

engine::Routine Bouncer::StopWobble() {
    co_await engine::WaitForSeconds(1);
    if (animator) animator->SetEnabled(false);
}
