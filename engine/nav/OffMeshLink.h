#pragma once
// A link between two points of the navigation mesh that are not joined by walkable ground
// (a gap, a step, a jump). Baked into the mesh with it: moving the ends needs a new bake.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace engine::nav {

class OffMeshLink : public Behaviour {
public:
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    bool biDirectional = true;  // false: from start to end only
    bool activated = true;
    // How far from each end the mesh may lie for the link to attach to it.
    float radius = 0.6f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::nav
