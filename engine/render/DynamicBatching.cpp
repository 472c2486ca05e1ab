#include "engine/render/DynamicBatching.h"

#include <algorithm>
#include <utility>

namespace engine::render {

namespace {

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameLook(const HighlightLook& a, const HighlightLook& b) {
    if (a.on != b.on) return false;
    if (!a.on) return true;
    return a.outline == b.outline && a.glow == b.glow && a.innerGlow == b.innerGlow &&
           a.overlay == b.overlay && a.outlineDownsampling == b.outlineDownsampling &&
           SameColor(a.outlineColor, b.outlineColor) && SameColor(a.glowColor, b.glowColor);
}

// Everything the renderer reads from a material. Fighters of one animal each hold their own
// copy of its materials (a hit flashes one fighter only), alike until one of them flashes.
bool SameSurface(const Material& a, const Material& b) {
    if (&a == &b) return true;
    const Vector2 oa = a.mainTextureOffset(), ob = b.mainTextureOffset();
    return SameColor(a.color, b.color) && a.texture == b.texture && a.textureScale == b.textureScale &&
           SameColor(a.textureColor, b.textureColor) && a.toon == b.toon && a.rimStrength == b.rimStrength &&
           SameColor(a.rimColor, b.rimColor) && a.outlineWidth == b.outlineWidth &&
           SameColor(a.outlineColor, b.outlineColor) && a.unlit == b.unlit &&
           a.transparent == b.transparent && oa == ob;
}

bool SameGroup(const DrawItem& a, const DrawItem& b) {
    return a.castShadows == b.castShadows && SameSurface(*a.material, *b.material) &&
           SameLook(a.highlight, b.highlight);
}

}  // namespace

void DynamicBatcher::Merge(std::vector<DrawItem>& items, bool buildMeshes) {
    mergedItems_ = batches_ = 0;
    const size_t n = items.size();
    // The group of each item: the index of the first item of its kind, or -1 when it is
    // not to be combined.
    groupOf_.assign(n, -1);
    std::vector<int> firsts;
    std::vector<int> counts;
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& d = items[i];
        if (!d.mesh || !d.material || d.mesh->vertices.size() > maxVertices) continue;
        int g = -1;
        for (size_t k = 0; k < firsts.size(); ++k)
            if (SameGroup(items[static_cast<size_t>(firsts[k])], d)) {
                g = static_cast<int>(k);
                break;
            }
        if (g < 0) {
            g = static_cast<int>(firsts.size());
            firsts.push_back(static_cast<int>(i));
            counts.push_back(0);
        }
        groupOf_[i] = g;
        ++counts[static_cast<size_t>(g)];
    }

    // One combined mesh per group of two or more, placed where its nearest item was.
    out_.clear();
    out_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const int g = groupOf_[i];
        if (g < 0 || counts[static_cast<size_t>(g)] < 2) {
            out_.push_back(std::move(items[i]));
            continue;
        }
        if (firsts[static_cast<size_t>(g)] != static_cast<int>(i)) continue;  // went into its group's mesh
        if (!buildMeshes) {
            DrawItem merged;
            merged.material = items[i].material;
            merged.castShadows = items[i].castShadows;
            merged.highlight = items[i].highlight;
            merged.distance = items[i].distance;
            for (size_t j = i; j < n; ++j)
                if (groupOf_[j] == g) {
                    merged.indexCount += items[j].indexCount;
                    ++mergedItems_;
                }
            ++batches_;
            out_.push_back(std::move(merged));
            continue;
        }
        const size_t slot = static_cast<size_t>(batches_++);
        if (pool_.size() <= slot) pool_.push_back(std::make_shared<Mesh>());
        Mesh& mesh = *pool_[slot];
        size_t vertexCount = 0, indexCount = 0;
        for (size_t j = i; j < n; ++j)
            if (groupOf_[j] == g) {
                vertexCount += items[j].mesh->vertices.size();
                indexCount += items[j].indexCount;
            }
        // Sized once: the buffers keep their capacity from frame to frame.
        mesh.vertices.resize(vertexCount);
        mesh.indices.resize(indexCount);
        Vertex* outV = mesh.vertices.data();
        uint32_t* outI = mesh.indices.data();
        for (size_t j = i; j < n; ++j) {
            if (groupOf_[j] != g) continue;
            const DrawItem& d = items[j];
            const glm::mat3 basis(d.model);
            const Vector3 origin(d.model[3]);
            // The shader normalises the normal after the (here identity) normal matrix, so
            // the inverse transpose alone gives the same direction.
            const glm::mat3 nm = glm::transpose(glm::inverse(basis));
            const bool mirrored = glm::determinant(basis) < 0;
            const uint32_t base = static_cast<uint32_t>(outV - mesh.vertices.data());
            for (const Vertex& v : d.mesh->vertices)
                *outV++ = {basis * v.position + origin, nm * v.normal, v.uv};
            const auto& src = d.mesh->indices;
            const size_t end = std::min<size_t>(src.size(), static_cast<size_t>(d.firstIndex) + d.indexCount);
            for (size_t t = d.firstIndex; t + 2 < end; t += 3) {
                *outI++ = base + src[t];
                *outI++ = base + src[mirrored ? t + 2 : t + 1];
                *outI++ = base + src[mirrored ? t + 1 : t + 2];
            }
            ++mergedItems_;
        }
        mesh.indices.resize(static_cast<size_t>(outI - mesh.indices.data()));
        mesh.Changed();
        DrawItem merged;
        merged.mesh = pool_[slot];
        merged.firstIndex = 0;
        merged.indexCount = static_cast<uint32_t>(mesh.indices.size());
        merged.material = items[i].material;
        merged.castShadows = items[i].castShadows;
        merged.highlight = items[i].highlight;
        merged.distance = items[i].distance;
        out_.push_back(std::move(merged));
    }
    items.swap(out_);
    // Meshes of groups that no longer exist are kept for later frames, emptied.
    for (size_t s = static_cast<size_t>(batches_); s < pool_.size(); ++s)
        if (!pool_[s]->indices.empty()) {
            pool_[s]->vertices.clear();
            pool_[s]->indices.clear();
            pool_[s]->Changed();
        }
}

}  // namespace engine::render
