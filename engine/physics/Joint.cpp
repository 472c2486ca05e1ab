/*
 * Enters a joint in the physics world when it is enabled and takes it out again when it is
 * disabled.
 */
#include "engine/physics/Joint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Joint::Joint() : id_(physics_detail::NextPhysicsId()) {}

void Joint::OnEnable() {
    PhysicsWorld::Of(world()).Register(*this);
}

void Joint::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

}  // namespace engine
