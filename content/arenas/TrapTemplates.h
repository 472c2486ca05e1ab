#pragma once
// The traps of the arenas, built procedurally: ground punchers with their handler, spring
// traps, puncher rollers, bouncers and spinners, and the shark template "Shark/Shark".
#include "content/arenas/ArenaLayout.h"

namespace engine {
class GameObject;
}

namespace content {

// Builds one trap (or, for ground punchers, a handler with its punchers) under `parent`.
engine::GameObject* BuildTrap(engine::GameObject& parent, const TrapSpec& setup);
// A shark that circles the arena round `parent`'s origin as scenery, now and then diving.
engine::GameObject* BuildCirclingShark(engine::GameObject& parent, float radius, float startAngle,
                                       float speed, bool otherWay);
void RegisterTrapTemplates();

}  // namespace content
