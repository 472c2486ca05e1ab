/*
 * Turns the declared pieces of a look into one mesh, and short number lists into colours.
 * ReadMeshPieces hands each piece to AddPiece, which checks the piece's keys against its shape,
 * works out the placement matrix and then adds the shape to a MeshBuilder shared by the whole
 * list. The builder is a local of that call, so nothing is kept from one list to the next. Bad
 * input is reported through Fail on the node concerned, and the code after such a call counts on
 * it not returning.
 */
#include "content/looks/MeshPieces.h"

#include "content/looks/Looks.h"
#include "engine/render/MeshBuilder.h"

namespace content::looks {

namespace {
using engine::asset::Node;

// Generous bounds: a look is a few metres at most, and more segments only cost triangles.
constexpr float kMinSize = 0.001f;
constexpr float kMaxSize = 100;
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 128;

// The fourth part starts at 1, so [0.2, 0.4, 0.6] read with a count of 3 gives (0.2, 0.4, 0.6, 1),
// fully opaque. A bad part is reported on the whole list, so that the message describes the form
// expected of all its parts together.
engine::Color ReadParts(const Node& node, size_t count, const char* expected) {
    if (!node.IsArray() || node.size() != count) node.Fail(expected);
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < count; ++i) {
        const Node part = node[i];
        if (!part.IsNumber()) node.Fail(expected);
        c[i] = part.Float();
        if (c[i] < 0 || c[i] > 1) node.Fail(expected);
    }
    return {c[0], c[1], c[2], c[3]};
}

engine::Vector3 Size(const Node& piece) {
    const Node n = piece["size"];
    const engine::Vector3 s = n.Vec3();
    for (int i = 0; i < 3; ++i)
        if (s[i] < kMinSize || s[i] > kMaxSize) n.Fail("a size [x, y, z] with parts from 0.001 to 100");
    return s;
}

float Length(const Node& piece, std::string_view key) {
    return piece.FloatIn(key, kMinSize, kMaxSize);
}

int Segments(const Node& piece, std::string_view key, int def) {
    return piece.IntIn(key, kMinSegments, kMaxSegments, def);
}

void AddPiece(engine::render::MeshBuilder& b, const Node& piece) {
    enum class Shape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus };
    const Shape shape = piece.Enum<Shape>("shape", {{"Box", Shape::Box},
                                                    {"RoundedBox", Shape::RoundedBox},
                                                    {"Sphere", Shape::Sphere},
                                                    {"Capsule", Shape::Capsule},
                                                    {"Cylinder", Shape::Cylinder},
                                                    {"Cone", Shape::Cone},
                                                    {"Torus", Shape::Torus}});
    // Keys are checked before the values are read, so a Sphere with a "height" is refused instead
    // of being drawn with the height ignored. A new shape needs a case here, one in the switch
    // below and a name in the table above.
    switch (shape) {
        case Shape::Box:
            piece.Only({"shape", "size", "at", "rotation", "scale"});
            break;
        case Shape::RoundedBox:
            piece.Only({"shape", "size", "radius", "segments", "at", "rotation", "scale"});
            break;
        case Shape::Sphere:
            piece.Only({"shape", "radius", "segments", "rings", "at", "rotation", "scale"});
            break;
        case Shape::Capsule:
        case Shape::Cylinder:
        case Shape::Cone:
            piece.Only({"shape", "radius", "height", "segments", "at", "rotation", "scale"});
            break;
        case Shape::Torus:
            piece.Only({"shape", "radius", "tube", "segments", "sides", "at", "rotation", "scale"});
            break;
    }
    // Without a rotation the piece is not turned, and without a scale it keeps a factor of 1 on
    // each axis.
    const auto rotation = piece.Find("rotation");
    const engine::Matrix4 at =
        At(piece.Vec3("at"), rotation ? engine::math::Euler(rotation->Vec3()) : engine::math::Identity(),
           piece.Vec3("scale", engine::Vector3(1)));
    switch (shape) {
        case Shape::Box:
            b.AddBox(Size(piece), at);
            break;
        case Shape::RoundedBox:
            b.AddRoundedBox(Size(piece), Length(piece, "radius"), Segments(piece, "segments", 4), at);
            break;
        case Shape::Sphere:
            b.AddSphere(Length(piece, "radius"), Segments(piece, "segments", 24),
                        piece.IntIn("rings", 2, kMaxSegments, 16), at);
            break;
        case Shape::Capsule: {
            const float radius = Length(piece, "radius");
            const float height = Length(piece, "height");
            // The height takes in both round ends. With a radius of 0.2 they use up 0.4, so a
            // height of 0.4 leaves no straight part between them and 0.3 is refused.
            if (height < 2 * radius) piece["height"].Fail("a height of at least twice the radius");
            b.AddCapsule(radius, height, Segments(piece, "segments", 20), at);
            break;
        }
        case Shape::Cylinder:
            b.AddCylinder(Length(piece, "radius"), Length(piece, "height"), Segments(piece, "segments", 24),
                          at);
            break;
        case Shape::Cone:
            b.AddCone(Length(piece, "radius"), Length(piece, "height"), Segments(piece, "segments", 24), at);
            break;
        case Shape::Torus:
            b.AddTorus(Length(piece, "radius"), Length(piece, "tube"), Segments(piece, "segments", 24),
                       Segments(piece, "sides", 12), at);
            break;
    }
}

}  // namespace

engine::Color ReadColour(const Node& node) {
    return ReadParts(node, 3, "a colour [r, g, b] with parts from 0 to 1");
}

engine::Color ReadColourWithAlpha(const Node& node) {
    return ReadParts(node, 4, "a colour [r, g, b, a] with parts from 0 to 1");
}

engine::render::MeshPtr ReadMeshPieces(const Node& list) {
    // Refusing an empty list here means that Build is not reached without a piece.
    if (!list.IsArray() || list.size() == 0) list.Fail("a non-empty list of mesh pieces");
    engine::render::MeshBuilder b;
    for (const Node& piece : list.Items()) AddPiece(b, piece);
    return b.Build();
}

}  // namespace content::looks
