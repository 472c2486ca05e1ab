#pragma once
// The clock of the always-on cost counters (World's fixed steps, PhysicsWorld's step split):
// wall time by default, or the CPU time of the calling thread when asked. Benchmarks on a
// shared machine ask for the latter, since wall time also counts the time other programs had
// the core.
#include <chrono>
#include <ctime>

namespace engine::cost_clock {

inline bool threadCpuTime = false;

inline double Now() {
    if (threadCpuTime) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine::cost_clock
