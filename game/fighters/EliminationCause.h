#pragma once
// How a fighter left the match, as the match record keeps it.
#include <string>

enum class EliminationCause : int {
    None = 0,     // not out (yet)
    ThrownOut,    // thrown from a throw point by another fighter
    Zone,         // health used up outside the safe circle
    TrapLanding,  // launched by a trap and landed on the ground outside the arena
    DeathZone,    // fell into a death zone
    Shark,        // taken by the shark
    Survivor,     // still in play when the match ended
};

inline std::string ToString(EliminationCause c) {
    switch (c) {
        case EliminationCause::None:
            return "unknown";
        case EliminationCause::ThrownOut:
            return "thrown out";
        case EliminationCause::Zone:
            return "zone";
        case EliminationCause::TrapLanding:
            return "trap landing";
        case EliminationCause::DeathZone:
            return "death zone";
        case EliminationCause::Shark:
            return "shark";
        case EliminationCause::Survivor:
            return "survivor";
    }
    return "unknown";
}
