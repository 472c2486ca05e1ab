#pragma once
// Combines the static scenery under an object into one buffer per material (and layer),
// so that an arena draws in a handful of calls instead of one per piece.
#include "engine/core/GameObject.h"

namespace engine::render {

class StaticBatching {
public:
    // Takes every active, enabled MeshRenderer marked `isStatic` under `root` (root
    // included) that is not batched yet. Returns the number of renderers combined.
    static int Combine(GameObject& root);
};

}  // namespace engine::render
