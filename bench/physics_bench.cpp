// Cost of a physics step with 8, 16 and 32 test fighters (10 bodies and 10 joints each)
// standing on an arena floor. items_per_second counts fighters, so its inverse is the
// cost per fighter per step; it should stay flat as the crowd doubles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "content/dev/TestFighterTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

void BM_PhysicsStepFighters(benchmark::State& state) {
    content::RegisterFighterTemplates();
    engine::Log::SetQuiet(true);
    const int fighters = static_cast<int>(state.range(0));
    auto world = std::make_unique<engine::World>();
    engine::GameObject* floor = world->CreateGameObject("ArenaFloor");
    floor->SetTag("Ground");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({120, 1, 120});
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(fighters))));
    for (int i = 0; i < fighters; ++i) {
        const float x = static_cast<float>(i % side) * 3.0f - side * 1.5f;
        const float z = static_cast<float>(i / side) * 3.0f - side * 1.5f;
        world->Instantiate(content::kTestFighterPath, {x, 0.7f, z}, engine::math::Identity());
    }
    auto& physics = engine::PhysicsWorld::Of(*world);
    world->Advance(1.0, engine::World::fixedDeltaTime);  // settle: every body built and resting
    if (physics.bodyCount() < fighters * 10 || physics.jointCount() < fighters * 10)
        state.SkipWithError("the fighters are missing bodies or joints");
    for (auto _ : state) physics.FixedStep(engine::World::fixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * fighters);
    state.counters["bodies"] = physics.bodyCount();
    state.counters["joints"] = physics.jointCount();
}

// A second per size keeps the ratio steady on a busy machine.
BENCHMARK(BM_PhysicsStepFighters)->Arg(8)->Arg(16)->Arg(32)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
