#pragma once
// Draws a mesh with a material at its object's placement. The material is a shared
// pointer that game code may swap at any time (the body colour flash does).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class StaticBatch;

class MeshRenderer : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Rendering; }
    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = true;
    // Scenery that never moves: static batching combines only renderers marked so.
    bool isStatic = false;

    // The mesh's bounds in world space (empty without a mesh).
    Bounds worldBounds() const;
    // True once static batching has taken this renderer into a combined buffer.
    bool isBatched() const;

private:
    friend class StaticBatching;
    Ref<StaticBatch> batch_;
};

}  // namespace engine::render
