#pragma once
// The looks of the trap kinds (assets/traps/) and the prop kinds (assets/props/): mesh pieces in
// the format of looks/MeshPieces.h whose lengths and positions may follow the placement, because
// a placed bouncer says its radius, a spinner its bar's length and a prop its scale.
//
// A size is a number, or a measure of a parameter of the placement:
//   {"times": "radius", "by": 0.55}                 radius × 0.55
//   {"times": "radius", "by": 2, "atLeast": 1.8}    the larger of radius × 2 and 1.8
//   {"times": "length", "plus": 0.6}                length + 0.6
//   {"times": "scale", "by": 0.24, "thenTimes": 0.3}
// Where plain numbers follow a parameter themselves (every length of a prop follows its scale),
// {"fixed": 0.04} is a size that does not. A piece may carry "offset", a shift made in the
// piece's own turned and scaled frame.
#include <string>
#include <utility>
#include <vector>

#include "engine/asset/AssetReader.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

// The parameters of one placement, by name, and how plain numbers are read.
class Sizes {
public:
    Sizes(std::vector<std::pair<std::string, float>> parameters, std::string plainTimes = "")
        : parameters_(std::move(parameters)), plainTimes_(std::move(plainTimes)) {}

    // A size anywhere (a length, a position part), from -1000 to 1000.
    float Of(const engine::asset::Node& node) const;
    // A size that must come out above 0.
    float Length(const engine::asset::Node& node) const;
    // [x, y, z], each part a size.
    engine::Vector3 Point(const engine::asset::Node& node) const;
    // [x, y, z] lengths, each above 0.
    engine::Vector3 Extent(const engine::asset::Node& node) const;

private:
    float Parameter(const engine::asset::Node& name) const;
    float Measure(const engine::asset::Node& node) const;
    std::vector<std::pair<std::string, float>> parameters_;
    std::string plainTimes_;
};

// A non-empty list of pieces made into one mesh.
engine::render::MeshPtr BuildSizedPieces(const engine::asset::Node& list, const Sizes& sizes);

// A cartoon material declared by a trap or prop file:
//   {"colour": [r, g, b], "outline": 0.03, "texture": "Stripes", "pattern": [r, g, b],
//    "textureScale": 3, "unlit": false}
// `named`: the declaration also holds its "name" (which the caller has read as `name`).
engine::render::MaterialPtr ReadMaterial(const std::string& name, const engine::asset::Node& node,
                                         bool named = false);

}  // namespace content
