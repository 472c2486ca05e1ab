/*
 * Gives each mesh an identity and keeps its derived data, the bounds and version, in step with
 * edits to its public vertex list, provided Changed is called after them.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace engine::render {

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    Bounds out;
    // The corners of an empty box are huge sentinel values, and transforming them would give a box
    // that no longer counts as empty.
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 takes max.x, min.y, max.z.
        const Vector3 corner(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
        out.Encapsulate(Vector3(m * Vector4(corner, 1)));
    }
    return out;
}

Mesh::Mesh() : id_(nextMeshId++) {}

void Mesh::Changed() {
    bounds_ = Bounds();
    for (const Vertex& v : vertices) bounds_.Encapsulate(v.position);
    ++version_;
}

void Mesh::Validate() const {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("mesh index " + std::to_string(i) + " is past the " +
                                        std::to_string(vertices.size()) + " vertices");
}

}  // namespace engine::render
