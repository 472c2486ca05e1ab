#include <gtest/gtest.h>

#include <vector>

#include "engine/core/System.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Systems that count their phases; the first one makes more systems from inside its own
// physics step, as a contact report that starts the first tween of a match does.
template <int N>
struct Counting : System {
    explicit Counting(World&) {}
    int Order() const override { return -N; }  // each new one sorts in front of the others
    void FixedStep(float) override { ++steps; }
    void Input() override { ++inputs; }
    int steps = 0, inputs = 0;
};

struct Maker : System {
    explicit Maker(World& w) : world(w) {}
    void FixedStep(float) override {
        if (made) return;
        made = true;
        world.GetSystem<Counting<1>>();
        world.GetSystem<Counting<2>>();
        world.GetSystem<Counting<3>>();
        world.GetSystem<Counting<4>>();
        world.GetSystem<Counting<5>>();
        world.GetSystem<Counting<6>>();
        world.GetSystem<Counting<7>>();
        world.GetSystem<Counting<8>>();
        world.GetSystem<Counting<9>>();
    }
    World& world;
    bool made = false;
};

TEST(WorldSystems, ASystemMadeDuringAPhaseJoinsFromTheNextPhase) {
    World w;
    w.GetSystem<Maker>();
    w.Frame(World::fixedDeltaTime);  // one physics step: the maker makes nine systems in it
    auto& first = w.GetSystem<Counting<1>>();
    auto& last = w.GetSystem<Counting<9>>();
    EXPECT_EQ(first.steps, 0);   // made during the step: not stepped in it
    EXPECT_EQ(first.inputs, 1);  // but in the input phase of the same frame
    EXPECT_EQ(last.inputs, 1);
    w.Frame(World::fixedDeltaTime);
    EXPECT_EQ(first.steps, 1);
    EXPECT_EQ(last.steps, 1);
}

}  // namespace
