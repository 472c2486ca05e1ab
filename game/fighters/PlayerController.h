#pragma once
// The player's fighter.
#include "game/fighters/Controller.h"

class PlayerController : public Controller {
public:
    PlayerController() { myPlayerType = PlayerType::Player; }
};
