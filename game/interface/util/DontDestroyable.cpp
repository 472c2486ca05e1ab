/*
 * Exempts its object from scene unloading as soon as it wakes.
 */
#include "game/interface/util/DontDestroyable.h"

#include "engine/core/World.h"

void DontDestroyable::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}
