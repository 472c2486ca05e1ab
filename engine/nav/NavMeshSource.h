#pragma once
// Geometry that takes part in the navigation bake. Walkable sources become floor where
// their slope allows it; the others only block (walls, obstacles, props). The shape is the
// object's box colliders or rendered meshes, boxes given here, or a triangle mesh, all in
// local space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::nav {

struct NavBox {
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
};

class NavMeshSource : public Behaviour {
public:
    bool walkable = true;
    bool useBoxColliders = false;   // the non-trigger box colliders of this object
    bool useMeshRenderers = false;  // the meshes drawn by this object's mesh renderers
    std::vector<NavBox> boxes;
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle, counter-clockwise seen from above

    // Appends this source's world-space triangles; returns how many were added.
    int CollectTriangles(std::vector<float>& verts, std::vector<int>& tris) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::nav
