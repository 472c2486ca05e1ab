#pragma once
// Samples the frame rate over short intervals (not shown anywhere; a debugging aid).
#include "engine/core/Component.h"

class FramesPerSecond : public engine::Behaviour {
public:
    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    // The average of the last finished interval.
    float lastRate = 0;

protected:
    void Start() override;
    void Update() override;
};
