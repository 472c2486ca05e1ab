/*
 * A repeating timer activates one entry of `characters` per tick, while the cinematic is destroyed
 * after its own delay. Separately, the G key raises a flag that `spawnPlayers` needs before it
 * creates extra dummies.
 */
#include "game/match/DummySpawnManager.h"

#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

ENGINE_CALLABLE(DummySpawnManager, enablePlayers);

void DummySpawnManager::Start() {
    InvokeRepeating("enablePlayers", startTime, repeatTime);
    if (mainCinematics) engine::Destroy(mainCinematics.get(), cinematicDestroyTime);
}

void DummySpawnManager::Update() {
    if (auto* in = world().FindSystem<engine::input::InputSystem>();
        in && in->GetKeyDown(engine::input::Key::G))
        canspawnPlayers = true;
    // Tested after the key, so pressing G with the target already reached is undone in the same
    // frame.
    if (playerSpawned == playerTospawn) canspawnPlayers = false;
}

void DummySpawnManager::enablePlayers() {
    // The timer keeps firing after the last character; from then on the call does nothing.
    if (count >= static_cast<int>(characters.size())) return;
    if (auto& c = characters[static_cast<size_t>(count)]) c->SetActive(true);
    ++count;
}

void DummySpawnManager::spawnPlayers() {
    while (canspawnPlayers && !spawnPoints.empty() && playerObj) {
        const auto& at =
            spawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnPoints.size())))];
        if (at)
            if (engine::GameObject* o =
                    engine::Instantiate(playerObj, at->position(), at->rotation(), dummyPlayerParent.get()))
                playerobjects.emplace_back(o);
        // Counts the attempt even when the spawn point is empty or nothing was created, so the
        // loop still ends.
        if (++playerSpawned >= playerTospawn) canspawnPlayers = false;
    }
}
