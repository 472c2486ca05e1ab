#pragma once
// `wobbleton levels [--json]`: the gameplay levels in play order, then the tutorial levels.
#include <optional>

int RunLevelsCommand(bool json);
// Checks a `--level N` choice (1-based gameplay level) against the level list: false with a
// message on stderr when it is out of range; true after making it the next match's level.
bool ChooseLevelForNextMatch(std::optional<int> level);
