#pragma once
// The arena's environments, spawn and throw points and small props.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class EnvironmentManager : public engine::Behaviour {
public:
    // Small loose props of the arena, switched on when the count-down is over.
    engine::Ref<engine::GameObject> smallProps;
    // Where bots may spawn; each point is handed out once per match.
    std::vector<engine::Ref<engine::Transform>> botSpawnPoints;
    // The arena's throw points, where a carrying bot throws its catch out.
    std::vector<engine::Ref<engine::Transform>> throwPoints;

    // A spawn point drawn from those not yet used, taken out of the pool; null when none is left.
    engine::Transform* GetBotAnimalRandomSpawnPoint();
    // The position of a throw point drawn uniformly; the world origin when the arena has none.
    engine::Vector3 GetThrowPoint();
};
