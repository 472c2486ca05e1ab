/*
 * Brings up a shark under an entering fighter that passes the tag check and whose SharkHasToSpawn
 * agrees. The call time is kept on the fighter, so separate spawners share one waiting period for
 * it.
 */
#include "game/hazards/SharkSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/fighters/Controller.h"

void SharkSpawner::OnTriggerEnter(engine::Collider& other) {
    if (!interactableTags || !interactableTags->HasTag(other.gameObject().tag())) return;
    auto* fighter = other.GetComponent<Controller>();
    if (!fighter) return;
    controller = fighter;
    if (!fighter->SharkHasToSpawn()) return;
    // One shark comes for a fighter, and another only if that one missed it.
    if (fighter->inSharksMouth) return;
    const double now = engine::Time::time();
    // A negative time means no shark was called yet. After a call at 10, an entry at 12 is
    // ignored, while one at 13 spawns again, as 3 < 3 is false.
    if (fighter->sharkCalledAt >= 0 && now - fighter->sharkCalledAt < kSharkMissedAfter) return;
    fighter->sharkCalledAt = now;
    const engine::Vector3 p = other.transform().position();
    float yaw = 0;
    if (yAngles)
        yaw = engine::Random::Range(0, 180) < 90 ? 0.0f : 180.0f;
    else
        yaw = engine::Random::Range(-90, 90) < 0 ? -90.0f : 90.0f;
    sharkSpawningPos = {p.x, -0.5f, p.z};
    sharkSpawningRot = engine::math::Euler(0, yaw, 0);
    engine::Instantiate(sharkPath, sharkSpawningPos, sharkSpawningRot);
}
