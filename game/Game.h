#pragma once
// The one entry the app uses to run the game: a session made from options on a world, a frame
// call, and a callback per finished match (GameOptions::onMatchFinished). Everything the
// session sets lives in that world and goes with it; the app sets no static of the game's.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/match/MatchReport.h"
#include "game/shared/GameOptions.h"

namespace engine {
class World;
}

class Game {
public:
    // Reads the game's shared data assets (state table, bot brains and names, tag lists), so that
    // a bad file stops the program before anything runs; throws with the file's message.
    static void LoadSharedAssets();
    // The keys of the preference store that the game reads and writes.
    static const std::vector<std::string>& PreferenceKeys();

    // The session's options go into `world` (before its first scene loads); whole-game autoplay
    // starts its player there.
    Game(engine::World& world, GameOptions options);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame of `realSeconds`. False once the match in progress has gone on past
    // MatchReport::matchTimeLimit of game time (said once): the zone ends every match long
    // before, so that one is stuck and the run must stop.
    bool Frame(float realSeconds);
    // Matches finished in this session, the tutorial included.
    int finishedMatches() const;
    // Where the player's fighter stands, while a match has one.
    std::optional<engine::Vector3> PlayerPosition() const;
    // Fighters still in the match in progress (0 without one).
    int FightersInMatch() const;

private:
    engine::World& world_;
};
