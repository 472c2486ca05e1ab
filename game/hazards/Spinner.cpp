/*
 * Turns the bar in each physics step and handles two kinds of contact. The trigger prepares a
 * standing player with the close-up and a wider capsule; the solid contact passes the hit
 * direction to the fighter's RodOnHit.
 */
#include "game/hazards/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"

void Spinner::FixedUpdate() {
    const engine::Quaternion turn = engine::math::AngleAxis(spinSpeed * engine::Time::deltaTime(), {0, 1, 0});
    // Multiplying on the right turns the bar about its own y axis, even when it is tilted.
    transform().SetRotation(transform().rotation() * turn);
}

void Spinner::OnTriggerEnter(engine::Collider& other) {
    PlayerController* player = hazards::PlayerOf(other.gameObject());
    if (!player || player->isKnockDown) return;
    hazards::PropHitCloseUp();
    // Starts from ownCapsule, so repeated entries don't build on an already widened shape.
    PlayerController::CapsuleShape swollen = player->ownCapsule;
    swollen.radius = 2.5f;
    player->TrapCapsule(swollen);
}

void Spinner::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !interactableTags ||
        !interactableTags->HasTag(hazards::Toucher(collision)->tag()))
        return;
    Controller* fighter = hazards::FighterOf(collision);
    if (!fighter) return;
    controller = fighter;
    const engine::Vector3 point =
        collision.contacts.empty() ? fighter->transform().position() : collision.contacts[0].point;
    engine::Vector3 d = point - transform().position();
    const float len = glm::length(d);
    // A contact 3 along x and 4 along z from the centre gives (0.6, 0, 0.8). A contact at the
    // centre itself has no direction, so z is used to avoid dividing by zero.
    d = len > 1e-5f ? d / len : engine::Vector3(0, 0, 1);
    fighter->RodOnHit(&transform(), d);
}
