// Cost of the animal fighters against the test fighter: one physics step, and one whole frame
// (one physics step, the fighters' updates, the animation), for 1, 4 and 8 fighters standing
// or running circles. items_per_second counts fighters, so its inverse is the cost per
// fighter; compare the animal rows with the test fighter's rows of the same size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/dev/TestFighterTemplate.h"
#include "content/fighters/AnimalBody.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/WeaponHandler.h"

namespace {

enum Kind { TestFighter = 0, Animal = 1 };

struct Crowd {
    std::unique_ptr<engine::World> world;
    std::vector<Controller*> fighters;
    double t = 0;

    Crowd(Kind kind, int count) {
        content::RegisterFighterTemplates();
        content::RegisterAnimalTemplates();
        content::RegisterWeaponTemplates();
        engine::Log::SetQuiet(true);
        world = std::make_unique<engine::World>();
        engine::GameObject* floor = world->CreateGameObject("ArenaFloor");
        floor->SetTag("Ground");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        // The match's camera: the fighters move relative to it and their bars face it.
        engine::GameObject* cam = world->CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::render::Camera>();
        cam->transform().SetPosition({0, 8, -12});
        cam->transform().LookAt({0, 0, 4});
        const char* animals[] = {content::kDinoPlayerPath, content::kPandaPlayerPath,
                                 content::kPenguinPlayerPath};
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 4) * 8.0f - 12, z = static_cast<float>(i / 4) * 8.0f;
            const char* path = kind == TestFighter ? content::kTestFighterPath : animals[i % 3];
            fighters.push_back(
                world->Instantiate(path, {x, 0.7f, z}, engine::math::Identity())->GetComponent<Controller>());
        }
        world->Advance(1.0, engine::World::fixedDeltaTime);  // every body built and resting
    }

    // Round and round: the stick turns slowly, as a player running circles does.
    void Steer(bool running) {
        t += engine::World::fixedDeltaTime;
        if (!running) return;
        const float a = static_cast<float>(t) * 1.5f;
        for (Controller* c : fighters) {
            if (auto* pc = dynamic_cast<PlayerController*>(c)) {
                pc->horizontal = std::sin(a);
                pc->vertical = std::cos(a);
            } else {  // the test fighter has no movement of its own: its velocity is set
                const engine::Vector3 v = c->rigidBody->velocity();
                c->rigidBody->SetVelocity({6 * std::sin(a), v.y, 6 * std::cos(a)});
            }
        }
    }
};

void Report(benchmark::State& state, Crowd& crowd, int count) {
    auto& physics = engine::PhysicsWorld::Of(*crowd.world);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bodies"] = physics.bodyCount();
    state.counters["joints"] = physics.jointCount();
}

void BM_FighterPhysicsStep(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const bool running = state.range(2) != 0;
    Crowd crowd(kind, count);
    auto& physics = engine::PhysicsWorld::Of(*crowd.world);
    // The fighters' own steps (movement, limb drives) run a frame's worth first, untimed.
    for (int i = 0; i < 25; ++i) {
        crowd.Steer(running);
        crowd.world->Frame(engine::World::fixedDeltaTime);
    }
    for (auto _ : state) {
        crowd.Steer(running);
        physics.FixedStep(engine::World::fixedDeltaTime);
    }
    Report(state, crowd, count);
}

void BM_FighterFrame(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const bool running = state.range(2) != 0;
    Crowd crowd(kind, count);
    for (auto _ : state) {
        crowd.Steer(running);
        crowd.world->Frame(engine::World::fixedDeltaTime);  // one physics step per frame
    }
    Report(state, crowd, count);
}

// Eight armed animals running circles, each swinging its bat every 2 s (staggered), as armed
// bots do in a fight: the arms jointed all along, or calm between swings (calm_share: the share
// of the fighters' frames spent with kinematic limbs).
void BM_ArmedSwingsFrame(benchmark::State& state) {
    const bool calm = state.range(0) != 0;
    Crowd crowd(Animal, 8);
    for (Controller* c : crowd.fighters) {
        if (!calm) c->GetComponent<ActiveRagdoll>()->calmDelay = 1e9f;
        if (c->weaponHandler && c->weaponHandler->enableWeapon(0, 20)) c->isMeleeWeaponEquipped = true;
    }
    const int every = static_cast<int>(2.0f / engine::World::fixedDeltaTime);
    long frame = 0, calmFrames = 0;
    for (auto _ : state) {
        crowd.Steer(true);
        for (size_t i = 0; i < crowd.fighters.size(); ++i)
            if ((frame + static_cast<long>(i) * 7) % every == 0)
                if (auto* pc = dynamic_cast<PlayerController*>(crowd.fighters[i])) pc->PlayerAttack();
        ++frame;
        crowd.world->Frame(engine::World::fixedDeltaTime);
        for (Controller* c : crowd.fighters) calmFrames += c->GetComponent<ActiveRagdoll>()->limbsKinematic();
    }
    Report(state, crowd, 8);
    state.counters["calm_share"] = static_cast<double>(calmFrames) / static_cast<double>(frame * 8);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int kind : {TestFighter, Animal})
        for (int running : {0, 1})
            for (int count : {1, 4, 8}) b->Args({kind, count, running});
    b->ArgNames({"animal", "fighters", "running"});
}

BENCHMARK(BM_FighterPhysicsStep)->Apply(Sizes)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FighterFrame)->Apply(Sizes)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmedSwingsFrame)->ArgName("calm")->Arg(0)->Arg(1)->MinTime(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
