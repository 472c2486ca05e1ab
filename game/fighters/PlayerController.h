#pragma once
// The player's fighter.
#include "engine/core/Math.h"
#include "game/fighters/Controller.h"

class PlayerController : public Controller {
public:
    PlayerController() { myPlayerType = PlayerType::Player; }

    // What the bots read of the player (the player keeps flags instead of a state).
    bool isKnockDown = false;
    bool GrabbedByOthers = false;
    bool isRolledBack = false;
    bool Grabbing = false;
    bool isEliminated = false;
    bool isDead = false;
    engine::Ref<engine::render::SpriteRenderer> emojis;

    // A bot picked the knocked-down player up and holds it over its head.
    virtual void OnPlayerGrab(engine::Transform* grabber);
    // The player woke up in a bot's hands and drops out of them.
    virtual void UnGrab();
    // Entering a throw point: throws the carried bot, if any, turned to the point's angles.
    virtual void ThrowGrabbedPlayer(engine::Vector3 BoundryCollider);
    virtual void ExitFromBoundryCollider();
};
