/*
 * Asks the navigation system for a new bake whenever a link is switched on or off.
 */
#include "engine/nav/OffMeshLink.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine::nav {

void OffMeshLink::OnEnable() {
    world().GetSystem<NavMeshSystem>().RequestBake();
}
void OffMeshLink::OnDisable() {
    if (auto* sys = world().FindSystem<NavMeshSystem>()) sys->RequestBake();
}

}  // namespace engine::nav
