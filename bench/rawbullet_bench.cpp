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
// Per step, in microseconds:
//   raw_us           Bullet's step of the raw world
//   bullet_us        Bullet's step inside our physics layer, same steps
//   whole_us         our whole fixed step: every FixedUpdate, our physics step, fixed routines
//   whole_over_raw   whole_us / raw_us (target: at most 1.25)
//   the rest of whole_us: sync_us, drives_us, writeback_us, reports_us (our physics layer
//   around Bullet's step) and fixedupdates_us (the game's own FixedUpdates and routines).
// fighters, bodies, joints and objects (Bullet's, statics and triggers included) are means
// over the recorded seconds; objects_put_in counts objects that came or were put in again with
// other settings (a limb switched between kinematic and jointed) over the whole recording.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/raw/RawBulletWorld.h"
#include "content/Content.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/PreferenceManager.h"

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
// seconds are in. Each match's first recorded step copies its world.
RecordedMatch Record() {
    Log::SetQuiet(true);
    Prefs::SetInstance(Prefs::InMemory());
    content::RegisterAll();
    Autopilot::autoplay = true;
    const int level = BusiestLevel();
    RecordedMatch m;
    m.level = content::Levels().gameplay[static_cast<size_t>(level)].data->name;
    double recorded = 0;
    for (uint64_t seed = 16; recorded < kRecorded - 1e-9 && seed < 16 + 40; ++seed) {
        Random::InitState(seed);
        Prefs::Instance().SetInt("TutorialLevel", 1);
        Prefs::Instance().SetInt("mainMenuEnabler", 1);  // straight into the match, as after the first one
        PreferenceManager::chosenGameplayLevel = level;
        auto world = std::make_unique<World>();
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
            world->Advance(1);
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

void BM_WholeFixedStepOverRawBullet(benchmark::State& state) {
    static const RecordedMatch m = Record();
    rawbullet::ReplayCost raw;
    double rawStep = 0, rawInputs = 0;
    long rawSteps = 0;
    for (auto _ : state) {
        raw = rawbullet::Replay(m.recording);
        rawStep += raw.step;
        rawInputs += raw.inputs;
        rawSteps += raw.steps;
    }
    const PhysicsWorld::StepCost& c = m.physics;
    const double n = static_cast<double>(c.steps ? c.steps : 1);
    const double us = 1e6;
    const double rawUs = rawStep / static_cast<double>(rawSteps ? rawSteps : 1) * us;
    const double wholeUs = (m.fixed.seconds - c.recording) / n * us;
    state.SetLabel(m.level);
    state.counters["raw_us"] = rawUs;
    state.counters["raw_inputs_us"] = rawInputs / static_cast<double>(rawSteps ? rawSteps : 1) * us;
    state.counters["bullet_us"] = c.bullet / n * us;
    state.counters["physics_step_us"] = c.total() / n * us;
    state.counters["whole_us"] = wholeUs;
    state.counters["whole_over_raw"] = wholeUs / rawUs;
    state.counters["bullet_over_raw"] = c.bullet / n * us / rawUs;
    state.counters["sync_us"] = c.sync / n * us;
    state.counters["drives_us"] = c.drives / n * us;
    state.counters["writeback_us"] = c.writeBack / n * us;
    state.counters["reports_us"] = c.reports / n * us;
    state.counters["fixedupdates_us"] = wholeUs - c.total() / n * us;
    state.counters["steps"] = static_cast<double>(c.steps);
    state.counters["fixed_steps"] = static_cast<double>(m.fixed.steps);
    long putIn = 0;
    for (const auto& step : m.recording.steps) putIn += static_cast<long>(step.addedObjects.size());
    state.counters["objects_put_in"] = static_cast<double>(putIn);  // came, or again with new settings
    state.counters["first_step_drift_mm"] = raw.firstStepDrift * 1000;
    state.counters["matches"] = m.matches;
    state.counters["fighters"] = m.fighters;
    state.counters["bodies"] = m.bodies;
    state.counters["joints"] = m.joints;
    state.counters["objects"] = m.objects;
}
BENCHMARK(BM_WholeFixedStepOverRawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
