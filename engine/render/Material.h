#pragma once
// Surface look shared by renderers. Materials are shared objects: changing one (its colour or
// a texture offset) changes every surface that uses it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine::render {

enum class ProceduralTexture { None, Checker, Stripes, Noise, Water };

class Material {
public:
    std::string name;
    Color color = Color::White();
    ProceduralTexture texture = ProceduralTexture::None;
    float textureScale = 1.0f;
    Color textureColor = Color(0.8f, 0.8f, 0.8f, 1);
    bool toon = true;  // banded (cartoon) light instead of smooth shading

    // Rim light: a bright edge facing away from the camera, part of the cartoon look.
    float rimStrength = 0.35f;
    Color rimColor = Color(1, 1, 1, 1);
    // Ink outline drawn around every surface with this material (world units, 0 = none).
    float outlineWidth = 0;
    Color outlineColor = Color(0.08f, 0.06f, 0.1f, 1);
    // Drawn without light or shadow (sky, effects).
    bool unlit = false;
    // Colour alpha below 1 blends with what is behind (drawn after the opaque surfaces).
    bool transparent = false;

    // Texture offsets by texture property name ("_MainTex" is the main texture, the one the
    // procedural texture is sampled from).
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    const std::map<std::string, Vector2>& textureOffsets() const { return offsets_; }

    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }

private:
    std::map<std::string, Vector2> offsets_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
