#pragma once
// Which character the player plays: the one chosen on the selection screen. The select
// button stores "selectedCharacter" once its count-down is done; a model tapped without that
// leaves only "Character", which chooses nothing. A stored value that names no character counts as the
// default character (said once per launch) and stays stored until the player chooses again.
#include <optional>
#include <string>
#include <string_view>

#include "game/fighters/PlayerType.h"

class CharacterChoice {
public:
    static constexpr int count = 3;
    static constexpr CharacterType defaultCharacter = CharacterType::Dino;

    // The stored choice, or none while the player has not chosen.
    static std::optional<CharacterType> Stored();
    static const char* Name(CharacterType c);
    // The character a template path or object name stands for ("Players/Panda" -> Panda).
    static std::optional<CharacterType> FromName(std::string_view name);
    // Forgets which warnings were given (a new launch, in tests).
    static void ResetWarnings();
};
