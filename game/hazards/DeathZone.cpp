/*
 * Sends trigger and solid contacts through the same Eliminate, which filters by tag, finds the
 * fighter, settles the cause and calls Dead.
 */
#include "game/hazards/DeathZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/fighters/Controller.h"

void DeathZone::OnTriggerEnter(engine::Collider& other) {
    Eliminate(other.gameObject());
}

void DeathZone::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Eliminate(*collision.gameObject);
}

void DeathZone::Eliminate(engine::GameObject& object) {
    if (!interactableTags || !interactableTags->HasTag(object.tag())) return;
    // The tag comes from the touched object itself but the Controller may be on a parent, so a
    // limb counts only if its own tag is listed.
    auto* fighter = object.GetComponentInParent<Controller>();
    if (!fighter) return;
    // The match record says how it left, unless a throw already said so.
    if (fighter->eliminationCause == EliminationCause::None)
        fighter->eliminationCause = EliminationCause::DeathZone;
    fighter->Dead();
}
