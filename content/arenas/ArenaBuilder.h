#pragma once
// Builds one arena environment from its layout: the floating island with its ground, ramps,
// walls and props, the water, sharks and death zone round it, its safe circle, spawn and throw
// points, generic traps and small props.
#include <string>
#include <vector>

#include "content/arenas/ArenaLayout.h"
#include "game/match/EnvironmentManager.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

// The names of the materials every arena makes from its palette (the prop files use them).
std::vector<std::string> ArenaMaterialNames();

// The environment's root object, active; `set` receives what it brings along.
engine::GameObject* BuildEnvironment(engine::World& world, const ArenaLayout& layout, int index,
                                     EnvironmentManager::EnvironmentSet& set);

}  // namespace content
