#pragma once
// The prop kinds as data: every file of assets/props/ is a kind of scenery an arena may place
// (Tree.json is "Tree"), with its looks and the box it blocks, e.g.
//   {"looks": [{"name": "Trunk", "material": "Trunk", "at": [0, 1.1, 0], "pieces": [...]},
//              {"name": "Crown", "material": "Foliage", "tint": "Crown", "at": [0, 0, 0], "pieces": [...]}],
//    "blocks": {"size": [0.9, 2.6, 0.9], "centre": [0, 1.3, 0]}, "fades": true}
// Every length and position follows the placement's scale (SizedPieces.h; {"fixed": v} does not).
// A look's material is one of the arena's (named as the arena builder names them: "Trunk",
// "Foliage", "Rock", "Accent", ...) or a material of its own ({"name": "Lava", "colour": [...],
// "unlit": true}); "tint" names the copy a placement's tint recolours. "blocks" is a solid box
// that keeps the navigation mesh off the prop (none: fighters walk through it); "fades" (true when
// left out) makes the prop fade while it stands between the camera and the player.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"

namespace content {

struct PropKindFile {
    std::string name;  // the file's name, what arenas call it
    engine::asset::Node root;
};

// One declaration, checked: every look is built once at scale 1 so that a bad value is this
// file's error; `materials` are the names an arena's materials go by.
PropKindFile ParsePropKind(const engine::asset::Node& root, const std::vector<std::string>& materials);
std::vector<PropKindFile> LoadPropKinds(const std::filesystem::path& dir,
                                        const std::vector<std::string>& materials);

// assets/props/, read once (or again, with assets/smallprops/, by LoadPropRegistry).
const std::vector<PropKindFile>& PropKinds();
void LoadPropRegistry();
// The names of the kinds, in the order of the files.
std::vector<std::string> PropKindNames();
const PropKindFile& PropKindNamed(const std::string& name);

// The small props as data: every file of assets/smallprops/ is a loose thing the arena scatters
// (its "smallProps"), switched on when the count-down ends, e.g.
//   {"body": {"mass": 0.3, "drag": 0.2, "angularDrag": 0.5},
//    "collider": {"shape": "Sphere", "radius": 0.45, "material": {"bounciness": 0.7}},
//    "looks": [{"name": "Ball", "material": {...}, "at": [0, 0, 0], "pieces": [...]}]}
// Looks as a prop's, at their given sizes; the collider as a trap part's (TrapKinds.h).
PropKindFile ParseSmallPropKind(const engine::asset::Node& root, const std::vector<std::string>& materials);
std::vector<PropKindFile> LoadSmallPropKinds(const std::filesystem::path& dir,
                                             const std::vector<std::string>& materials);
// assets/smallprops/, read once (or again by LoadPropRegistry).
const std::vector<PropKindFile>& SmallPropKinds();
std::vector<std::string> SmallPropKindNames();
const PropKindFile& SmallPropKindNamed(const std::string& name);

}  // namespace content
