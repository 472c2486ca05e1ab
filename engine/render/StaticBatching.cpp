/*
 * Merges static meshes under an object into shared world-space meshes and tells later whether a
 * merged piece is still valid. Combine collects the eligible renderers, appends their geometry to
 * one pending group per material, layer and shadow setting, then stores the groups in a
 * StaticBatch added to the root. SegmentCurrent compares a renderer with what Combine recorded for
 * it.
 */
#include "engine/render/StaticBatching.h"

#include <map>
#include <tuple>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace engine::render {

bool StaticBatch::SegmentCurrent(const Segment& s, const Group& g) {
    MeshRenderer* r = s.source.get();
    return r && r->isActiveAndEnabled() && r->material == g.material &&
           r->transform().version() == s.transformVersion;
}

int StaticBatching::Combine(GameObject& root) {
    std::vector<MeshRenderer*> sources;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>())
        if (r->isStatic && r->enabled() && !r->isBatched() && r->mesh && r->material &&
            !r->mesh->indices.empty())
            sources.push_back(r);
    // Leaves before AddComponent, so a root with nothing to combine gets no empty StaticBatch.
    if (sources.empty()) return 0;

    struct Pending {
        StaticBatch::Group group;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    // Materials are told apart by address, so two equal but separate ones make two groups. The
    // group's MaterialPtr keeps that address valid.
    std::map<std::tuple<const Material*, int, bool>, Pending> byKey;
    for (MeshRenderer* r : sources) {
        auto& p = byKey[{r->material.get(), r->gameObject().layer(), r->castShadows}];
        p.group.material = r->material;
        p.group.layer = r->gameObject().layer();
        p.group.castShadows = r->castShadows;
        const Matrix4 m = r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        // Taken before this mesh's vertices are appended, as its indices count from its own first
        // vertex.
        const uint32_t base = static_cast<uint32_t>(p.vertices.size());
        for (const Vertex& v : r->mesh->vertices)
            p.vertices.push_back(
                {Vector3(m * Vector4(v.position, 1)), math::Normalized(nm * v.normal), v.uv});
        StaticBatch::Segment seg;
        seg.source = r;
        seg.firstIndex = static_cast<uint32_t>(p.indices.size());
        seg.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
        seg.transformVersion = r->transform().version();
        const auto& src = r->mesh->indices;
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            p.indices.push_back(base + src[i]);
            // A mirroring transform reverses the winding, so the last two corners are swapped
            // back: with base 24 the triangle 0, 1, 2 becomes 24, 26, 25.
            p.indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
            p.indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
        }
        p.group.segments.push_back(seg);
    }

    auto* batch = root.AddComponent<StaticBatch>();
    int combined = 0;
    for (auto& [key, p] : byKey) {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = std::move(p.vertices);
        mesh->indices = std::move(p.indices);
        mesh->Changed();
        p.group.mesh = mesh;
        p.group.bounds = mesh->bounds();
        for (auto& seg : p.group.segments) {
            // Done before the group is moved into the batch, which would leave no segments here to
            // walk.
            seg.source->batch_ = batch;
            ++combined;
        }
        batch->groups.push_back(std::move(p.group));
    }
    return combined;
}

}  // namespace engine::render
