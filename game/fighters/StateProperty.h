#pragma once
// Data asset describing one fighter state: the key under which the state table finds it,
// and the current states from which entering it is refused.
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"
#include "game/fighters/CharacterStates.h"

class StateProperty {
public:
    CharacterStates state = CharacterStates::Idle;
    std::vector<CharacterStates> nemesisStates;
    float movementSpeed = 0;     // carried by the asset; no behaviour reads it
    float movementFactor = 0;    // carried by the asset; no behaviour reads it
    bool canJump = false;        // carried by the asset; no behaviour reads it
    bool canDecode = false;      // carried by the asset; no behaviour reads it
    std::string stateParameter;  // animator bool that mirrors the state; empty for none

    bool IsNemesis(CharacterStates current) const;

    // Reads one entry of the state table. Throws engine::asset::AssetError naming the field.
    static StateProperty Read(const engine::asset::Node& entry);
};
