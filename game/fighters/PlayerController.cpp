#include "game/fighters/PlayerController.h"

#include "engine/core/Transform.h"

// The player's grab, throw and revival live with the player's movement; what a bot needs of
// them is that being held follows the holder and being let go stands the player up again.
void PlayerController::OnPlayerGrab(engine::Transform*) {
    GrabbedByOthers = true;
    if (rigidBody) rigidBody->SetKinematic(true);
    if (bodyCollider) bodyCollider->SetEnabled(false);
}

void PlayerController::UnGrab() {
    GrabbedByOthers = false;
    transform().SetParent(nullptr, true);
    if (rigidBody) rigidBody->SetKinematic(false);
    if (bodyCollider) bodyCollider->SetEnabled(true);
}

void PlayerController::ThrowGrabbedPlayer(engine::Vector3) {}

void PlayerController::ExitFromBoundryCollider() {}
