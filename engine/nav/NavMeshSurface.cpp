/*
 * Passes baking on to the world's NavMeshSystem: at once from BuildNavMesh, as a request when the
 * surface is enabled or disabled.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine::nav {

bool NavMeshSurface::BuildNavMesh() {
    return world().GetSystem<NavMeshSystem>().Bake();
}
void NavMeshSurface::OnEnable() {
    world().GetSystem<NavMeshSystem>().RequestBake();
}
void NavMeshSurface::OnDisable() {
    if (auto* sys = world().FindSystem<NavMeshSystem>()) sys->RequestBake();
}

}  // namespace engine::nav
