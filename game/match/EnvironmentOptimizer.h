#pragma once
// On an environment: half a second after it is switched on, its static scenery is combined
// into static batches.
#include "engine/core/Component.h"

class EnvironmentOptimizer : public engine::Behaviour {
public:
    // Renderers combined by the last batching (for the benchmark and the tests).
    int lastCombined = 0;
    void Optimize();

protected:
    void OnEnable() override;
};
