/*
 * Turns the shapes of one object into world-space triangles for the navigation bake and asks for a
 * new bake when the component is switched on or off. Colliders, drawn meshes, listed boxes and the
 * explicit triangle mesh are appended in turn to buffers that other sources may already have
 * filled. Indices are therefore shifted by the number of vertices present before each shape, and
 * the returned count tells the caller which triangles are this source's.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine::nav {

namespace {

// The result is the new vertex's index: with 6 floats already stored, the push makes 9, and 9 / 3
// - 1 gives 2.
int AddVertex(std::vector<float>& verts, const Vector3& p) {
    verts.push_back(p.x);
    verts.push_back(p.y);
    verts.push_back(p.z);
    return static_cast<int>(verts.size() / 3) - 1;
}

// Twelve triangles, wound so that Recast sees the top face as floor.
int AddBox(const Transform& t, const Vector3& center, const Vector3& size, std::vector<float>& verts,
           std::vector<int>& tris) {
    const Vector3 h = size * 0.5f;
    int v[8];
    // The bits of i choose the side on x, y and z, so corner 6 (binary 110) is -x, +y, +z. The
    // face table below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local =
            center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        v[i] = AddVertex(verts, t.TransformPoint(local));
    }
    static const int faces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const auto& f : faces) {
        tris.insert(tris.end(), {v[f[0]], v[f[1]], v[f[2]]});
        tris.insert(tris.end(), {v[f[0]], v[f[2]], v[f[3]]});
    }
    return 12;
}

}  // namespace

int NavMeshSource::CollectTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
    const Transform& t = transform();
    int added = 0;
    if (useBoxColliders)
        for (BoxCollider* box : gameObject().GetComponents<BoxCollider>())
            if (box->enabled() && !box->isTrigger())
                added += AddBox(t, box->center(), box->size(), verts, tris);
    if (useMeshRenderers)
        for (render::MeshRenderer* r : gameObject().GetComponents<render::MeshRenderer>()) {
            if (!r->enabled() || !r->mesh) continue;
            const render::Mesh& mesh = *r->mesh;
            // Taken before this mesh's vertices are appended, otherwise its indices would point
            // past them.
            const int base = static_cast<int>(verts.size() / 3);
            for (const auto& v : mesh.vertices) AddVertex(verts, t.TransformPoint(v.position));
            // The bound i + 2 leaves out an incomplete triple at the end of the index list.
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                tris.insert(tris.end(), {base + static_cast<int>(mesh.indices[i]),
                                         base + static_cast<int>(mesh.indices[i + 1]),
                                         base + static_cast<int>(mesh.indices[i + 2])});
                ++added;
            }
        }
    for (const NavBox& b : boxes) added += AddBox(t, b.center, b.size, verts, tris);
    if (!indices.empty()) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3& p : vertices) AddVertex(verts, t.TransformPoint(p));
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k)
                ok = ok && indices[i + k] >= 0 && indices[i + k] < static_cast<int>(vertices.size());
            if (!ok) continue;  // the bake refuses such a source before collecting it
            tris.insert(tris.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
            ++added;
        }
    }
    return added;
}

void NavMeshSource::OnEnable() {
    world().GetSystem<NavMeshSystem>().RequestBake();
}
// The system is looked up and may be absent here, in which case there is nothing to bake again.
void NavMeshSource::OnDisable() {
    if (auto* sys = world().FindSystem<NavMeshSystem>()) sys->RequestBake();
}

}  // namespace engine::nav
