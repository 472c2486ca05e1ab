/*
 * Builds meshes and materials from JSON in which a size may be a number or a small formula over
 * named parameters. BuildSizedPieces() hands each piece to AddPiece(), which resolves lengths and
 * positions through Sizes and adds the shape to one shared builder. Inside Sizes, Measure() works
 * out the value, Of() bounds it, and Length(), Point() and Extent() add the rules for their use.
 * ReadMaterial() is separate and involves no sizes.
 */
#include "content/arenas/SizedPieces.h"

#include <algorithm>
#include <cmath>

#include "content/looks/Looks.h"
#include "content/looks/MeshPieces.h"
#include "engine/render/MeshBuilder.h"

namespace content {

namespace {
using engine::asset::Node;
namespace r = engine::render;

// Generous bounds: a trap or a prop is a few metres, and nothing a placement scales may leave the
// world's range.
constexpr float kMaxSize = 1000;
// Counts are not sizes: they follow no parameter and have bounds of their own. Three is the fewest
// sides that enclose an area. The upper bound also serves for a sphere's rings, which may go down
// to 2.
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 128;

int Segments(const Node& piece, std::string_view key, int def) {
    return piece.IntIn(key, kMinSegments, kMaxSegments, def);
}

void AddPiece(r::MeshBuilder& b, const Node& piece, const Sizes& sizes) {
    enum class Shape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus };
    const Shape shape = piece.Enum<Shape>("shape", {{"Box", Shape::Box},
                                                    {"RoundedBox", Shape::RoundedBox},
                                                    {"Sphere", Shape::Sphere},
                                                    {"Capsule", Shape::Capsule},
                                                    {"Cylinder", Shape::Cylinder},
                                                    {"Cone", Shape::Cone},
                                                    {"Torus", Shape::Torus}});
    // The fields are checked per shape before any value is read, so a field that belongs to
    // another shape is reported by name. A new shape needs a case here and in the switch below.
    switch (shape) {
        case Shape::Box:
            piece.Only({"shape", "size", "at", "rotation", "scale", "offset"});
            break;
        case Shape::RoundedBox:
            piece.Only({"shape", "size", "radius", "segments", "at", "rotation", "scale", "offset"});
            break;
        case Shape::Sphere:
            piece.Only({"shape", "radius", "segments", "rings", "at", "rotation", "scale", "offset"});
            break;
        case Shape::Capsule:
        case Shape::Cylinder:
        case Shape::Cone:
            piece.Only({"shape", "radius", "height", "segments", "at", "rotation", "scale", "offset"});
            break;
        case Shape::Torus:
            piece.Only({"shape", "radius", "tube", "segments", "sides", "at", "rotation", "scale", "offset"});
            break;
    }
    const auto rotation = piece.Find("rotation");
    engine::Matrix4 at = looks::At(
        sizes.Point(piece["at"]), rotation ? engine::math::Euler(rotation->Vec3()) : engine::math::Identity(),
        piece.Vec3("scale", engine::Vector3(1)));
    // Multiplied on the right, so the offset applies first and is then turned and scaled along
    // with the piece. That lets a piece swing about a point other than its own centre. Both
    // positions follow the parameters, while "scale" holds plain factors.
    if (auto offset = piece.Find("offset")) at = at * looks::At(sizes.Point(*offset));
    auto length = [&](std::string_view key) { return sizes.Length(piece[key]); };
    switch (shape) {
        case Shape::Box:
            b.AddBox(sizes.Extent(piece["size"]), at);
            break;
        case Shape::RoundedBox:
            b.AddRoundedBox(sizes.Extent(piece["size"]), length("radius"), Segments(piece, "segments", 4),
                            at);
            break;
        case Shape::Sphere:
            b.AddSphere(length("radius"), Segments(piece, "segments", 24),
                        piece.IntIn("rings", 2, kMaxSegments, 16), at);
            break;
        case Shape::Capsule: {
            const float radius = length("radius");
            const float height = length("height");
            // The height includes both round ends. With radius 0.5 a height of 0.9 fails, and 1 is
            // accepted and leaves no straight part between the ends.
            if (height < 2 * radius) piece["height"].Fail("a height of at least twice the radius");
            b.AddCapsule(radius, height, Segments(piece, "segments", 20), at);
            break;
        }
        case Shape::Cylinder:
            b.AddCylinder(length("radius"), length("height"), Segments(piece, "segments", 24), at);
            break;
        case Shape::Cone:
            b.AddCone(length("radius"), length("height"), Segments(piece, "segments", 24), at);
            break;
        case Shape::Torus:
            b.AddTorus(length("radius"), length("tube"), Segments(piece, "segments", 24),
                       Segments(piece, "sides", 12), at);
            break;
    }
}

}  // namespace

float Sizes::Parameter(const Node& name) const {
    // Checked first because with no parameters OneOf would have no names to offer. Below, the
    // names are collected in the order of parameters_, so the index it returns fits both lists.
    if (parameters_.empty()) name.Fail("nothing: these sizes follow no parameter, write numbers");
    std::vector<std::string> names;
    for (const auto& [n, v] : parameters_) names.push_back(n);
    return parameters_[name.OneOf(names)].second;
}

float Sizes::Of(const Node& node) const {
    const float v = Measure(node);
    // The bound applies to the finished value, not the written one: 300 at a scale of 4 comes to
    // 1200 and fails. Written as a negated comparison so that NaN, which compares false with
    // everything, fails too.
    if (!(std::abs(v) <= kMaxSize))
        node.Fail("a size from -1000 to 1000 (it comes to " + std::to_string(v) + ")");
    return v;
}

float Sizes::Measure(const Node& node) const {
    // A bare number follows the plainTimes_ parameter if there is one: 2 with a scale of 1.5 comes
    // to 3. Without one it stands as written.
    if (node.IsNumber()) {
        const float k = node.Float();
        if (plainTimes_.empty()) return k;
        for (const auto& [n, v] : parameters_)
            if (n == plainTimes_) return k * v;
        node.Fail("a size (no parameter \"" + plainTimes_ + "\" to follow)");
    }
    if (!node.IsObject()) node.Fail("a number or a measure such as {\"times\": \"radius\", \"by\": 0.5}");
    // The way out of that scaling: the value is taken as it is, and no other field may stand
    // beside it.
    if (auto fixed = node.Find("fixed")) {
        node.Only({"fixed"});
        return fixed->Float();
    }
    node.Only({"times", "by", "thenTimes", "plus", "atLeast"});
    // In this order, so that a size reads as the sum a builder would write: k × p × m + c.
    float v = node.Float("by", 1) * Parameter(node["times"]);
    // With a radius of 3, "by" 0.5 gives 1.5, "thenTimes" 2 makes it 3, "plus" 0.1 makes it 3.1,
    // and "atLeast" 4 lifts the result to 4. The numbers in these fields are read as plain floats,
    // so they do not follow the scale themselves.
    if (auto m = node.Find("thenTimes")) v = v * m->Float();
    if (auto c = node.Find("plus")) v = v + c->Float();
    if (auto low = node.Find("atLeast")) v = std::max(v, low->Float());
    return v;
}

float Sizes::Length(const Node& node) const {
    const float v = Of(node);
    if (!(v > 0)) node.Fail("a length above 0 (it comes to " + std::to_string(v) + ")");
    return v;
}

// Uses Of() and not Length(), because a coordinate may be zero or negative.
engine::Vector3 Sizes::Point(const Node& node) const {
    if (!node.IsArray() || node.size() != 3) node.Fail("a list of three sizes [x, y, z]");
    return {Of(node[0]), Of(node[1]), Of(node[2])};
}

engine::Vector3 Sizes::Extent(const Node& node) const {
    if (!node.IsArray() || node.size() != 3) node.Fail("a size [x, y, z] with every part above 0");
    return {Length(node[0]), Length(node[1]), Length(node[2])};
}

// All pieces end up in a single mesh, so they share whatever material it is drawn with. Parts that
// need different materials belong in separate lists.
r::MeshPtr BuildSizedPieces(const Node& list, const Sizes& sizes) {
    if (!list.IsArray() || list.size() == 0) list.Fail("a non-empty list of mesh pieces");
    r::MeshBuilder b;
    for (const Node& piece : list.Items()) AddPiece(b, piece, sizes);
    return b.Build();
}

// `named` says whether the node may carry a "name" field; the name itself comes from the caller in
// both cases, so a material without that field still gets one.
r::MaterialPtr ReadMaterial(const std::string& name, const Node& node, bool named) {
    if (named)
        node.Only({"name", "colour", "outline", "texture", "pattern", "textureScale", "unlit"});
    else
        node.Only({"colour", "outline", "texture", "pattern", "textureScale", "unlit"});
    const engine::Color colour = looks::ReadColour(node["colour"]);
    if (node.Bool("unlit", false)) {
        // These fields would have no effect on an unlit material, so giving one is an error and
        // not a silent loss.
        for (const char* key : {"outline", "texture", "pattern", "textureScale"})
            if (node.Has(key)) node.FailField(key, "nothing: an unlit material has its colour only");
        return looks::Unlit(name, colour);
    }
    const auto texture = node.Enum<r::ProceduralTexture>("texture",
                                                         {{"None", r::ProceduralTexture::None},
                                                          {"Checker", r::ProceduralTexture::Checker},
                                                          {"Stripes", r::ProceduralTexture::Stripes},
                                                          {"Noise", r::ProceduralTexture::Noise}},
                                                         r::ProceduralTexture::None);
    // White stands in when no pattern colour is given.
    const engine::Color pattern =
        node.Has("pattern") ? looks::ReadColour(node["pattern"]) : engine::Color(1, 1, 1, 1);
    return looks::Toon(name, colour, node.FloatIn("outline", 0, 0.5f, 0), texture, pattern,
                       node.FloatIn("textureScale", 0.1f, 64, 1));
}

}  // namespace content
