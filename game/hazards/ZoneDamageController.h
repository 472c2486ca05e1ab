#pragma once
// The shrinking safe circle of the arena.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class ZoneDamageController : public engine::Behaviour {
public:
    // The zone's current horizontal scale; it stops shrinking at 8. Bots shrink their wander
    // circle with it.
    float zoneScale = 33;
    // Throw points the zone has shrunk past hang here and move in with it.
    engine::Ref<engine::Transform> throwPointParent;
};
