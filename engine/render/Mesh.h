#pragma once
// Triangle geometry shared by renderers: positions, normals and texture coordinates, with
// 32-bit indices. Meshes are shared objects; the GL renderer uploads each one once and
// again only when its version changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct Vertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0, 0};
};

// Axis-aligned box; empty until something is added.
struct Bounds {
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};
    bool empty() const { return min.x > max.x; }
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const Vector3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    // The box around this one after a transform.
    Bounds Transformed(const Matrix4& m) const;
};

class Mesh {
public:
    Mesh();
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    const Bounds& bounds() const { return bounds_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Call after changing vertices or indices: recomputes the bounds and bumps the version.
    void Changed();
    // Throws std::invalid_argument when an index points past the vertices or the index
    // count is not a multiple of three.
    void Validate() const;

private:
    uint64_t id_;
    uint64_t version_ = 1;
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine::render
