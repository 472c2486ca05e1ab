/*
 * Wraps one run of the game: the constructor sets up the session and where its text goes, and the
 * destructor switches the transcript off again. Around each frame the calls belong in the order
 * BeforeFrame, Frame, AfterFrame, and a false from the first or the last ends the run. The reason
 * for the end is kept in fields between the calls: finished_ is set by the match callback,
 * interrupted_ by the stop flag, status_ by a fault. ExitCode reads the last two.
 */
#include "app/GameRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/ExitCodes.h"
#include "app/MatchJson.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"

namespace {

// The session of the run. Whole-game autoplay: the player that presses what is on screen, and
// the end of the run once the asked number of matches has ended.
GameOptions SessionOf(const RunOptions& options, bool& finished) {
    GameOptions game;
    game.seed = options.seed;
    game.autoplay = options.autoplay;
    game.autoplaySkill = options.autoplaySkill;
    game.playFrontEnd = options.autoplay;
    game.takeDoubledReward = options.autoplayDouble;
    // The option counts levels from 1 and the game from 0, so level 1 becomes 0.
    if (options.level) game.level = *options.level - 1;
    // Holds references to both arguments, so the options and the flag must outlive the game. In
    // GameRun, finished_ has to stay declared before game_, so that it is initialized first and
    // destroyed last.
    game.onMatchFinished = [&options, &finished](const MatchRecord& record) {
        if (options.json) std::cout << MatchJsonLine(record) << std::endl;
        if (options.matches && record.match >= *options.matches) {
            finished = true;
            return false;
        }
        return true;
    };
    return game;
}

}  // namespace

GameRun::GameRun(engine::World& world, const RunOptions& options, bool transcript)
    : world_(world), options_(options), game_(world, SessionOf(options, finished_)) {
    // With --json the standard output carries only the match lines.
    engine::Transcript::SetEnabled(transcript && !options.json);
    if (options.json)
        engine::Transcript::SetSink([](std::string_view channel, std::string_view what) {
            const engine::World* w = engine::World::CurrentOrNull();
            std::fprintf(stderr, "[%8.2f] %-9.*s %.*s\n", w ? w->time() : 0.0,
                         static_cast<int>(channel.size()), channel.data(), static_cast<int>(what.size()),
                         what.data());
        });
    world.profile().SetEnabled(options.profile);
    const char* trace = std::getenv("WOBBLETON_TRACE_PLAYER");
    tracePlayer_ = trace && std::string(trace) == "1";
}

GameRun::~GameRun() {
    if (options_.json) engine::Transcript::SetSink(nullptr);
    engine::Transcript::SetEnabled(false);
}

bool GameRun::BeforeFrame(const std::atomic<bool>& stop, uint32_t windowId) {
    if (stop) interrupted_ = true;
    if (interrupted_ || finished_ || status_ != 0) return false;
    // The margin absorbs rounding in the clock: 9.9999999999 counts as 10, where an exact test
    // would run one more frame.
    if (options_.seconds && world_.time() >= *options_.seconds - 1e-9) return false;
    if (options_.script) {
        std::vector<engine::input::InputScript::Event> fed;
        options_.script->Feed(world_.unscaledTime(), windowId,
                              engine::Transcript::enabled() ? &fed : nullptr);
        // The second halves of "key" and "click" are part of their line.
        for (const auto& e : fed)
            if (!e.nextFrame) engine::Transcript::Say("input", e.text.substr(e.text.find(' ') + 1));
    }
    return true;
}

void GameRun::TracePlayer() {
    // Numbers the quarter seconds: 1.30 and 1.49 give 5, 1.50 gives 6. The quarter is marked
    // before the player is looked up, so one without a player is skipped, not retried.
    const long quarter = static_cast<long>(std::floor(world_.time() * 4));
    if (quarter <= lastTracedQuarter_) return;
    lastTracedQuarter_ = quarter;
    const auto player = game_.PlayerPosition();
    if (!player) return;
    const engine::Vector3 at = *player;
    char line[96];
    std::snprintf(line, sizeof line, "at %.2f %.2f %.2f", at.x, at.y, at.z);
    engine::Transcript::Say("player", line);
}

void GameRun::Frame(float realSeconds) {
    // A match that never ends (the game says so) stops the run.
    if (!game_.Frame(realSeconds)) status_ = 1;
}

bool GameRun::AfterFrame() {
    if (tracePlayer_) TracePlayer();
    return status_ == 0;
}

int GameRun::ExitCode() const {
    // A fault outranks a signal: with both, the code is 1 and not 130.
    if (status_ != 0) return status_;
    return interrupted_ ? kExitInterrupted : 0;
}

void GameRun::PrintProfile() const {
    if (options_.profile) (options_.json ? std::cerr : std::cout) << world_.profile().Report() << std::flush;
}
