/*
 * Queues a delayed destroy at each activation, which nothing here cancels.
 */
#include "game/interface/util/autoDestroy.h"

#include "engine/core/World.h"

void autoDestroy::OnEnable() {
    engine::Destroy(&gameObject(), destroyTime);
}
