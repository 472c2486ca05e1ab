#include "app/HeadlessRun.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/RealTimePacer.h"

int RunHeadless(std::optional<double> seconds, const std::atomic<bool>& stop) {
    engine::Transcript::SetEnabled(true);
    engine::World world;
    world.LoadSceneNow("StartUp");
    const float frame = 1.0f / 60.0f;
    // Game time can stand still (pause); the real-time cap keeps a bounded run finite.
    const double realCap = seconds ? *seconds * 4 + 30 : 0;
    engine::platform::RealTimePacer pacer;
    while (!stop) {
        if (seconds) {
            if (world.time() >= *seconds - 1e-9 || world.unscaledTime() >= realCap) break;
        } else {
            pacer.WaitFor(world.unscaledTime());
        }
        world.Frame(frame);
    }
    return 0;
}
