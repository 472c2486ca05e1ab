#pragma once
// The traps of the arenas, built procedurally: ground punchers with their handler, spring
// traps, puncher rollers, bouncers and spinners, and the shark template "Shark/Shark".
#include "content/arenas/ArenaLayout.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace content {

// Builds one trap (or, for ground punchers, a handler with its punchers) under `parent`.
engine::GameObject* BuildTrap(engine::GameObject& parent, const TrapPlacement& setup);
// A shark that circles the arena round `parent`'s origin as scenery, now and then diving.
engine::GameObject* BuildCirclingShark(engine::GameObject& parent, float radius, float startAngle,
                                       float speed, bool otherWay);
void RegisterTrapTemplates();

struct ColliderPlan;
// Adds the collider a trap part or a small prop declares (TrapKinds.h).
engine::Collider* AddCollider(engine::GameObject& on, const ColliderPlan& plan);

}  // namespace content
