#include "content/fighters/CombatEffects.h"

#include "content/looks/ParticlePresets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/fighters/HitFeedback.h"

namespace content {

namespace {

using engine::GameObject;

// A white-hot flash of stars with a ring of comic "pow" sparks, gone in half a second.
void BuildHitSpark(GameObject& root) {
    GameObject* flash = root.world().CreateGameObject("Flash", &root.transform());
    looks::AddParticles(*flash, "HitFlashStars");

    GameObject* ring = root.world().CreateGameObject("Ring", &root.transform());
    looks::AddParticles(*ring, "HitFlashRing");
    root.world().Destroy(&root, 0.6f);
}

}  // namespace

void RegisterCombatEffects() {
    engine::Prefabs::Register(HitFeedback::kHitSparkPath, BuildHitSpark);
}

}  // namespace content
