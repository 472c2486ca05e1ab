/*
 * Keeps texture offsets by property name, where a property never set reads as zero and gains no
 * entry.
 */
#include "engine/render/Material.h"

namespace engine::render {

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2(0, 0) : it->second;
}

void Material::SetTextureOffset(const std::string& property, const Vector2& offset) {
    offsets_[property] = offset;
}

}  // namespace engine::render
