// The arenas under load: for each environment, its busiest level's trap set running with 8
// fighters on it, against the same 8 fighters on a bare floor, in the same run. Reports the
// cost of one physics step (0.02 s) and of one whole frame (1/60 s, null renderer), and their
// ratios to the bare floor; and the draw calls of each arena with and without static batching.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "content/Content.h"
#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/dev/TestFighterTemplate.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "game/match/EnvironmentOptimizer.h"

namespace {
using namespace engine;

// The level of this environment with the most traps (ground punchers count per glove).
const content::LevelEntry& BusiestLevel(int environment) {
    const content::LevelEntry* best = nullptr;
    // Starting below zero lets a level without traps win when nothing busier exists, so every
    // environment number passed in needs at least one gameplay level for the dereference at the
    // end.
    int bestCount = -1;
    for (const auto& e : content::Levels().gameplay) {
        if (static_cast<int>(e.data->environmentNumber) != environment) continue;
        int n = 0;
        for (const auto& t : e.traps)
            n += t.kind == content::TrapKind::GroundPunchers ? static_cast<int>(t.points.size()) : 1;
        // Strictly greater, so on a tie the earlier level in the list stays. One ground puncher
        // entry with 6 points plus two other traps counts as 8.
        if (n > bestCount) {
            bestCount = n;
            best = &e;
        }
    }
    return *best;
}

// Shared by the arena and the bare floor, so both worlds draw from the same viewpoint, with the
// same light and viewport, and their frame times can be compared.
void Camera(World& w) {
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 21, -27});
    cam->transform().LookAt({0, -1.5f, 1.5f});
    cam->AddComponent<render::Camera>();
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(math::Euler(52, -35, 0));
    sun->AddComponent<render::Light>();
    w.GetSystem<render::RenderSystem>().SetViewport(1280, 720);
}

// Eight fighters on the ring the spawn points stand on, one in the middle.
void Fighters(World& w) {
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees from 22.5: fighter 1 stands at 67.5 degrees, about x 5.54, z 2.30.
        // Fighter 0 has radius 0, which leaves the 22.5 degree place on the ring empty.
        const float a = glm::radians(45.0f * static_cast<float>(i) + 22.5f);
        const float r = i == 0 ? 0.0f : 6.0f;
        w.Instantiate(content::kTestFighterPath, {r * std::sin(a), 0.75f, r * std::cos(a)}, math::Identity());
    }
}

// The environment number serves both as the index into the layouts and as the number matched
// against the levels, so the two must agree. The fixed seed gives the batched and unbatched worlds
// the same random start.
std::unique_ptr<World> ArenaWorld(int environment, bool batched) {
    Random::InitState(7);
    auto w = std::make_unique<World>();
    {
        World::ConstructionScope scope(*w);
        EnvironmentManager::EnvironmentSet set;
        GameObject* env = content::BuildEnvironment(
            *w, content::ArenaLayouts()[static_cast<size_t>(environment)], environment, set);
        const content::LevelEntry& level = BusiestLevel(environment);
        set.genericTraps->SetActive(level.data->genericTrapsEnable);
        set.smallProps->SetActive(true);
        // Both kinds of batching go: the optimizer is removed before the world first advances, and
        // the renderer's dynamic batching is switched off, so neither lowers the unbatched count.
        if (!batched) {
            w->Destroy(env->GetComponent<EnvironmentOptimizer>());
            w->GetSystem<render::RenderSystem>().dynamicBatching = false;
        }
        w->Instantiate(level.trapSetPath);
        Camera(*w);
    }
    Fighters(*w);
    w->Advance(6.0);  // batching done, punchers and rollers under way
    return w;
}

std::unique_ptr<World> BareFloorWorld() {
    Random::InitState(7);
    auto w = std::make_unique<World>();
    GameObject* floor = w->CreateGameObject("Floor");
    // Half the box's height below zero puts its top at y = 0, with the fighters starting at 0.75
    // above it.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    Camera(*w);
    Fighters(*w);
    w->Advance(6.0);
    return w;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, and both benchmarks come here, so the content is registered only on the first call.
void Register() {
    static bool done = false;
    if (done) return;
    content::RegisterAll();
    done = true;
}

// Arena and floor take turns within each iteration, so a slowdown of the machine falls on both and
// the ratios stay steady. The library's own time column covers all four calls together; the
// separate costs are in the counters.
void BM_ArenaUnderLoad(benchmark::State& state) {
    Register();
    const int environment = static_cast<int>(state.range(0));
    auto arena = ArenaWorld(environment, true);
    auto bare = BareFloorWorld();
    auto& arenaPhysics = PhysicsWorld::Of(*arena);
    auto& barePhysics = PhysicsWorld::Of(*bare);
    double stepArena = 0, stepBare = 0, frameArena = 0, frameBare = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        arenaPhysics.FixedStep(World::fixedDeltaTime);
        stepArena += Ms(t0);
        t0 = std::chrono::steady_clock::now();
        barePhysics.FixedStep(World::fixedDeltaTime);
        stepBare += Ms(t0);
        t0 = std::chrono::steady_clock::now();
        arena->Frame(1.0f / 60.0f);
        frameArena += Ms(t0);
        t0 = std::chrono::steady_clock::now();
        bare->Frame(1.0f / 60.0f);
        frameBare += Ms(t0);
        ++n;
    }
    // Averages need the iteration count, ratios don't, as it cancels out: 30 ms against 20 ms in
    // total gives 1.5 however many iterations ran.
    const double k = static_cast<double>(n ? n : 1);
    state.SetLabel(BusiestLevel(environment).data->name);
    state.counters["step_ms_arena"] = stepArena / k;
    state.counters["step_ms_bare"] = stepBare / k;
    state.counters["step_ratio"] = stepArena / stepBare;
    state.counters["frame_ms_arena"] = frameArena / k;
    state.counters["frame_ms_bare"] = frameBare / k;
    state.counters["frame_ratio"] = frameArena / frameBare;
}
// Both ends of the range are included, so environments 0 to 4 each get a run.
BENCHMARK(BM_ArenaUnderLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ArenaDrawCalls(benchmark::State& state) {
    Register();
    const int environment = static_cast<int>(state.range(0));
    auto batched = ArenaWorld(environment, true);
    auto plain = ArenaWorld(environment, false);
    for (auto _ : state) {
        batched->Frame(1.0f / 60.0f);
        plain->Frame(1.0f / 60.0f);
    }
    // Read once after the loop and not divided by the iterations, unlike the timings of the other
    // benchmark.
    const auto& b = batched->GetSystem<render::RenderSystem>().stats();
    const auto& p = plain->GetSystem<render::RenderSystem>().stats();
    state.counters["calls_batched"] = b.drawCalls;
    state.counters["calls_unbatched"] = p.drawCalls;
    // The cast keeps the fraction and the floor of 1 avoids dividing by zero. With 300 calls
    // unbatched and 60 batched this reports 5, so higher means batching saves more.
    state.counters["calls_ratio"] = static_cast<double>(p.drawCalls) / std::max(1, b.drawCalls);
    state.counters["render_ms_batched"] = b.renderCpuMs;
    state.counters["render_ms_unbatched"] = p.renderCpuMs;
}
BENCHMARK(BM_ArenaDrawCalls)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

// Expands to the program's main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
