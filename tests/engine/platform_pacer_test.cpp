// The headless run's pacing, on a fake clock: game time never gets ahead of real time, and a
// stall is not made up for by a sprint.
#include <gtest/gtest.h>

#include "engine/platform/RealTimePacer.h"

using engine::platform::RealTimePacer;

namespace {

struct FakeClock {
    double now = 100;  // seconds; any start
    double slept = 0;
    RealTimePacer Pacer() {
        return RealTimePacer([this] { return now; },
                             [this](double s) {
                                 slept += s;
                                 now += s;
                             });
    }
};

TEST(RealTimePacerTest, AFrameLoopFasterThanRealTimeIsHeldToIt) {
    FakeClock clock;
    RealTimePacer pacer = clock.Pacer();
    const double frame = 1.0 / 60.0;
    double game = 0;
    for (int i = 0; i < 600; ++i) {
        pacer.WaitFor(game);
        EXPECT_LE(game, clock.now - 100 + 1e-9) << i;  // never ahead of the wall clock
        clock.now += 0.001;                            // each frame costs 1 ms of work
        game += frame;
    }
    // Ten seconds of game took ten seconds, nearly all of it asleep.
    EXPECT_NEAR(clock.now - 100, 10.0, frame + 0.002);
    EXPECT_NEAR(clock.slept, 10.0 - 0.6, frame + 0.002);
}

TEST(RealTimePacerTest, ALoopSlowerThanRealTimeNeverSleeps) {
    FakeClock clock;
    RealTimePacer pacer = clock.Pacer();
    double game = 0;
    for (int i = 0; i < 100; ++i) {
        pacer.WaitFor(game);
        clock.now += 0.05;  // 50 ms a frame
        game += 1.0 / 60.0;
    }
    EXPECT_EQ(clock.slept, 0);
}

TEST(RealTimePacerTest, AfterAStallTheLoopGoesOnAtRealPace) {
    FakeClock clock;
    RealTimePacer pacer = clock.Pacer();
    pacer.WaitFor(0);
    clock.now += 5;  // the machine stalled for five seconds
    pacer.WaitFor(1.0 / 60.0);
    EXPECT_EQ(clock.slept, 0);
    // From here on each frame waits its own length again, instead of running five seconds flat out.
    pacer.WaitFor(2.0 / 60.0);
    EXPECT_NEAR(clock.slept, 1.0 / 60.0, 1e-9);
}

}  // namespace
