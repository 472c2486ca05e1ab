#pragma once
// Stages the dummy characters of a cinematic: switches them on one by one and clears the
// cinematic away after its time. A debug aid stays: G allows `spawnPlayers` to stage extra
// dummies until `playerTospawn` of them stand.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"

class DummySpawnManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mainCinematics;
    float cinematicDestroyTime = 0;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<engine::GameObject>> playerobjects;
    engine::Ref<engine::Transform> dummyPlayerParent;
    int playerTospawn = 0;
    float startTime = 0;
    float repeatTime = 1;
    int playerSpawned = 0;
    bool canspawnPlayers = false;
    std::vector<engine::Ref<engine::GameObject>> characters;
    int count = 0;
    engine::Prefab playerObj;

    void enablePlayers();
    // A debug aid: spawns dummies at random spawn points while allowed.
    void spawnPlayers();

protected:
    void Start() override;
    void Update() override;
};
