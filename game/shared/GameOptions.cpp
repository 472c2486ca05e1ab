#include "game/shared/GameOptions.h"

#include "engine/core/World.h"

GameOptions& GameOptions::Current() {
    if (engine::World* world = engine::World::CurrentOrNull()) return world->Local<GameOptions>();
    // Outside any world (a command that only reads the assets) nothing was asked: the defaults.
    thread_local GameOptions none;
    none = GameOptions{};
    return none;
}
