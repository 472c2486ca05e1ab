/*
 * Builds the spark template that a landed blow spawns: two child particle systems that each fire
 * one burst at time 0, on a root that destroys itself. Whoever spawns it therefore has nothing to
 * clean up. RegisterCombatEffects must run before the path is first instantiated.
 */
#include "content/fighters/CombatEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighters/HitFeedback.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
namespace r = engine::render;

// A white-hot flash of stars with a ring of comic "pow" sparks, gone in half a second.
void BuildHitSpark(GameObject& root) {
    GameObject* flash = root.world().CreateGameObject("Flash", &root.transform());
    auto* stars = flash->AddComponent<r::ParticleSystem>();
    stars->looping = false;
    stars->rateOverTime = 0;
    stars->bursts = {{0, 14}};
    stars->duration = 0.5f;
    stars->startLifetime = 0.32f;
    stars->startSpeed = 4.5f;
    stars->speedRandomness = 0.5f;
    stars->coneAngle = 70;
    stars->startSize = 0.4f;
    stars->endSizeFactor = 0.3f;
    stars->drag = 4;
    stars->shape = r::ParticleShape::Star;
    stars->startColor = Color(1, 0.97f, 0.6f, 1);
    stars->endColor = Color(1, 0.45f, 0.1f, 0);

    GameObject* ring = root.world().CreateGameObject("Ring", &root.transform());
    auto* pop = ring->AddComponent<r::ParticleSystem>();
    pop->looping = false;
    pop->rateOverTime = 0;
    pop->bursts = {{0, 1}};
    pop->duration = 0.5f;
    pop->startLifetime = 0.18f;
    pop->startSpeed = 0;
    // One unmoving particle makes the ring: it swells from 0.75 to 0.75 * 2.4 = 1.8 while its
    // alpha drops to 0.
    pop->startSize = 0.75f;
    pop->endSizeFactor = 2.4f;
    pop->shape = r::ParticleShape::Ring;
    pop->startColor = Color(1, 1, 1, 0.95f);
    pop->endColor = Color(1, 0.9f, 0.5f, 0);
    // 0.6 s outlasts the longest particle, 0.32 s, so the burst has faded out before the objects
    // go.
    root.world().Destroy(&root, 0.6f);
}

}  // namespace

void RegisterCombatEffects() {
    engine::Prefabs::Register(HitFeedback::kHitSparkPath, BuildHitSpark);
}

}  // namespace content
