#pragma once
// One level of the game: which environment it is played in, how many bots, and its tuning.
// A data asset, shared read-only; the trap set is a template found from the level's index.
#include <cstddef>
#include <string>

enum class LevelType { Gameplay = 0, Tutorial = 1 };

enum class EnvironmentNo { One = 0, Two = 1, Three = 2, Four = 3, Five = 4, Random = -1 };

struct LevelData {
    static constexpr size_t kMaxNameLength = 32;
    std::string name;  // shown in listings only; 1 to kMaxNameLength characters
    LevelType levelType = LevelType::Gameplay;
    EnvironmentNo environmentNumber = EnvironmentNo::One;
    int numberOfBots = 0;
    bool genericTrapsEnable = true;
    float lineOfSightScaleMultiplyer = 1;
    int lineOfSightOnBots = 0;
    int damageAmount = 0;
    // How many bots may go for the player at once; the others look for someone else (0: no limit).
    int botsOnPlayer = 0;
};
