// Our whole fixed step against Bullet alone, on the same world with the same inputs.
//
// Seeded gameplay matches on the busiest level (the one with the most traps, as in
// match_bench): the player's fighter on the autopilot (it takes no knock-outs) and the level's
// seven bots. From the end of the count-down on, the physics layer records every step: a plain
// copy of the world it hands Bullet (again whenever bodies, colliders or joints came, went or
// were rebuilt) and, in between, what the game set before each step (velocities, drives,
// kinematic and teleported poses, forces, joint settings). A match whose autopilot falls into
// the lava ends there and the next seed carries on. Each benchmark iteration builds those
// worlds with Bullet alone and replays the inputs, step for step.
//
// The raw world is built twice: as stock Bullet comes (its dispatcher, a filter of layers,
// owners and statics only), and like for like, with the two shortcuts our layer takes (the
// cheap trigger test and the stricter pair filter, RawOptions). Like for like it keeps the
// pairs our world keeps (pairs_like against pairs_ours, per step; pairs_stock for stock Bullet).
//
// Per step, in microseconds of this thread's CPU time (wall time on a loaded machine also counts
// the time others had the core):
//   raw_us           Bullet's step of the stock raw world
//   raw_like_us      Bullet's step of the like-for-like raw world
//   bullet_us        Bullet's step inside our physics layer, same steps
//   whole_us         our whole fixed step: every FixedUpdate, our physics step, fixed routines
//   whole_over_raw   whole_us / raw_us, against stock Bullet
//   whole_over_like  whole_us / raw_like_us: what our layer and the game's fixed updates add
//                    over a game that called Bullet itself with the same shortcuts (target:
//                    at most 1.15)
//   raw_like_ingame_us  the like-for-like raw world stepped inside the game's loop, right after
//                    each of our steps, so that between its steps the game's frames (and ours)
//                    push its data out of the caches as they push out ours; replayed alone, its
//                    working set stays in the core's 1 MB L2 from step to step
//   bullet_ingame_us, bullet_over_like_ingame  Bullet's step inside our layer in that same run,
//                    and over the raw one: the fair measure of Bullet's own step in our layer
//   whole_over_like_ingame  our whole fixed step in that run over the raw one: what our layer
//                    and the game's fixed updates add, each side with the game's caches
//   the rest of whole_us: sync_us, drives_us, writeback_us, reports_us (our physics layer
//   around Bullet's step) and fixedupdates_us (the game's own FixedUpdates and routines).
// fighters, bodies, joints and objects (Bullet's, statics and triggers included) are means
// over the recorded seconds; objects_put_in counts objects that came or were put in again with
// other settings (a limb switched between kinematic and jointed) over the whole recording.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/raw/RawBulletWorld.h"
#include "content/Content.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/CostClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/autoplay/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/shared/PreferenceManager.h"

namespace {
using namespace engine;

constexpr double kUnderWay = 14;  // 11 s of count-down, then the first clashes
constexpr double kRecorded = 30;  // game seconds recorded: 1500 steps

// Index in the gameplay levels of the one with the most traps (ground punchers count per glove).
int BusiestLevel() {
    const auto& levels = content::Levels().gameplay;
    int best = 0, bestCount = -1;
    for (size_t i = 0; i < levels.size(); ++i) {
        int n = 0;
        for (const auto& t : levels[i].traps)
            n += t.kind == content::TrapKind::GroundPunchers ? static_cast<int>(t.points.size()) : 1;
        if (n > bestCount) {
            bestCount = n;
            best = static_cast<int>(i);
        }
    }
    return best;
}

struct RecordedMatch {
    physics_export::PhysicsRecording recording;
    PhysicsWorld::StepCost physics;
    World::FixedStepCost fixed;
    int matches = 0;
    // Sampled every game second of the recording.
    double fighters = 0, bodies = 0, joints = 0, objects = 0;
    int samples = 0;
    std::string level;
};

int FightersInPlay() {
    int n = 0;
    if (GameManager::instance)
        for (auto& c : GameManager::instance->inSessionPlayersList) n += c ? 1 : 0;
    return n;
}

bool PlayerInPlay() {
    if (!GameManager::instance || !GameManager::instance->playerController) return false;
    const PlayerController& p = *GameManager::instance->playerController;
    return !p.isDead && !p.isEliminated;
}

// Seeded matches one after the other, each recorded from kUnderWay on for as long as the
// autopilot's fighter is in play (its fall into the lava ends the match), until kRecorded
// seconds are in. Each match's first recorded step copies its world. With `alongside`, a raw
// world is stepped inside the game's loop right after each of our steps.
RecordedMatch Record(rawbullet::Replayer* alongside = nullptr) {
    Log::SetQuiet(true);
    Prefs::SetInstance(Prefs::InMemory());
    content::RegisterAll();
    const int level = BusiestLevel();
    RecordedMatch m;
    m.level = content::Levels().gameplay[static_cast<size_t>(level)].data->name;
    double recorded = 0;
    size_t fed = 0;  // recorded steps the raw world alongside has taken
    for (uint64_t seed = 16; recorded < kRecorded - 1e-9 && seed < 16 + 40; ++seed) {
        Random::InitState(seed);
        Prefs::Instance().SetInt("TutorialLevel", 1);
        Prefs::Instance().SetInt("mainMenuEnabler", 1);  // straight into the match, as after the first one
        auto world = std::make_unique<World>();
        GameOptions options;
        options.autoplay = true;
        options.level = level;
        const Game game(*world, std::move(options));
        world->LoadSceneNow("MainScene");
        // The autopilot's fighter takes no knock-outs, so the brawl goes on; the bots fight
        // and fall as ever.
        if (GameManager::instance && GameManager::instance->playerController)
            if (HealthSystem* health = GameManager::instance->playerController->healthSystem.get())
                health->maxHealth = health->currentHealth = 1e9f;
        world->Advance(kUnderWay);
        if (!PlayerInPlay()) continue;
        auto& physics = PhysicsWorld::Of(*world);
        physics.ResetStepCost();
        world->ResetFixedStepCost();
        physics.Record(&m.recording);
        ++m.matches;
        while (recorded < kRecorded - 1e-9 && PlayerInPlay()) {
            // World::Advance(1), a frame at a time.
            const double end = world->unscaledTime() + 1 - 1e-9;
            while (world->unscaledTime() < end) {
                world->Frame(1.0f / 60.0f);
                if (alongside)
                    for (; fed < m.recording.steps.size(); ++fed) alongside->Step(m.recording.steps[fed]);
            }
            recorded += 1;
            m.fighters += FightersInPlay();
            m.bodies += physics.bodyCount();
            m.joints += physics.jointCount();
            if (!m.recording.steps.empty())
                m.objects += static_cast<double>(m.recording.steps.back().positionsAfter.size());
            ++m.samples;
        }
        physics.Record(nullptr);
        const PhysicsWorld::StepCost& c = physics.stepCost();
        m.physics.steps += c.steps;
        m.physics.sync += c.sync;
        m.physics.drives += c.drives;
        m.physics.bullet += c.bullet;
        m.physics.writeBack += c.writeBack;
        m.physics.reports += c.reports;
        m.physics.recording += c.recording;
        m.fixed.steps += world->fixedStepCost().steps;
        m.fixed.seconds += world->fixedStepCost().seconds;
        world.reset();
    }
    const double n = m.samples ? m.samples : 1;
    m.fighters /= n;
    m.bodies /= n;
    m.joints /= n;
    m.objects /= n;
    return m;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration plays the same seeded matches again (the simulation repeats itself exactly)
// and replays them right after, so both sides of a ratio are measured under the same load on
// the machine; the counters are the medians over the iterations.
void BM_WholeFixedStepOverRawBullet(benchmark::State& state) {
    // CPU time of this thread: on a shared machine wall time also counts others' turns on the core.
    cost_clock::threadCpuTime = true;
    const double us = 1e6;
    std::map<std::string, std::vector<double>> samples;
    RecordedMatch m;
    rawbullet::ReplayCost raw, like;
    const auto perStepOf = [&](double seconds, const rawbullet::ReplayCost& r) {
        return seconds / static_cast<double>(r.steps ? r.steps : 1) * us;
    };
    for (auto _ : state) {
        // One run of each side per iteration and the medians over the iterations, the same for
        // both sides (the raw worlds used to get the faster of two replays).
        m = Record();
        raw = rawbullet::Replay(m.recording);
        like = rawbullet::Replay(m.recording, rawbullet::RawOptions::LikeOurs());
        // Again, with the like-for-like raw world stepped between the game's frames as ours is.
        rawbullet::Replayer alongside(rawbullet::RawOptions::LikeOurs());
        const RecordedMatch inGame = Record(&alongside);
        const double inGameSteps = static_cast<double>(inGame.physics.steps ? inGame.physics.steps : 1);
        const double likeInGameUs = perStepOf(alongside.cost().step, alongside.cost());
        samples["raw_like_ingame_us"].push_back(likeInGameUs);
        samples["bullet_ingame_us"].push_back(inGame.physics.bullet / inGameSteps * us);
        samples["bullet_over_like_ingame"].push_back(inGame.physics.bullet / inGameSteps * us / likeInGameUs);
        const double wholeInGameUs = (inGame.fixed.seconds - inGame.physics.recording) / inGameSteps * us;
        samples["whole_over_like_ingame"].push_back(wholeInGameUs / likeInGameUs);
        const PhysicsWorld::StepCost& c = m.physics;
        const double n = static_cast<double>(c.steps ? c.steps : 1);
        const double rawUs = perStepOf(raw.step, raw), likeUs = perStepOf(like.step, like);
        const double wholeUs = (m.fixed.seconds - c.recording) / n * us;
        auto& add = samples;
        add["raw_us"].push_back(rawUs);
        add["raw_like_us"].push_back(likeUs);
        add["raw_inputs_us"].push_back(perStepOf(raw.inputs, raw));
        add["bullet_us"].push_back(c.bullet / n * us);
        add["physics_step_us"].push_back(c.total() / n * us);
        add["whole_us"].push_back(wholeUs);
        add["whole_over_raw"].push_back(wholeUs / rawUs);
        add["whole_over_like"].push_back(wholeUs / likeUs);
        add["bullet_over_raw"].push_back(c.bullet / n * us / rawUs);
        add["bullet_over_like"].push_back(c.bullet / n * us / likeUs);
        add["sync_us"].push_back(c.sync / n * us);
        add["drives_us"].push_back(c.drives / n * us);
        add["writeback_us"].push_back(c.writeBack / n * us);
        add["reports_us"].push_back(c.reports / n * us);
        add["fixedupdates_us"].push_back(wholeUs - c.total() / n * us);
    }
    for (auto& [name, v] : samples) state.counters[name] = Median(v);
    state.SetLabel(m.level);
    state.counters["steps"] = static_cast<double>(m.physics.steps);
    state.counters["fixed_steps"] = static_cast<double>(m.fixed.steps);
    long putIn = 0;
    for (const auto& step : m.recording.steps) putIn += static_cast<long>(step.addedObjects.size());
    state.counters["objects_put_in"] = static_cast<double>(putIn);  // came, or again with new settings
    state.counters["first_step_drift_mm"] = raw.firstStepDrift * 1000;
    const double steps = static_cast<double>(like.steps ? like.steps : 1);
    state.counters["pairs_ours"] = static_cast<double>(like.recordedPairs) / steps;
    state.counters["pairs_like"] = static_cast<double>(like.pairs) / steps;
    state.counters["pairs_stock"] = static_cast<double>(raw.pairs) / steps;
    state.counters["matches"] = m.matches;
    state.counters["fighters"] = m.fighters;
    state.counters["bodies"] = m.bodies;
    state.counters["joints"] = m.joints;
    state.counters["objects"] = m.objects;
}
BENCHMARK(BM_WholeFixedStepOverRawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
