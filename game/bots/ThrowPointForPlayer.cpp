/*
 * Asks the player to throw on entry, then again each frame while they stay and hold someone,
 * passing the point's own local angles.
 */
#include "game/bots/ThrowPointForPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/bots/BotEvents.h"
#include "game/fighters/PlayerController.h"

void ThrowPointForPlayer::StartInteraction(engine::Collider& other) {
    auto* player = other.GetComponent<PlayerController>();
    if (!player) return;
    controller = player;
    inside_ = player;
    player->ThrowGrabbedPlayer(transform().localEulerAngles());
}

void ThrowPointForPlayer::Update() {
    PlayerController* player = inside_.get();
    // Repeating stops once nobody is held or isEliminateButtonClick is set.
    if (!player || !player->Grabbing || player->isEliminateButtonClick) return;
    player->ThrowGrabbedPlayer(transform().localEulerAngles());
}

void ThrowPointForPlayer::EndInteraction(engine::Collider& other) {
    auto* player = other.GetComponent<PlayerController>();
    if (!player) return;
    controller = player;
    // Another player leaving does not clear the one remembered here.
    if (inside_.get() == player) inside_ = nullptr;
    engine::Raise(HudGameplayEliminateButton{false});
    player->ExitFromBoundryCollider();
}
