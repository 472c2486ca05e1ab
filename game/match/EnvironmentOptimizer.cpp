/*
 * Batches the owning object's scenery half a second after each activation and keeps the returned
 * number in lastCombined.
 */
#include "game/match/EnvironmentOptimizer.h"

#include "engine/core/Callables.h"
#include "engine/render/StaticBatching.h"

ENGINE_CALLABLE(EnvironmentOptimizer, Optimize);

void EnvironmentOptimizer::OnEnable() {
    Invoke("Optimize", 0.5f);
}

void EnvironmentOptimizer::Optimize() {
    lastCombined = engine::render::StaticBatching::Combine(gameObject());
}
