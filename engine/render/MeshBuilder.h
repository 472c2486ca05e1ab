#pragma once
// Composes meshes from primitives: content code builds a fighter, a trap or an arena
// piece by adding shapes, each placed by a matrix, and takes one mesh at the end.
// Every shape comes with outward normals and UVs; triangles wind so that their geometric
// normal points outwards.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshBuilder {
public:
    // Sizes are full extents; every shape is centred on the origin of its placement.
    MeshBuilder& AddBox(const Vector3& size, const Matrix4& at = Matrix4(1));
    MeshBuilder& AddRoundedBox(const Vector3& size, float radius, int segments = 4,
                               const Matrix4& at = Matrix4(1));
    MeshBuilder& AddSphere(float radius, int segments = 24, int rings = 16, const Matrix4& at = Matrix4(1));
    // Along the Y axis; `height` includes both caps (at least 2 × radius).
    MeshBuilder& AddCapsule(float radius, float height, int segments = 20, const Matrix4& at = Matrix4(1));
    MeshBuilder& AddCylinder(float radius, float height, int segments = 24, const Matrix4& at = Matrix4(1));
    // Base at −height/2, tip at +height/2.
    MeshBuilder& AddCone(float radius, float height, int segments = 24, const Matrix4& at = Matrix4(1));
    // Facing +Y, width along X, depth along Z; UVs repeat `uvScale` times across it.
    MeshBuilder& AddPlane(float width, float depth, int subdivisions = 1, float uvScale = 1,
                          const Matrix4& at = Matrix4(1));
    // Around the Y axis in the XZ plane.
    MeshBuilder& AddTorus(float majorRadius, float minorRadius, int segments = 24, int sides = 12,
                          const Matrix4& at = Matrix4(1));
    MeshBuilder& Append(const Mesh& mesh, const Matrix4& at = Matrix4(1));

    size_t vertexCount() const { return vertices_.size(); }
    // The mesh made so far (the builder keeps its contents and can go on).
    MeshPtr Build() const;

    // One-shape meshes.
    static MeshPtr Box(const Vector3& size) { return MeshBuilder().AddBox(size).Build(); }
    static MeshPtr Sphere(float radius) { return MeshBuilder().AddSphere(radius).Build(); }
    static MeshPtr Capsule(float radius, float height) {
        return MeshBuilder().AddCapsule(radius, height).Build();
    }
    static MeshPtr Cylinder(float radius, float height) {
        return MeshBuilder().AddCylinder(radius, height).Build();
    }
    static MeshPtr Cone(float radius, float height) { return MeshBuilder().AddCone(radius, height).Build(); }
    static MeshPtr Plane(float width, float depth, float uvScale = 1) {
        return MeshBuilder().AddPlane(width, depth, 1, uvScale).Build();
    }
    static MeshPtr Torus(float majorRadius, float minorRadius) {
        return MeshBuilder().AddTorus(majorRadius, minorRadius).Build();
    }
    static MeshPtr RoundedBox(const Vector3& size, float radius) {
        return MeshBuilder().AddRoundedBox(size, radius).Build();
    }

private:
    uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Matrix4& at);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A (columns+1) × (rows+1) grid of vertices from a surface function of (u, v) in [0, 1].
    template <class F>
    void AddGrid(int columns, int rows, const Matrix4& at, F surface);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::render
