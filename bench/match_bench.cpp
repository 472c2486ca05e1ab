// A match's cost in its busiest arena (the level with the most traps), with 2, 4 and 8 animal
// fighters running circles on the spawn ring, the traps and props going.
//
// BM_MatchThroughput: game seconds per wall second of whole frames (1/60 s, null renderer),
// and the cost per game second, which should grow no faster than the fighters do.
// BM_FixedStepOverBullet: our whole fixed step (the fighters' FixedUpdates and the physics
// layer's step) against Bullet's own step inside it, for the same bodies, joints, solver
// settings and inputs; the rest split into sync, drives, write-back and reports.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/Content.h"
#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/fighters/AnimalBody.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "game/fighters/PlayerController.h"

namespace {
using namespace engine;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The gameplay level with the most traps (ground punchers count per glove).
const content::LevelEntry& BusiestLevel() {
    const content::LevelEntry* best = nullptr;
    int bestCount = -1;
    for (const auto& e : content::Levels().gameplay) {
        const int env = static_cast<int>(e.data->environmentNumber);
        if (env < 0 || static_cast<size_t>(env) >= content::ArenaLayouts().size()) continue;
        int n = 0;
        for (const auto& t : e.traps)
            n += t.kind == content::TrapKind::GroundPunchers ? static_cast<int>(t.points.size()) : 1;
        if (n > bestCount) {
            bestCount = n;
            best = &e;
        }
    }
    return *best;
}

struct Match {
    std::unique_ptr<World> world;
    std::vector<PlayerController*> fighters;
    double t = 0;

    explicit Match(int count) {
        static bool registered = false;
        if (!registered) {
            content::RegisterAll();
            Log::SetQuiet(true);
            registered = true;
        }
        Random::InitState(7);
        world = std::make_unique<World>();
        const content::LevelEntry& level = BusiestLevel();
        const int environment = static_cast<int>(level.data->environmentNumber);
        {
            World::ConstructionScope scope(*world);
            EnvironmentManager::EnvironmentSet set;
            content::BuildEnvironment(*world, content::ArenaLayouts()[static_cast<size_t>(environment)],
                                      environment, set);
            set.genericTraps->SetActive(level.data->genericTrapsEnable);
            set.smallProps->SetActive(true);
            world->Instantiate(level.trapSetPath);
            GameObject* cam = world->CreateGameObject("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform().SetPosition({0, 21, -27});
            cam->transform().LookAt({0, -1.5f, 1.5f});
            cam->AddComponent<render::Camera>();
            GameObject* sun = world->CreateGameObject("Sun");
            sun->transform().SetRotation(math::Euler(52, -35, 0));
            sun->AddComponent<render::Light>();
        }
        const char* animals[] = {content::kDinoPlayerPath, content::kPandaPlayerPath,
                                 content::kPenguinPlayerPath};
        for (int i = 0; i < count; ++i) {
            const float a = glm::radians(360.0f / static_cast<float>(count) * static_cast<float>(i) + 22.5f);
            GameObject* f = world->Instantiate(animals[i % 3], {6 * std::sin(a), 0.8f, 6 * std::cos(a)},
                                               math::Identity());
            fighters.push_back(f->GetComponent<PlayerController>());
        }
        world->Advance(3.0, 1.0f / 60.0f);  // bodies built and resting, traps under way
    }

    // The same stick for every run: each fighter runs its own slow circle.
    void Steer(float dt) {
        t += dt;
        for (size_t i = 0; i < fighters.size(); ++i) {
            if (!fighters[i]) continue;
            const float a = static_cast<float>(t) * 1.2f + static_cast<float>(i);
            fighters[i]->horizontal = std::sin(a);
            fighters[i]->vertical = std::cos(a);
        }
    }
};

void BM_MatchThroughput(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Match m(count);
    const float frame = 1.0f / 60.0f;
    double wall = 0, game = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) {  // one game second
            m.Steer(frame);
            m.world->Frame(frame);
        }
        wall += Seconds(Clock::now() - t0);
        game += 60 * frame;
    }
    state.SetLabel(BusiestLevel().data->name);
    state.counters["game_x_realtime"] = game / wall;
    state.counters["ms_per_game_s"] = wall / game * 1000;
    state.counters["bodies"] = PhysicsWorld::Of(*m.world).bodyCount();
    state.counters["joints"] = PhysicsWorld::Of(*m.world).jointCount();
}
BENCHMARK(BM_MatchThroughput)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("fighters")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_FixedStepOverBullet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Match m(count);
    auto& physics = PhysicsWorld::Of(*m.world);
    // A frame of exactly one step, and one of no step: their difference is the whole fixed step.
    double withStep = 0, withoutStep = 0;
    physics.ResetStepCost();
    for (auto _ : state) {
        m.Steer(World::fixedDeltaTime);
        auto t0 = Clock::now();
        m.world->Frame(World::fixedDeltaTime);
        withStep += Seconds(Clock::now() - t0);
        t0 = Clock::now();
        m.world->Frame(0);
        withoutStep += Seconds(Clock::now() - t0);
    }
    const PhysicsWorld::StepCost& c = physics.stepCost();
    const double n = static_cast<double>(c.steps ? c.steps : 1);
    const double whole = (withStep - withoutStep) / n;
    state.counters["whole_step_us"] = whole * 1e6;
    state.counters["physics_step_us"] = c.total() / n * 1e6;
    state.counters["bullet_us"] = c.bullet / n * 1e6;
    state.counters["sync_us"] = c.sync / n * 1e6;
    state.counters["drives_us"] = c.drives / n * 1e6;
    state.counters["writeback_us"] = c.writeBack / n * 1e6;
    state.counters["reports_us"] = c.reports / n * 1e6;
    state.counters["fixedupdates_us"] = (whole - c.total() / n) * 1e6;
    state.counters["overhead_x"] = whole / (c.bullet / n);
    state.counters["bodies"] = physics.bodyCount();
    state.counters["joints"] = physics.jointCount();
}
BENCHMARK(BM_FixedStepOverBullet)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("fighters")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
