#pragma once
#include <cstdint>
#include <string>

// One row of the end-of-match table: written by the match driver, shown by the leaderboard.
struct LeaderBoardData {
    int32_t Rank = 0;  // 1 = winner
    std::string playerName;
};
