// Frame cost of the engine core: many objects with components, and many routines that
// wait but are not due (their number must not change the cost of a frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    // The angle is never wrapped, so it keeps growing for the whole run; only the cost of the
    // callback counts here.
    void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};

class Drifter : public engine::Behaviour {
public:
    // Moves once per fixed step, not per frame, so the transform writes in a timed frame depend on
    // how many fixed steps fall into it.
    void FixedUpdate() override {
        transform().SetLocalPosition(transform().localPosition() + engine::Vector3(0, 0, 0.01f));
    }
};

class Counter : public engine::Behaviour {
public:
    int frames = 0;
    void LateUpdate() override { ++frames; }
};

class Sleeper : public engine::Behaviour {
public:
    // At 1/60 s a frame, 1e6 s is 60 million frames, so in a shorter run no routine comes due and
    // the loop measures waiting alone.
    engine::Routine Sleep() { co_await engine::WaitForSeconds(1e6); }
};

void BM_FrameObjects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = world.CreateGameObject("O");
        go->AddComponent<Spinner>();
        go->AddComponent<Drifter>();
        go->AddComponent<Counter>();
    }
    // One frame runs untimed, which keeps any first-frame work of the new components out of the
    // figures.
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::World world;
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 1000; ++i) sleepers.push_back(world.CreateGameObject("S")->AddComponent<Sleeper>());
    // Routines are dealt round robin over a fixed 1000 objects: one each for Arg(1000), a hundred
    // each for Arg(100000). The object count stays the same, so the two rows differ only in
    // waiting routines.
    for (int64_t i = 0; i < state.range(0); ++i)
        sleepers[static_cast<size_t>(i % 1000)]->StartRoutine(
            sleepers[static_cast<size_t>(i % 1000)]->Sleep());
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    state.counters["routines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
