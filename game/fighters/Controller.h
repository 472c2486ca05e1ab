#pragma once
// Base of every fighter, the player's and the bots'. Hazards, zones, hit volumes and the
// match driver address any fighter only through this class.
#include <string>

#include "engine/core/Component.h"
#include "game/fighters/PlayerType.h"

class Controller : public engine::Behaviour {
public:
    PlayerType myPlayerType = PlayerType::Bot;
    CharacterType characterType = CharacterType::Dino;
    // Set once the fighter has been reported out of the match, so it is reported only once.
    bool isAlreadyLeaderBoardListUpdated = false;

    // The fighter's display name: the name of its scene object.
    const std::string& playerName() const { return name(); }
};
