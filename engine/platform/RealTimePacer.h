#pragma once
// Keeps a loop that moves game time on by itself (a headless run) at the pace of the wall
// clock, so that what it prints comes when a player would see it. The clock and the sleep are
// injectable, so the pacing is tested without waiting.
#include <functional>

namespace engine::platform {

class RealTimePacer {
public:
    using Clock = std::function<double()>;      // monotonic seconds
    using Sleep = std::function<void(double)>;  // seconds
    RealTimePacer();                            // the steady clock and a real sleep
    RealTimePacer(Clock now, Sleep sleep);

    // Sleeps until as much real time has passed since the first call as `gameSeconds` has
    // moved on since then. A loop that fell far behind (a stall) does not sprint to catch up.
    void WaitFor(double gameSeconds);

    static constexpr double kMaxLagSeconds = 0.25;

private:
    Clock now_;
    Sleep sleep_;
    bool started_ = false;
    double realStart_ = 0, gameStart_ = 0;
};

}  // namespace engine::platform
