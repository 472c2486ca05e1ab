#include "app/HeadlessRun.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/MatchJson.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/RealTimePacer.h"
#include "game/interface/FrontEndAutoplay.h"
#include "game/match/MatchReport.h"

namespace {

// Whole-game autoplay: the player that presses what is on screen, and the end of the run
// once the asked number of matches has ended.
void StartAutoplay(engine::World& world, const HeadlessOptions& options, bool& finished) {
    auto* player = world.CreateGameObject("FrontEndAutoplay")->AddComponent<FrontEndAutoplay>();
    player->takeDoubledReward = options.autoplayDouble;
    player->beforeLeavingMatch = [&options, &finished](const MatchRecord& record) {
        if (options.json) std::cout << MatchJsonLine(record) << std::endl;
        if (options.matches && record.match >= *options.matches) {
            finished = true;
            return false;
        }
        return true;
    };
}

// A run without autoplay waits where a player who presses nothing would, and says so once.
class WaitNotice {
public:
    void Check(engine::World& world) {
        if (!consent_ && world.Find("AcceptButton")) {
            consent_ = true;
            engine::Log::Info("waiting at the consent pop-up: nobody is there to press Accept");
        } else if (!menu_ && world.Find("PlayButton")) {
            menu_ = true;
            engine::Log::Info("waiting in the main menu: nobody is there to press Play");
        }
    }

private:
    bool consent_ = false, menu_ = false;
};

}  // namespace

int RunHeadless(const HeadlessOptions& options, const std::atomic<bool>& stop) {
    // With --json the standard output carries only the match lines.
    engine::Transcript::SetEnabled(!options.json);
    if (options.json)
        engine::Transcript::SetSink([](std::string_view channel, std::string_view what) {
            const engine::World* w = engine::World::CurrentOrNull();
            std::fprintf(stderr, "[%8.2f] %-9.*s %.*s\n", w ? w->time() : 0.0,
                         static_cast<int>(channel.size()), channel.data(), static_cast<int>(what.size()),
                         what.data());
        });
    MatchReport::runSeed = options.seed;
    engine::World world;
    world.profile().SetEnabled(options.profile);
    bool finished = false;
    if (options.autoplay) StartAutoplay(world, options, finished);
    world.LoadSceneNow("StartUp");
    const float frame = 1.0f / 60.0f;
    const auto& seconds = options.seconds;
    const bool bounded = seconds || (options.autoplay && options.matches);
    // Game time can stand still (pause); the real-time cap keeps a bounded run finite.
    const double realCap = seconds ? *seconds * 4 + 30 : 0;
    engine::platform::RealTimePacer pacer;
    WaitNotice notice;
    int status = 0;
    while (!stop && !finished) {
        if (seconds) {
            if (world.time() >= *seconds - 1e-9 || world.unscaledTime() >= realCap) break;
        } else if (!bounded) {
            pacer.WaitFor(world.unscaledTime());
        }
        world.Frame(frame);
        if (!options.autoplay && world.frameCount() % 30 == 0) notice.Check(world);
        // The zone ends every match long before this: one still going is stuck, and a run
        // that waited on it would never end.
        if (auto lasted = MatchReport::RunningFor(world.time());
            lasted && *lasted > MatchReport::matchTimeLimit) {
            engine::Log::Error("match " + std::to_string(MatchReport::finishedCount() + 1) +
                               " has gone on for " +
                               std::to_string(static_cast<int>(MatchReport::matchTimeLimit)) +
                               " s of game time without ending: stopping the run");
            status = 1;
            break;
        }
    }
    if (options.profile) (options.json ? std::cerr : std::cout) << world.profile().Report() << std::flush;
    if (options.json) engine::Transcript::SetSink(nullptr);
    return status;
}
