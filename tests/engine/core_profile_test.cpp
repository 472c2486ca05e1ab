/*
 * Runs a World frame by frame and reads its profile back, to pin down how frame time is counted,
 * grouped and ranked. Time is measured on a real clock, so the tests compare groups with each
 * other or with zero and expect no exact durations. Profiling must be switched on before the
 * frames that are to be counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameProfile.h"
#include "engine/core/World.h"

namespace {

// Work counted as interface, and a little of it each hook so the clock sees something.
class Busy : public engine::Behaviour {
public:
    // Decides which group this component's hook time is charged to.
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    // Volatile, so the compiler cannot drop the loop in Update and leave nothing to measure.
    volatile double sink = 0;

protected:
    void Update() override {
        for (int i = 0; i < 20000; ++i) sink = sink + 1e-9 * i;
    }
};

TEST(FrameProfile, OffRecordsNothing) {
    engine::World world;
    world.CreateGameObject("Busy")->AddComponent<Busy>();
    world.AdvanceFrames(10, 1.0f / 60);
    EXPECT_EQ(world.profile().frames(), 0);
    EXPECT_EQ(world.profile().total(), 0);
    EXPECT_TRUE(world.profile().slowest().empty());
}

TEST(FrameProfile, CountsEachHookInItsGroupAndKeepsTheSlowestFrames) {
    engine::World world;
    world.CreateGameObject("Busy")->AddComponent<Busy>();
    world.profile().SetEnabled(true);
    world.AdvanceFrames(12, 1.0f / 60);
    const engine::FrameProfile& p = world.profile();
    EXPECT_EQ(p.frames(), 12);
    EXPECT_GT(p.group(engine::ProfileGroup::Interface), 0);
    EXPECT_EQ(p.group(engine::ProfileGroup::Sound), 0) << "nothing made a sound";
    EXPECT_EQ(p.group(engine::ProfileGroup::Navigation), 0);
    double sum = 0;
    for (size_t i = 0; i < engine::FrameProfile::kGroups; ++i)
        sum += p.group(static_cast<engine::ProfileGroup>(i));
    // The relative part allows for rounding in the sum, and the absolute part keeps the bound
    // above zero for a tiny total.
    EXPECT_NEAR(sum, p.total(), p.total() * 1e-9 + 1e-12) << "every second belongs to one group";
    ASSERT_EQ(p.slowest().size(), engine::FrameProfile::kSlowest);
    for (size_t i = 1; i < p.slowest().size(); ++i)
        EXPECT_GE(p.slowest()[i - 1].seconds, p.slowest()[i].seconds);
    for (const auto& f : p.slowest()) EXPECT_TRUE(f.number >= 1 && f.number <= 12);
    const std::string report = p.Report();
    for (const char* name : {"physics", "animation", "rig", "navigation", "decisions", "interface", "sound",
                             "rendering", "services", "slowest frames"})
        EXPECT_NE(report.find(name), std::string::npos) << name;
}

TEST(FrameProfile, ResetStartsOver) {
    engine::World world;
    // Reset clears the figures but leaves profiling on: the two later frames are counted without
    // enabling it again.
    world.profile().SetEnabled(true);
    world.AdvanceFrames(3, 1.0f / 60);
    world.profile().Reset();
    EXPECT_EQ(world.profile().frames(), 0);
    EXPECT_TRUE(world.profile().slowest().empty());
    world.AdvanceFrames(2, 1.0f / 60);
    EXPECT_EQ(world.profile().frames(), 2);
}

}  // namespace
