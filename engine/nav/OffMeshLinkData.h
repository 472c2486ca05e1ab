#pragma once
// What an agent standing on an off-mesh link knows about it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::nav {

class OffMeshLink;

struct OffMeshLinkData {
    bool valid = false;  // the agent is on a link
    bool activated = false;
    Vector3 startPos{0, 0, 0};  // on the mesh, where the agent stepped onto the link
    Vector3 endPos{0, 0, 0};    // on the mesh, where the link lands
    Ref<OffMeshLink> offMeshLink;
};

}  // namespace engine::nav
