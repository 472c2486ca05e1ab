#include <gtest/gtest.h>

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace {

// Systems that count their input phases; the spawner makes the others during its own phase.
template <int N>
struct Counting : engine::System {
    explicit Counting(engine::World&) {}
    void Input() override { ++inputs; }
    int inputs = 0;
};

struct Spawner : engine::System {
    explicit Spawner(engine::World& w) : world(w) {}
    int Order() const override { return -5000; }  // runs first, before the new ones' places
    void Input() override {
        if (spawned) return;
        spawned = true;
        world.GetSystem<Counting<1>>();
        world.GetSystem<Counting<2>>();
        world.GetSystem<Counting<3>>();
        world.GetSystem<Counting<4>>();
        world.GetSystem<Counting<5>>();
        world.GetSystem<Counting<6>>();
        world.GetSystem<Counting<7>>();
        world.GetSystem<Counting<8>>();
    }
    engine::World& world;
    bool spawned = false;
};

TEST(CoreSystems, ASystemMadeDuringAPhaseJoinsFromTheNextPhaseOn) {
    engine::World world;
    world.GetSystem<Spawner>();
    world.AdvanceFrames(1);  // eight systems made inside the input phase's loop
    EXPECT_EQ(world.GetSystem<Counting<1>>().inputs, 0);
    EXPECT_EQ(world.GetSystem<Counting<8>>().inputs, 0);
    world.AdvanceFrames(2);
    EXPECT_EQ(world.GetSystem<Counting<1>>().inputs, 2);
    EXPECT_EQ(world.GetSystem<Counting<8>>().inputs, 2);
}

}  // namespace
