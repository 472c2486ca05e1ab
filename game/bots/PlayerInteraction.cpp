/*
 * Passes trigger events on to the derived class's interaction methods when the tag matches;
 * without a tag set, nothing passes.
 */
#include "game/bots/PlayerInteraction.h"

bool PlayerInteraction::CheckTag(const std::string& tag) const {
    return interactableTags && interactableTags->HasTag(tag);
}

void PlayerInteraction::OnTriggerEnter(engine::Collider& other) {
    if (CheckTag(other.tag())) StartInteraction(other);
}

void PlayerInteraction::OnTriggerExit(engine::Collider& other) {
    if (CheckTag(other.tag())) EndInteraction(other);
}
