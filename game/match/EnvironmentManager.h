#pragma once
// The arena's environments (exactly one active), their spawn and throw points, weapon
// pick-ups, generic traps and small props.
//
// Every environment brings its own points, ranges, props and safe circle; switching an
// environment on makes them the manager's current ones, so the fields below always describe
// the active arena.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "game/bots/BotEvents.h"

class ZoneDamageController;

class EnvironmentManager : public engine::Behaviour, public BotArena {
public:
    struct SpawnPoints {
        std::vector<engine::Ref<engine::Transform>> animalBotSpawnPoints;
        std::vector<engine::Ref<engine::Transform>> playerSpawnPoints;
    };

    // What one environment brings along; parallel to `environments`.
    struct EnvironmentSet {
        SpawnPoints spawnPoints;
        std::vector<engine::Ref<engine::Transform>> throwPoints;
        engine::Vector2 xRange{0, 0};
        engine::Vector2 zRange{0, 0};
        engine::Ref<engine::GameObject> genericTraps;
        engine::Ref<engine::GameObject> smallProps;
        engine::Ref<ZoneDamageController> zone;
    };

    std::vector<engine::Ref<engine::GameObject>> environments;
    std::vector<EnvironmentSet> environmentSets;
    engine::Vector2 xRange{0, 0};
    engine::Vector2 zRange{0, 0};
    std::vector<engine::Prefab> weapons;
    engine::Ref<engine::GameObject> genericTraps;
    // Small loose props of the arena, switched on when the count-down is over.
    engine::Ref<engine::GameObject> smallProps;
    std::vector<engine::Ref<engine::Transform>> throwPoints;
    engine::Ref<engine::Transform> throwPoint;
    int currentSpawnSet = 0;
    std::vector<SpawnPoints> GameplaySpawnPoints;
    // The environment switched on last (-1 before any).
    int activeEnvironment = -1;

    SpawnPoints& spawnPoint() { return GameplaySpawnPoints.at(static_cast<size_t>(currentSpawnSet)); }

    engine::Transform* GetBotAnimalRandomSpawnPoint() override;
    engine::Vector3 GetThrowPoint() override;
    void EnvironementEnabler(int index);
    void DisableAllEnvironments();
    void TaskPerformingPropEnabler(bool enable);
    void WeaponSpawner();

protected:
    void Awake() override;
    void Start() override;
};
