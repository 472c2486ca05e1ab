/*
 * Tells whether a renderer holds a static batch, and computes its world box by transforming the
 * mesh's local bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/StaticBatch.h"

namespace engine::render {

bool MeshRenderer::isBatched() const {
    return static_cast<bool>(batch_);
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine::render
