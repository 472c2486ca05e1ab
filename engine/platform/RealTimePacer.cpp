/*
 * Holds a caller's game clock to real time by sleeping off the lead it has gained since a shared
 * pair of start points.
 */
#include "engine/platform/RealTimePacer.h"

#include <chrono>
#include <thread>

namespace engine::platform {

RealTimePacer::RealTimePacer()
    : RealTimePacer(
          [] {
              return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

RealTimePacer::RealTimePacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void RealTimePacer::WaitFor(double gameSeconds) {
    const double real = now_();
    if (!started_) {
        started_ = true;
        realStart_ = real;
        gameStart_ = gameSeconds;
        return;
    }
    // If game time moved 0.5 s while 0.2 s really passed, it sleeps 0.3 s. A lag within
    // kMaxLagSeconds keeps the start points, so later calls can make it up.
    const double ahead = (gameSeconds - gameStart_) - (real - realStart_);
    if (ahead > 0) {
        sleep_(ahead);
    } else if (ahead < -kMaxLagSeconds) {
        // Behind after a stall: carry on from here at real pace.
        realStart_ = real;
        gameStart_ = gameSeconds;
    }
}

}  // namespace engine::platform
