/*
 * Converts bot states to and from their names through one table indexed by the enum's value.
 */
#include "game/fighters/CharacterStates.h"

#include <array>

namespace {
// The order must match the enumerators 0 to 11: KnockDown is 5, so its name stands sixth.
constexpr std::array<const char*, 12> kNames = {
    "Idle",     "Searching",  "EnemySpotted",     "Attack",
    "Grabbing", "KnockDown",  "RunAwayFromEnemy", "Chase",
    "GotHit",   "Eliminated", "GrabbedByOthers",  "MoveTowardsPointToThrow"};
}

std::string ToString(CharacterStates s) {
    const auto i = static_cast<int32_t>(s);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : "";
}

std::optional<CharacterStates> CharacterStatesFromString(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<CharacterStates>(i);
    return std::nullopt;
}
