#pragma once
// The player's fighter.
#include "game/fighters/Controller.h"

class PlayerController : public Controller {
public:
    PlayerController() { myPlayerType = PlayerType::Player; }

    bool isKnockDown = false;
    // While false, blows do not push the player back.
    bool canForcedBack = true;
};
