#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class World;
}

namespace content {

// Builds the start-up scene's service objects (ads, paid-impression telemetry, app analytics,
// remote configuration, reminders), inactive and kept across scene loads; each is appended to
// `objectsToEnable` so that the splash switches them on once consent is known.
void BuildServiceObjects(engine::World& world, std::vector<engine::Ref<engine::GameObject>>& objectsToEnable);

}  // namespace content
