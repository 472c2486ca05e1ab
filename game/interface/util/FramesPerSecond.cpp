/*
 * Averages the per-frame rates of each updateInterval into lastRate.
 */
#include "game/interface/util/FramesPerSecond.h"

#include "engine/core/Time.h"

void FramesPerSecond::Start() {
    timeleft = updateInterval;
}

void FramesPerSecond::Update() {
    const float dt = engine::Time::deltaTime();
    timeleft -= dt;
    // A dt of zero is skipped; at time scale 0.5 a dt of 1/120 counts as 0.5 * 120 = 60.
    if (dt > 0) accum += engine::Time::timeScale() / dt;
    ++frames;
    if (timeleft <= 0) {
        lastRate = frames > 0 ? accum / static_cast<float>(frames) : 0;
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}
