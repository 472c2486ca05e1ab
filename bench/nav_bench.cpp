// Cost of agents walking the navigation mesh: a 40 m arena with pillars, agents crossing it
// back and forth, per frame and per agent.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"

namespace {

using engine::Vector3;

void BuildArena(engine::World& world) {
    engine::GameObject* arena = world.CreateGameObject("BenchArena");
    arena->AddComponent<engine::nav::NavMeshSurface>();
    auto* floor =
        world.CreateGameObject("Floor", &arena->transform())->AddComponent<engine::nav::NavMeshSource>();
    // Centred at y = -0.5 and 1 high, the floor has its top at y = 0, the height at which the
    // agents are placed and their goals set.
    floor->boxes.push_back({{0, -0.5f, 0}, {40, 1, 40}});
    auto* pillars =
        world.CreateGameObject("Pillars", &arena->transform())->AddComponent<engine::nav::NavMeshSource>();
    pillars->walkable = false;
    // A 7 by 7 grid, 5 m apart: x runs from -15 to 15 and z from -12.5 to 17.5. Pillars 1.5 m wide
    // leave gaps of 3.5 m to walk through.
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z)
            pillars->boxes.push_back({{x * 5.0f, 1, z * 5.0f + 2.5f}, {1.5f, 2, 1.5f}});
}

void BM_Agents(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    auto& nav = world.GetSystem<engine::nav::NavMeshSystem>();
    // The mesh has to exist before agents are created and sent off; if baking fails, the row is
    // reported as an error and nothing is timed.
    if (!nav.Bake()) {
        state.SkipWithError(nav.lastBakeError().c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::nav::NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < n; ++i) {
        // Starts are spread evenly along z from -18, stopping one step short of 18: with 25 agents
        // the step is 1.44 and the last stands at 16.56. Each goal mirrors its start through the
        // origin, so the straight lines between them all cross at the centre and crowd the agents
        // there.
        const float z = -18 + 36.0f * static_cast<float>(i) / static_cast<float>(n);
        engine::GameObject* o = world.CreateGameObject("Bot");
        o->transform().SetPosition({-18, 0, z});
        agents.push_back(o->AddComponent<engine::nav::NavMeshAgent>());
        goals.push_back({18, 0, -z});
    }
    world.Frame(1.0f / 60);
    for (int i = 0; i < n; ++i) agents[static_cast<size_t>(i)]->SetDestination(goals[static_cast<size_t>(i)]);
    long replans = 0;
    for (auto _ : state) {
        world.Frame(1.0f / 60);
        // The bots' way: look once a second whether the leg is over, then head back.
        if (world.frameCount() % 60 == static_cast<long>(0))
            for (size_t i = 0; i < agents.size(); ++i)
                if (agents[i]->remainingDistance() <= 2 || !agents[i]->hasPath()) {
                    // Negating x and z swaps the two ends of the leg: (18, 0, -z) becomes the
                    // start (-18, 0, z), and the next turn swaps it back. An agent without a path
                    // is turned round too, wherever it stands.
                    goals[i] = Vector3(-goals[i].x, 0, -goals[i].z);
                    agents[i]->SetDestination(goals[i]);
                    ++replans;
                }
    }
    // The rate is agents times iterations over the elapsed time, and inverting it gives seconds
    // per agent per frame: 50 agents over 1000 frames in 0.1 s give 2 microseconds.
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Counts only the turns made inside the loop, not the first destinations.
    state.counters["replans"] = static_cast<double>(replans);
}
BENCHMARK(BM_Agents)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
