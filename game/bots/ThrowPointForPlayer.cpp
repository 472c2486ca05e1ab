/*
 * Asks the player to throw on entry and again each frame while they stand here holding someone,
 * passing this point's local angles as the direction.
 */
#include "game/bots/ThrowPointForPlayer.h"

#include "engine/core/GameObject.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/GameplayHud.h"
#include "game/match/GameManager.h"

void ThrowPointForPlayer::StartInteraction(engine::Collider& other) {
    auto* player = other.GetComponent<PlayerController>();
    if (!player) return;
    controller = player;
    inside_ = player;
    player->ThrowGrabbedPlayer(transform().localEulerAngles());
}

void ThrowPointForPlayer::Update() {
    PlayerController* player = inside_.get();
    // Repeats only until `isEliminateButtonClick` is set.
    if (!player || !player->Grabbing || player->isEliminateButtonClick) return;
    player->ThrowGrabbedPlayer(transform().localEulerAngles());
}

void ThrowPointForPlayer::EndInteraction(engine::Collider& other) {
    auto* player = other.GetComponent<PlayerController>();
    if (!player) return;
    controller = player;
    // Another player leaving must not clear the one still recorded as standing here.
    if (inside_.get() == player) inside_ = nullptr;
    if (GameManager::instance && GameManager::instance->gameplayHud)
        GameManager::instance->gameplayHud->EliminateBtnEnabler(false);
    player->ExitFromBoundryCollider();
}
