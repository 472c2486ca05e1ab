#pragma once
// The material slot of one of a fighter's body meshes: what its renderer draws the mesh
// with. The colour flash swaps it.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class FighterMeshMaterial : public engine::Behaviour {
public:
    engine::render::MaterialPtr material;
};
