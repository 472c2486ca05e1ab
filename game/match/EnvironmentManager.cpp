/*
 * Picks one arena at random on waking and copies its points, ranges, props and zone into the
 * fields that the other methods read. Bot spawn points are used up as they are handed out, while
 * throw points can repeat. Two seconds after Start(), weapon pick-ups are scattered over the
 * active ranges.
 */
#include "game/match/EnvironmentManager.h"

#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/GameManager.h"

ENGINE_CALLABLE(EnvironmentManager, WeaponSpawner);

void EnvironmentManager::Awake() {
    DisableAllEnvironments();
    if (environments.empty()) return;
    EnvironementEnabler(engine::Random::Range(0, static_cast<int>(environments.size())));
}

void EnvironmentManager::Start() {
    Invoke("WeaponSpawner", 2);
}

void EnvironmentManager::DisableAllEnvironments() {
    for (auto& e : environments)
        if (e) e->SetActive(false);
}

void EnvironmentManager::EnvironementEnabler(int index) {
    if (environments.empty()) return;
    // A negative index asks for a random arena; one past the end is ignored and leaves the current
    // arena on.
    if (index < 0) index = engine::Random::Range(0, static_cast<int>(environments.size()));
    if (index >= static_cast<int>(environments.size())) return;
    DisableAllEnvironments();
    activeEnvironment = index;
    if (auto& e = environments[static_cast<size_t>(index)]) e->SetActive(true);
    // An arena without a matching set still becomes active, but the points, ranges and props keep
    // their previous values.
    if (static_cast<size_t>(index) >= environmentSets.size()) return;
    const EnvironmentSet& set = environmentSets[static_cast<size_t>(index)];
    // This is a copy, so points erased by GetBotAnimalRandomSpawnPoint() stay in environmentSets
    // and are back when the arena is switched on again.
    GameplaySpawnPoints = {set.spawnPoints};
    currentSpawnSet = 0;
    throwPoints = set.throwPoints;
    xRange = set.xRange;
    zRange = set.zRange;
    genericTraps = set.genericTraps;
    smallProps = set.smallProps;
    // The safe circle is the arena's own: the match driver and the bots follow the active one.
    if (GameManager::instance && set.zone) GameManager::instance->zoneDamageController = set.zone;
}

void EnvironmentManager::TaskPerformingPropEnabler(bool enable) {
    if (genericTraps) genericTraps->SetActive(enable);
}

engine::Transform* EnvironmentManager::GetBotAnimalRandomSpawnPoint() {
    if (GameplaySpawnPoints.empty()) return nullptr;
    auto& points = spawnPoint().animalBotSpawnPoints;
    if (points.empty()) return nullptr;
    // The last point of the list comes out only when it is the only one left.
    const int i = engine::Random::Range(0, static_cast<int>(points.size()) - 1);
    // Fetch the pointer before the erase, which shifts later points into this slot.
    engine::Transform* t = points[static_cast<size_t>(i)].get();
    points.erase(points.begin() + i);
    return t;
}

engine::Vector3 EnvironmentManager::GetThrowPoint() {
    if (throwPoints.empty()) return transform().position();
    throwPoint =
        throwPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(throwPoints.size())))];
    // An empty chosen point falls back to the manager's own position, just as an empty list does.
    return throwPoint ? throwPoint->position() : transform().position();
}

void EnvironmentManager::WeaponSpawner() {
    // The list size sets only the number of draws; each draw is independent, so one weapon may
    // appear twice and another not at all.
    for (size_t n = 0; n < weapons.size(); ++n) {
        const auto& weapon =
            weapons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(weapons.size())))];
        const float x = engine::Random::Range(xRange.x, xRange.y);
        const float z = engine::Random::Range(zRange.x, zRange.y);
        const float yaw = static_cast<float>(engine::Random::Range(0, 180));
        if (engine::Prefabs::Exists(weapon.path))
            engine::Instantiate(weapon, {x, 0.41f, z}, engine::math::Euler(-90, yaw, 0));
    }
}
