#pragma once
// Combines the moving pieces of a frame that look alike into one draw: opaque items with the
// same material (or materials alike in every field the renderer reads), shadow casting and
// highlight are put into one world-space mesh, rebuilt
// every frame. A fighter is a dozen small rigid parts in a few shared materials, so eight
// fighters collapse from about a hundred draws (times shadow and outline passes) into one
// per material.
//
// The picture does not change: vertices are moved by the item's model matrix on the CPU (the
// normal by its inverse transpose, the winding turned for mirrored parts) exactly as the
// shader would, and outline shells still grow along the world normal by the same width. Items
// keep their place in the front-to-back order at the position of the nearest one of their
// group. Big meshes (more than `maxVertices`) and items alone in their group are left as
// they are: moving their vertices on the CPU costs more than the draw it saves.
#include <cstddef>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine::render {

class DynamicBatcher {
public:
    size_t maxVertices = 1500;

    // Rewrites `items` (opaque, sorted front to back) with the groups merged. The combined
    // meshes are the batcher's own and are reused by the next call. Without `buildMeshes`
    // (a renderer that only counts) the merged items carry their counts and look but no mesh.
    void Merge(std::vector<DrawItem>& items, bool buildMeshes = true);

    // Items that went into combined meshes in the last call, and the meshes made of them.
    int mergedItems() const { return mergedItems_; }
    int batches() const { return batches_; }

private:
    std::vector<MeshPtr> pool_;
    std::vector<DrawItem> out_;
    std::vector<int> groupOf_;
    int mergedItems_ = 0, batches_ = 0;
};

}  // namespace engine::render
