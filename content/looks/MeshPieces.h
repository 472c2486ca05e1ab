#pragma once
// Reading a procedural look from a declaration: colours, and a list of placed primitive pieces
// that together make one mesh, e.g.
//   {"shape": "Cone", "radius": 0.13, "height": 0.16, "segments": 18, "at": [0, 0.6, 0],
//    "rotation": [180, 0, 0], "scale": [1, 1, 0.35]}
// Shapes: Box (size), RoundedBox (size, radius, segments), Sphere (radius, segments, rings),
// Capsule, Cylinder and Cone (radius, height, segments), Torus (radius, tube, segments, sides).
// "at" is required; "rotation" (Euler degrees) and "scale" are optional; segment counts left out
// take the mesh builder's own.
#include "engine/asset/AssetReader.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::looks {

// [r, g, b] with parts from 0 to 1, opaque.
engine::Color ReadColour(const engine::asset::Node& node);
// [r, g, b, a] with parts from 0 to 1.
engine::Color ReadColourWithAlpha(const engine::asset::Node& node);

// A non-empty list of pieces, built into one mesh.
engine::render::MeshPtr ReadMeshPieces(const engine::asset::Node& list);

}  // namespace content::looks
