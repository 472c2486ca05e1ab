/*
 * Filters what enters the mouth by tag, then by Controller, and hands an accepted fighter the
 * playerInMouth transform before the sound, the bite animation and the delayed removal of
 * parentObj.
 */
#include "game/hazards/SharkInteractionTrigger.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/fighters/Controller.h"
#include "game/shared/SoundManager.h"

void SharkInteractionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!interactableTags || !interactableTags->HasTag(other.gameObject().tag())) return;
    auto* fighter = other.GetComponent<Controller>();
    if (!fighter || fighter->inSharksMouth) return;  // already carried off by another
    controller = fighter;
    fighter->SharkElimination(playerInMouth.get());
    if (SoundManager::instance) SoundManager::instance->SharkBite(audioSource.get());
    if (sharkAnimator) sharkAnimator->SetTrigger("Bite");
    // Removal at once would leave the bite just triggered no time to play.
    if (parentObj) engine::Destroy(parentObj.get(), 2);
}
