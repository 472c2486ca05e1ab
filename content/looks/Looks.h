#pragma once
// Small helpers for the procedural look of every template (arenas, traps, fighters, weapons,
// bots, the menu, the test scenes): cartoon materials, placed mesh pieces and placement
// matrices, so that a look is made one way everywhere.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content::looks {

engine::render::MaterialPtr Toon(
    const std::string& name, engine::Color colour, float outline = 0.0f,
    engine::render::ProceduralTexture texture = engine::render::ProceduralTexture::None,
    engine::Color pattern = engine::Color(1, 1, 1, 1), float textureScale = 1);
engine::render::MaterialPtr Unlit(const std::string& name, engine::Color colour);

// A child object drawing `mesh`; static scenery is marked for batching.
engine::GameObject* Piece(engine::GameObject& parent, const std::string& name, engine::render::MeshPtr mesh,
                          engine::render::MaterialPtr material, const engine::Vector3& at, bool isStatic,
                          const engine::Quaternion& rotation = engine::math::Identity());
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& at,
                          const engine::Quaternion& rotation = engine::math::Identity());

engine::Matrix4 At(const engine::Vector3& position,
                   const engine::Quaternion& rotation = engine::math::Identity(),
                   const engine::Vector3& scale = engine::Vector3(1));
engine::Quaternion Yaw(float degrees);

engine::Color Darker(engine::Color c, float f);

}  // namespace content::looks
