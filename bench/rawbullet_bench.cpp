// Our whole fixed step against Bullet alone, on the same world with the same inputs.
//
// A seeded gameplay match on the busiest level (the one with the most traps, as in
// match_bench): the player's fighter on the autopilot and the level's bots, eight fighters.
// After the count-down and a few seconds of brawling, the physics layer records every step of
// the next stretch: a plain copy of the world it hands Bullet (again whenever bodies, colliders
// or joints came, went or were rebuilt) and, in between, what the game set before each step
// (velocities, drives, kinematic and teleported poses, forces, joint settings). Each benchmark
// iteration builds that world with Bullet alone and replays those inputs, step for step.
//
// Per step, in microseconds:
//   raw_us           Bullet's step of the raw world
//   bullet_us        Bullet's step inside our physics layer, same steps
//   whole_us         our whole fixed step: every FixedUpdate, our physics step, fixed routines
//   whole_over_raw   whole_us / raw_us (target: at most 1.25)
//   the rest of whole_us: sync_us, drives_us, writeback_us, reports_us (our physics layer
//   around Bullet's step) and fixedupdates_us (the game's own FixedUpdates and routines).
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
#include "game/interface/Autopilot.h"
#include "game/match/GameManager.h"
#include "game/match/PreferenceManager.h"

namespace {
using namespace engine;

constexpr double kUnderWay = 16;  // 11 s of count-down, then the first clashes
constexpr double kRecorded = 20;  // game seconds recorded: 1000 steps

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
    int fighters = 0, bodies = 0, joints = 0, objects = 0;
    std::string level;
};

RecordedMatch Record() {
    Log::SetQuiet(true);
    Prefs::SetInstance(Prefs::InMemory());
    content::RegisterAll();
    Autopilot::autoplay = true;
    Random::InitState(16);
    Prefs::Instance().SetInt("TutorialLevel", 1);
    Prefs::Instance().SetInt("mainMenuEnabler", 1);  // straight into the match, as after the first one
    const int level = BusiestLevel();
    PreferenceManager::chosenGameplayLevel = level;

    RecordedMatch m;
    m.level = content::Levels().gameplay[static_cast<size_t>(level)].data->name;
    auto world = std::make_unique<World>();
    world->LoadSceneNow("MainScene");
    world->Advance(kUnderWay);
    auto& physics = PhysicsWorld::Of(*world);
    if (GameManager::instance)
        for (auto& c : GameManager::instance->inSessionPlayersList) m.fighters += c ? 1 : 0;
    physics.ResetStepCost();
    world->ResetFixedStepCost();
    physics.Record(&m.recording);
    world->Advance(kRecorded);
    physics.Record(nullptr);
    m.physics = physics.stepCost();
    m.fixed = world->fixedStepCost();
    m.bodies = physics.bodyCount();
    m.joints = physics.jointCount();
    if (!m.recording.steps.empty() && m.recording.steps[0].world)
        m.objects = static_cast<int>(m.recording.steps[0].world->objects.size());
    world.reset();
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
    state.counters["world_copies"] = raw.rebuilds + 1;
    state.counters["first_step_drift_mm"] = raw.firstStepDrift * 1000;
    state.counters["fighters"] = m.fighters;
    state.counters["bodies"] = m.bodies;
    state.counters["joints"] = m.joints;
    state.counters["objects"] = m.objects;
}
BENCHMARK(BM_WholeFixedStepOverRawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
