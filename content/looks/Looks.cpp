/*
 * Small helpers for building models in code: they make materials, hang child objects and mesh
 * pieces under a parent, and compute transforms and shades. Piece builds on Child, and Unlit
 * starts from a Toon material.
 */
#include "content/looks/Looks.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace content::looks {

namespace r = engine::render;

r::MaterialPtr Toon(const std::string& name, engine::Color colour, float outline,
                    r::ProceduralTexture texture, engine::Color pattern, float textureScale) {
    auto m = std::make_shared<r::Material>();
    m->name = name;
    m->color = colour;
    m->outlineWidth = outline;
    m->texture = texture;
    m->textureColor = pattern;
    m->textureScale = textureScale;
    return m;
}

r::MaterialPtr Unlit(const std::string& name, engine::Color colour) {
    auto m = Toon(name, colour);
    m->unlit = true;
    // An unlit material shows its plain colour, so the rim light is turned off too. An alpha below
    // 1 makes it transparent.
    m->rimStrength = 0;
    m->transparent = colour.a < 1;
    return m;
}

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& at,
                          const engine::Quaternion& rotation) {
    engine::GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    // Position and rotation are relative to the parent.
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(rotation);
    return o;
}

engine::GameObject* Piece(engine::GameObject& parent, const std::string& name, r::MeshPtr mesh,
                          r::MaterialPtr material, const engine::Vector3& at, bool isStatic,
                          const engine::Quaternion& rotation) {
    engine::GameObject* o = Child(parent, name, at, rotation);
    auto* mr = o->AddComponent<r::MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->material = std::move(material);
    mr->isStatic = isStatic;
    return o;
}

engine::Matrix4 At(const engine::Vector3& position, const engine::Quaternion& rotation,
                   const engine::Vector3& scale) {
    // Scaling the rotation's columns gives translation * rotation * scale: a point is scaled along
    // its own axes first, then turned, then moved.
    engine::Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = engine::Vector4(position, 1);
    return m;
}

engine::Quaternion Yaw(float degrees) {
    return engine::math::Euler(0, degrees, 0);
}

// Alpha is kept; an `f` of 0.5 halves the colour, and one above 1 brightens it.
engine::Color Darker(engine::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace content::looks
