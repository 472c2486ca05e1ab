#pragma once
// The states a bot fighter can be in. Only bots keep one; the player's fighter uses flags.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class CharacterStates : int32_t {
    Idle = 0,
    Searching = 1,
    EnemySpotted = 2,
    Attack = 3,
    Grabbing = 4,
    KnockDown = 5,
    RunAwayFromEnemy = 6,
    Chase = 7,
    GotHit = 8,
    Eliminated = 9,
    GrabbedByOthers = 10,
    MoveTowardsPointToThrow = 11,
};

// "KnockDown" for CharacterStates::KnockDown; "" for a value outside the enumeration.
std::string ToString(CharacterStates s);
// The state named exactly `name`, if there is one.
std::optional<CharacterStates> CharacterStatesFromString(std::string_view name);
