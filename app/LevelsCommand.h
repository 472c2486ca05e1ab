#pragma once
// `wobbleton levels [--json]`: the gameplay levels in play order, then the tutorial levels.
#include <optional>

int RunLevelsCommand(bool json);
// Checks a `--level N` choice (1-based gameplay level) against the level list: false with a
// message on stderr when it is out of range (the run gives a good one to the game's options).
bool CheckLevelChoice(std::optional<int> level);
