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
    bool toon = true;

    // Texture offsets by texture property name ("_MainTex" is the main texture).
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    const std::map<std::string, Vector2>& textureOffsets() const { return offsets_; }

private:
    std::map<std::string, Vector2> offsets_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
