#pragma once
// What a run of the game does around its frames, the same in a window and headless: the
// transcript and the JSON lines of finished matches, whole-game autoplay and the end of the
// run after its matches or seconds, an input script fed at the frame boundaries, and the
// check that stops a run whose match never ends.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/Game.h"

namespace engine {
class World;
namespace input {
class InputScript;
}
}  // namespace engine

struct RunOptions {
    std::optional<double> seconds;
    // Whole-game autoplay (menus, tutorial, matches, leaderboards), taking the doubled reward too.
    bool autoplay = false;
    bool autoplayDouble = false;
    // Who plays the fighter under autoplay: the plain autopilot or a person of some skill.
    AutoplaySkill autoplaySkill = AutoplaySkill::Bot;
    std::optional<int> matches;
    // Finished matches as JSON lines on stdout; the transcript then goes to stderr.
    bool json = false;
    unsigned long long seed = 0;
    // The gameplay level (from 1) the first match plays, already checked against the levels.
    std::optional<int> level;
    // Where the wall time went (per system, slowest frames), printed at exit.
    bool profile = false;
    // Timed device events pushed into SDL's event queue (--input-script).
    std::shared_ptr<engine::input::InputScript> script;
};

class GameRun {
public:
    // Prints the transcript on stdout (stderr with --json) when `transcript`.
    GameRun(engine::World& world, const RunOptions& options, bool transcript);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Before each frame: false once the run is over (stopped, its matches or seconds done).
    // Otherwise feeds the script's events that are due to window `windowId` (0: headless).
    bool BeforeFrame(const std::atomic<bool>& stop, uint32_t windowId);
    // The game's frame of `realSeconds`.
    void Frame(float realSeconds);
    // After each frame: false when the run must stop on a fault (said once).
    bool AfterFrame();
    // The run's exit code: 130 when stopped by a signal, 1 after a fault, else 0.
    int ExitCode() const;
    // The --profile report, where the run's text goes.
    void PrintProfile() const;
    const Game& game() const { return game_; }

private:
    engine::World& world_;
    const RunOptions& options_;
    bool finished_ = false;
    Game game_;
    bool interrupted_ = false;
    int status_ = 0;
    // WOBBLETON_TRACE_PLAYER=1: the player's fighter's place every quarter second of game time,
    // a "player" line of the transcript (tests follow a path with it). Unset, the transcript is
    // as it always was.
    bool tracePlayer_ = false;
    long lastTracedQuarter_ = -1;
    void TracePlayer();
};
