#pragma once
// Marks an arena for navigation: the mesh is baked from the world's NavMeshSource geometry
// with these agent settings when the arena loads (or when the sources change).
#include <string>

#include "engine/core/Component.h"

namespace engine::nav {

class NavMeshSurface : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    // Bakes now; false (with an error logged naming the arena) when nothing is walkable.
    bool BuildNavMesh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::nav
