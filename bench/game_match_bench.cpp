// Whole matches of the real game, played as a headless autoplay run plays them: the main
// scene, the level set-up of the busiest level (the most bots, then the most traps, in a
// fixed arena), the bots with their brains, the player's fighter driven by the autopilot,
// from the count-down to the leaderboard. Null renderer, no sound device, one thread.
//
// BM_WholeMatch/fighters:N plays the level with its bot count overridden to N - 1. Each
// iteration is one match with its own seed (1, 2, 3, ... in order), so a run of a given
// iteration count always plays the same matches. A match ends when the player's fighter is out,
// so its length, and how many fighters are still about, differ much from seed to seed: sixteen
// matches keep a change that alters match results from reading as a change of speed.
//   game_x_realtime   game seconds per wall second, count-down to leaderboard
//   game_x_cpu        game seconds per second of this thread's processor time: the same figure
//                     without the waits of a shared machine (quote it when the two differ)
//   ms_per_game_s     wall milliseconds per game second (should grow no faster than N)
//   load_ms           building the main scene and the level, per match
//   with_load_x       game seconds per wall second including the load
//   cpu_ms_per_fighter_s  processor milliseconds per second of one fighter in the match (the
//                     fighters still in it, summed over the match): a figure that does not move
//                     when a change alters how long matches last or how soon fighters go
//   fighter_s         fighter-seconds of all the matches (with a count of instructions for the
//                     whole run, e.g. from perf stat, a per-fighter-second figure that the load
//                     of a shared machine does not move)
//   game_s            game seconds per match
//   unfinished        matches still going after 10 game minutes (a fault of the game, left out
//                     of the figures above: their stalemate would flatter them)
// The figures above are over whole matches, whose length, and how many of their fighters are
// still in play, differ from size to size: a ratio of two sizes' whole-match figures also
// measures how soon fighters go. The same stretch of every match, the first six seconds of
// the fight (from the bots' first decisions, two seconds after "Fight!"; all or nearly all
// fighters still in), compares the sizes like for like:
//   fight_cpu_ms_per_game_s  processor ms per game second over that stretch: the figure whose
//                     ratio between sizes says how the cost grows with the number of fighters
//   fight_fighters    fighters in play over that stretch, on average
//   fight_cpu_ms_per_fighter_s  the same processor time per fighter-second of that stretch
//   fight_s           game seconds of that stretch per match (less than 6 when a match ends
//                     within it)
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>

#include "content/Content.h"
#include "content/arenas/ArenaLayout.h"
#include "content/fighters/AnimalBody.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/BotNames.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/StateHandler.h"
#include "game/interface/autoplay/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/LevelData.h"
#include "game/match/LevelSpawner.h"
#include "game/match/MatchReport.h"
#include "game/shared/PreferenceManager.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The gameplay level with the most bots, then the most traps (ground punchers count per
// glove), among those with a fixed arena.
int BusiestLevel() {
    const auto& levels = content::Levels().gameplay;
    int best = 0, bestBots = -1, bestTraps = -1;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& e = levels[i];
        const int env = static_cast<int>(e.data->environmentNumber);
        if (env < 0 || static_cast<size_t>(env) >= content::ArenaLayouts().size()) continue;
        int traps = 0;
        for (const auto& t : e.traps)
            traps += t.kind == content::TrapKind::GroundPunchers ? static_cast<int>(t.points.size()) : 1;
        if (e.data->numberOfBots > bestBots || (e.data->numberOfBots == bestBots && traps > bestTraps)) {
            best = static_cast<int>(i);
            bestBots = e.data->numberOfBots;
            bestTraps = traps;
        }
    }
    return best;
}

// What a launch of the game does once: templates, scenes and the shared data assets.
void PrepareGame() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::SetQuiet(true);
    engine::Transcript::SetEnabled(false);
    content::RegisterAll();
    StateHandler::Default();
    AnimalAiBotBrain::Default();
    BotNames::Default();
    InteractableTags::KnownTags();
    content::LoadFighterAnimations();
}

struct MatchFigures {
    double load = 0, play = 0, playCpu = 0, gameSeconds = 0, fighterSeconds = 0;
    double fightCpu = 0, fightSeconds = 0, fightFighterSeconds = 0;
    int bodies = 0;
    bool finished = false;
};

// One match from a fresh profile that has done the tutorial, as on every arrival in the main
// scene but the first of a launch (the menu is skipped).
MatchFigures PlayMatch(int fighters, uint64_t seed) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr double kLongestMatch = 600;  // game seconds; a match past this never ends
    engine::Prefs::SetInstance(engine::Prefs::InMemory());
    engine::Prefs::Instance().SetInt(PreferenceManager::mainMenuEnabler, 1);
    engine::Prefs::Instance().SetInt(PreferenceManager::Tutoriallevel, PreferenceManager::totalNoOfTutorial);
    engine::Random::InitState(seed);
    const int level = BusiestLevel();

    MatchFigures f;
    auto world = std::make_unique<engine::World>();
    GameOptions options;
    options.seed = seed;
    options.autoplay = true;
    options.level = level;
    const Game game(*world, std::move(options));
    const auto finished = [&game] { return game.finishedMatches() > 0; };
    const auto t0 = Clock::now();
    world->LoadSceneNow("MainScene");
    // The level as authored, but with the asked number of bots.
    if (auto* spawner = world->FindObjectOfType<LevelSpawner>(true)) {
        auto data = std::make_shared<LevelData>(*spawner->gameplayLevel[static_cast<size_t>(level)]);
        data->numberOfBots = fighters - 1;
        spawner->gameplayLevel[static_cast<size_t>(level)] = data;
    }
    world->Frame(kFrame);  // the level set-up runs before this first frame
    const auto t1 = Clock::now();
    const double cpu1 = ThreadCpuSeconds();
    const double start = world->time();
    // The processor clock is read only where the fight's stretch begins and ends.
    constexpr double kFightStretch = 6;
    bool inFight = false, fightDone = false;
    double fightCpu0 = 0, fightTime0 = 0;
    const auto endFight = [&] {
        f.fightCpu = ThreadCpuSeconds() - fightCpu0;
        f.fightSeconds = world->time() - fightTime0;
        inFight = false;
        fightDone = true;
    };
    while (!finished() && world->time() - start < kLongestMatch) {
        world->Frame(kFrame);
        f.bodies = std::max(f.bodies, engine::PhysicsWorld::Of(*world).bodyCount());
        const GameManager* gm = GameManager::instance.get();
        const double inPlay = gm ? static_cast<double>(gm->inSessionPlayersList.size()) : 0;
        f.fighterSeconds += inPlay * kFrame;
        if (inFight) {
            f.fightFighterSeconds += inPlay * kFrame;
            if (world->time() - fightTime0 >= kFightStretch - 1e-6) endFight();
        } else if (!fightDone && gm && world->time() >= gm->TotalCountDownDelay() + 2) {
            inFight = true;
            fightCpu0 = ThreadCpuSeconds();
            fightTime0 = world->time();
        }
    }
    if (inFight) endFight();
    const auto t2 = Clock::now();
    f.playCpu = ThreadCpuSeconds() - cpu1;
    f.gameSeconds = world->time() - start;
    f.load = Seconds(t1 - t0);
    f.play = Seconds(t2 - t1);
    f.finished = finished();
    world.reset();
    engine::Prefs::SetInstance(nullptr);
    return f;
}

void BM_WholeMatch(benchmark::State& state) {
    PrepareGame();
    const int fighters = static_cast<int>(state.range(0));
    double load = 0, play = 0, playCpu = 0, game = 0, fighterSeconds = 0;
    double fightCpu = 0, fightSeconds = 0, fightFighterSeconds = 0;
    int bodies = 0, unfinished = 0;
    uint64_t seed = 0;
    for (auto _ : state) {
        const MatchFigures f = PlayMatch(fighters, ++seed);
        if (!f.finished) {
            ++unfinished;
            continue;
        }
        load += f.load;
        play += f.play;
        playCpu += f.playCpu;
        game += f.gameSeconds;
        fighterSeconds += f.fighterSeconds;
        fightCpu += f.fightCpu;
        fightSeconds += f.fightSeconds;
        fightFighterSeconds += f.fightFighterSeconds;
        bodies = std::max(bodies, f.bodies);
        if (getenv("WOB_BENCH_VERBOSE"))
            fprintf(stderr, "seed %d game %.1f finished %d\n", (int)seed, f.gameSeconds, f.finished);
    }
    const double matches = static_cast<double>(state.iterations()) - unfinished;
    state.SetLabel(content::Levels().gameplay[static_cast<size_t>(BusiestLevel())].data->name);
    state.counters["game_x_realtime"] = game / play;
    state.counters["game_x_cpu"] = game / playCpu;
    state.counters["ms_per_game_s"] = play / game * 1000;
    state.counters["cpu_ms_per_game_s"] = playCpu / game * 1000;
    state.counters["cpu_ms_per_fighter_s"] = fighterSeconds > 0 ? playCpu / fighterSeconds * 1000 : 0;
    state.counters["fight_cpu_ms_per_game_s"] = fightSeconds > 0 ? fightCpu / fightSeconds * 1000 : 0;
    state.counters["fight_fighters"] = fightSeconds > 0 ? fightFighterSeconds / fightSeconds : 0;
    state.counters["fight_cpu_ms_per_fighter_s"] =
        fightFighterSeconds > 0 ? fightCpu / fightFighterSeconds * 1000 : 0;
    state.counters["fight_s"] = fightSeconds / matches;
    state.counters["load_ms"] = load / matches * 1000;
    state.counters["with_load_x"] = game / (play + load);
    state.counters["game_s"] = game / matches;
    state.counters["fighter_s"] = fighterSeconds;
    state.counters["bodies"] = bodies;
    state.counters["unfinished"] = unfinished;
}
BENCHMARK(BM_WholeMatch)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("fighters")
    ->Iterations(16)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
