/*
 * Builds every primitive by bending a flat (u, v) grid: a shape passes AddGrid a function giving
 * position and normal, AddVertex places the results, and AddTriangle fixes the winding and drops
 * collapsed cells. Shapes therefore need correct outward normals but need not care about triangle
 * order. Append bypasses the grid and keeps the source's triangles. All shapes accumulate in the
 * same two arrays, which Build copies into a mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine::render {

namespace {
constexpr float Pi = 3.14159265358979f;

void RequirePositive(float v, const char* what) {
    // Written as a negation so that NaN is rejected as well as zero and negatives.
    if (!(v > 0)) throw std::invalid_argument(std::string("mesh builder: ") + what + " must be positive");
}
}  // namespace

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Matrix4& at) {
    // The inverse transpose keeps normals perpendicular under uneven scaling, where the plain
    // matrix would tilt them. It needs an invertible placement, so a scale of zero on an axis is
    // not allowed.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(at)));
    Vertex v;
    v.position = Vector3(at * Vector4(p, 1));
    v.normal = math::Normalized(normalMatrix * n);
    v.uv = uv;
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Wind so that the face normal agrees with the vertex normals; degenerate triangles
    // (at the poles of a sphere) are dropped.
    const Vector3& pa = vertices_[a].position;
    const Vector3 face = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
    // The cross product is twice the triangle's area long, so this squared test drops areas below
    // about 5e-8, measured after placement. Very small shapes can lose real triangles here.
    if (glm::dot(face, face) < 1e-14f) return;
    const Vector3 n = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
    // Normals are already in placed space and still point outwards under a mirroring matrix, so
    // mirrored shapes also get the right winding.
    if (glm::dot(face, n) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

// Both ends of each row and column are sampled, so a closed shape has two vertices at its seam,
// one with u = 0 and one with u = 1; sharing them would squeeze the whole texture into the last
// cell.
template <class F>
void MeshBuilder::AddGrid(int columns, int rows, const Matrix4& at, F surface) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
            Vector3 p, n;
            Vector2 uv(u, v);
            // A surface function taking a fifth argument may replace the default UV, which is the
            // grid position itself.
            if constexpr (std::is_invocable_v<F, float, float, Vector3&, Vector3&, Vector2&>)
                surface(u, v, p, n, uv);
            else
                surface(u, v, p, n);
            AddVertex(p, n, uv, at);
        }
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With 2 columns the stride is 3, so the second cell of the first row starts at base +
            // 1 and gives triangles (1, 2, 5) and (1, 5, 4) relative to base.
            const uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            AddTriangle(i0, i0 + 1, i0 + stride + 1);
            AddTriangle(i0, i0 + stride + 1, i0 + stride);
        }
}

MeshBuilder& MeshBuilder::AddBox(const Vector3& size, const Matrix4& at) {
    RequirePositive(std::min({size.x, size.y, size.z}), "box size");
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            const Vector3 t = axes[(axis + 1) % 3], b = axes[(axis + 2) % 3];
            // Each face gets four vertices of its own, 24 per box, because corners shared between
            // faces could hold only one normal and the edges would shade as if round. The dot
            // products pick the half size along each face axis.
            const float ht = glm::dot(h, t), hb = glm::dot(h, b), hn = glm::dot(h, axes[axis]);
            AddGrid(1, 1, at, [&](float u, float v, Vector3& p, Vector3& nn) {
                p = n * hn + t * ((u * 2 - 1) * ht) + b * ((v * 2 - 1) * hb);
                nn = n;
            });
        }
    return *this;
}

MeshBuilder& MeshBuilder::AddRoundedBox(const Vector3& size, float radius, int segments, const Matrix4& at) {
    RequirePositive(std::min({size.x, size.y, size.z}), "rounded box size");
    const Vector3 h = size * 0.5f;
    // At the upper limit the inner box has no thickness along the shortest side; a cube then
    // becomes a sphere.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const Vector3 inner = h - Vector3(radius);
    segments = std::max(1, segments);
    // Each face is a grid whose outer rows bend around the edges: points of a cube are
    // pulled onto the rounded surface around the inner box.
    const int n = 2 * segments + 1;
    // With half = 1, in = 0.75 and 4 segments, n is 9: t = 2/9 gives s = 2 and -0.875, t = 4/9
    // gives -0.75 and t = 5/9 gives 0.75. Grid points fall on whole values of s, so the last
    // return is reached only through rounding, where it joins its neighbours without a jump.
    auto coord = [&](float t, float half, float in) {
        // t in [0, 1] -> [-half, half], with the middle segment spanning the flat part.
        const float s = t * n;
        if (s <= segments) return -half + (half - in) * (s / segments);
        if (s >= segments + 1) return in + (half - in) * ((s - segments - 1) / segments);
        return -in + 2 * in * (s - segments);
    };
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 nrm = axes[axis] * sign;
            const int ti = (axis + 1) % 3, bi = (axis + 2) % 3;
            AddGrid(n, n, at, [&](float u, float v, Vector3& p, Vector3& nn, Vector2& uv) {
                Vector3 cube(0);
                cube[axis] = sign * h[axis];
                cube[ti] = coord(u, h[ti], inner[ti]);
                cube[bi] = coord(v, h[bi], inner[bi]);
                // UVs follow the surface, not the uneven grid, so textures keep their scale.
                uv = Vector2((cube[ti] + h[ti]) / (2 * h[ti]), (cube[bi] + h[bi]) / (2 * h[bi]));
                // The nearest point of the inner box is the centre of the rounding. Over the flat
                // part d has only the face's own component, so the normal is the face normal; near
                // edges and corners it turns smoothly. For a box of size 2 with radius 0.25, the
                // cube corner (1, 1, 1) has core 0.75 on each axis and lands at about 0.894 on
                // each.
                const Vector3 core = glm::clamp(cube, -inner, inner);
                const Vector3 d = cube - core;
                // With radius 0 the core equals the cube point and d has no direction, so the face
                // normal stands in.
                nn = glm::length(d) > 1e-6f ? glm::normalize(d) : nrm;
                p = core + nn * radius;
                if (radius <= 0) p = cube;
            });
        }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings, const Matrix4& at) {
    RequirePositive(radius, "sphere radius");
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    AddGrid(segments, rings, at, [&](float u, float v, Vector3& p, Vector3& n) {
        // phi runs from the bottom pole (y = -radius) to the top one. The first and last rows each
        // collapse to a point, and AddTriangle discards the empty half of every cell there.
        const float theta = u * 2 * Pi, phi = v * Pi;
        n = Vector3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        p = n * radius;
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, int segments, const Matrix4& at) {
    RequirePositive(radius, "capsule radius");
    // A height too small for both caps is raised, which leaves half = 0: the body row collapses
    // and the result is a sphere.
    height = std::max(height, 2 * radius);
    const float half = height * 0.5f - radius;
    segments = std::max(3, segments);
    const int capRings = std::max(2, segments / 4);
    // Lower cap, body, upper cap as one grid so the seams share rows.
    const int rows = 2 * capRings + 1;
    // With 20 segments there are 5 rings per cap and 11 rows. Rows 0 to 5 form the lower cap and
    // rows 6 to 11 the upper one; rows 5 and 6 both lie at the equator angle, at y = -half and
    // +half, so the single cell between them is the straight body.
    AddGrid(segments, rows, at, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2 * Pi;
        const float row = v * rows;
        float phi, y;
        if (row <= capRings) {
            phi = row / capRings * (Pi / 2);
            y = -half;
        } else if (row >= capRings + 1) {
            phi = Pi / 2 + (row - capRings - 1) / capRings * (Pi / 2);
            y = half;
        } else {
            phi = Pi / 2;
            y = -half + (row - capRings) * 2 * half;
        }
        n = Vector3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        p = n * radius + Vector3(0, y, 0);
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments, const Matrix4& at) {
    RequirePositive(radius, "cylinder radius");
    RequirePositive(height, "cylinder height");
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    AddGrid(segments, 1, at, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2 * Pi;
        n = Vector3(std::cos(theta), 0, std::sin(theta));
        p = n * radius + Vector3(0, v * height - h, 0);
    });
    for (float sign : {1.0f, -1.0f})
        AddGrid(segments, 1, at, [&](float u, float v, Vector3& p, Vector3& n) {
            const float theta = u * 2 * Pi;
            p = Vector3(std::cos(theta) * radius * v, sign * h, std::sin(theta) * radius * v);
            n = Vector3(0, sign, 0);
        });
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(float radius, float height, int segments, const Matrix4& at) {
    RequirePositive(radius, "cone radius");
    RequirePositive(height, "cone height");
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // Down the side, the outline moves radius outwards for every height, so a normal with 1
    // outwards and radius / height upwards is perpendicular to it. Radius 1 and height 2 give a
    // slope of 0.5.
    const float slope = radius / height;
    AddGrid(segments, 1, at, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2 * Pi;
        n = math::Normalized(Vector3(std::cos(theta), slope, std::sin(theta)));
        // All tip vertices share one position but keep separate normals, each facing its own
        // direction, so shading runs around the cone up to the tip.
        p = Vector3(std::cos(theta) * radius * (1 - v), v * height - h, std::sin(theta) * radius * (1 - v));
    });
    AddGrid(segments, 1, at, [&](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2 * Pi;
        p = Vector3(std::cos(theta) * radius * v, -h, std::sin(theta) * radius * v);
        n = Vector3(0, -1, 0);
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddPlane(float width, float depth, int subdivisions, float uvScale,
                                   const Matrix4& at) {
    RequirePositive(width, "plane width");
    RequirePositive(depth, "plane depth");
    subdivisions = std::max(1, subdivisions);
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    AddGrid(subdivisions, subdivisions, at, [&](float u, float v, Vector3& p, Vector3& n) {
        p = Vector3((u - 0.5f) * width, 0, (v - 0.5f) * depth);
        n = Vector3(0, 1, 0);
    });
    // Starts at the first vertex of this plane, so shapes added earlier keep their UVs. A scale of
    // 4 makes them run from 0 to 4.
    for (size_t i = first; i < vertices_.size(); ++i) vertices_[i].uv *= uvScale;
    return *this;
}

MeshBuilder& MeshBuilder::AddTorus(float majorRadius, float minorRadius, int segments, int sides,
                                   const Matrix4& at) {
    RequirePositive(majorRadius, "torus radius");
    RequirePositive(minorRadius, "torus tube radius");
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    AddGrid(segments, sides, at, [&](float u, float v, Vector3& p, Vector3& n) {
        // theta goes around the ring and phi around the tube: phi = 0 is the outermost line, and
        // phi = Pi faces the central axis. Both directions close on themselves, so there is a seam
        // along each.
        const float theta = u * 2 * Pi, phi = v * 2 * Pi;
        const Vector3 ring(std::cos(theta), 0, std::sin(theta));
        n = ring * std::cos(phi) + Vector3(0, std::sin(phi), 0);
        p = ring * majorRadius + n * minorRadius;
    });
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Matrix4& at) {
    // Checked before anything is added, so a mesh that throws leaves the builder unchanged.
    mesh.Validate();
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (const Vertex& v : mesh.vertices) AddVertex(v.position, v.normal, v.uv, at);
    // A mirroring placement turns the winding inside out; flip it back.
    const bool mirrored = glm::determinant(glm::mat3(at)) < 0;
    // The source's own winding is kept rather than derived from normals, and thin triangles are
    // not dropped, unlike in AddTriangle.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                       c = base + mesh.indices[i + 2];
        if (mirrored)
            indices_.insert(indices_.end(), {a, c, b});
        else
            indices_.insert(indices_.end(), {a, b, c});
    }
    return *this;
}

MeshPtr MeshBuilder::Build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices_;
    mesh->indices = indices_;
    // Needed for the bounds, which would otherwise stay empty. The arrays are copies, so later
    // additions to the builder do not reach this mesh.
    mesh->Changed();
    return mesh;
}

}  // namespace engine::render
