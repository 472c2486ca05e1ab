#include "game/match/EnvironmentManager.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

engine::Transform* EnvironmentManager::GetBotAnimalRandomSpawnPoint() {
    while (!botSpawnPoints.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(botSpawnPoints.size()));
        engine::Ref<engine::Transform> point = botSpawnPoints[static_cast<size_t>(i)];
        botSpawnPoints.erase(botSpawnPoints.begin() + i);
        if (point) return point.get();
    }
    return nullptr;
}

engine::Vector3 EnvironmentManager::GetThrowPoint() {
    std::vector<engine::Transform*> live;
    for (auto& t : throwPoints)
        if (t) live.push_back(t.get());
    if (live.empty()) return {0, 0, 0};
    return live[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(live.size())))]->position();
}
