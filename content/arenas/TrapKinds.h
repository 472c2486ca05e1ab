#pragma once
// The trap kinds as data: every file of assets/traps/ declares one of the kinds the game's rules
// name (GroundPunchers.json is the ground punchers) with what it looks like and weighs: its
// parameters' defaults and ranges, its materials, the placement, colliders and looks of each of
// its parts, its animator and the tuning of its pieces. The builders in TrapTemplates.cpp make
// the mechanism (which parts, which components, how they are wired) and take every value from here.
//
// A part: {"at": [x, y, z], "rotation": [x, y, z], "material": "TrapRed", "pieces": [...],
//          "colliders": {"hit": {"shape": "Box", "size": [...], "centre": [...], "trigger": true,
//                                "enabled": false, "material": {"bounciness": 0.9, ...}}},
//          "looks": [{"name": "Fist", "material": "TrapRed", "at": [...], "pieces": [...]}]}
// "pieces" (with "material") draws the part's own object; each look is a child object. Sizes may
// follow the placement's parameters (SizedPieces.h).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/arenas/ArenaLayout.h"
#include "content/arenas/SizedPieces.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

struct TrapParameter {
    std::string name;
    float def = 0, min = 0, max = 0;
    bool whole = false;  // an integer (the roller's arms)
};

struct ColliderPlan {
    enum class Shape { Box, Capsule, Sphere } shape = Shape::Box;
    engine::Vector3 size{1, 1, 1};
    std::optional<engine::Vector3> centre;
    float radius = 0.5f, height = 2;
    bool trigger = false;
    bool enabled = true;
    struct Surface {
        std::string name;
        float bounciness = 0, friction = 0.6f;
    };
    std::optional<Surface> material;
};

struct LookPlan {
    std::string name;
    engine::render::MeshPtr mesh;
    engine::render::MaterialPtr material;
    engine::Vector3 at{0, 0, 0};
    engine::Quaternion rotation = engine::math::Identity();
};

// One part of a trap as placed: its sizes already follow the placement.
struct PartPlan {
    engine::Vector3 at{0, 0, 0};
    engine::Quaternion rotation = engine::math::Identity();
    std::optional<LookPlan> own;  // the part's own mesh, if it draws one
    std::vector<std::pair<std::string, ColliderPlan>> colliders;
    std::vector<LookPlan> looks;

    const ColliderPlan& Collider(const std::string& name) const;
};

struct TrapKindFile {
    TrapKind kind = TrapKind::Bouncer;
    engine::asset::Node root;
    std::vector<TrapParameter> parameters;
    std::vector<std::pair<std::string, engine::render::MaterialPtr>> materials;
    TrapPlacement defaults;  // a placement that gives nothing but its kind and place

    // The sizes of a placement: its parameters by name.
    Sizes SizesOf(const TrapPlacement& setup) const;
    // Part `name` as placed by `setup`.
    PartPlan Part(const std::string& name, const TrapPlacement& setup) const;
};

// One declaration; its kind is its file's name. Every part is read with the defaults, so a bad
// value anywhere is this file's error now.
TrapKindFile ParseTrapKind(const engine::asset::Node& root);
// Every file of `dir` but the sharks': each names a trap kind, and every kind has its file.
std::vector<TrapKindFile> LoadTrapKinds(const std::filesystem::path& dir);

// assets/traps/, read once (or again by LoadTrapRegistry), the sharks' file with it.
const TrapKindFile& TrapKindOf(TrapKind kind);
void LoadTrapRegistry();

// The sharks of the water (Shark.json beside the trap kinds): the body both share, which follows
// each one's "size", and the parts of the biting shark ("biting", the template "Shark/Shark") and of
// the ones circling the arena ("circling").
constexpr const char* kSharkFile = "Shark";
struct SharkFile {
    engine::asset::Node root;
    std::vector<std::pair<std::string, engine::render::MaterialPtr>> materials;

    Sizes SizesOf(const engine::asset::Node& shark) const;
    std::vector<LookPlan> BodyLooks(const engine::asset::Node& shark) const;
    PartPlan Part(const engine::asset::Node& shark, const std::string& name) const;
};
SharkFile ParseShark(const engine::asset::Node& root);
const SharkFile& Sharks();

// A trap placed with its kind's defaults.
TrapPlacement TrapDefaults(TrapKind kind);
// The parameter values of `setup`, in the order its kind declares them (e.g. radius, bounceForce).
std::vector<std::pair<std::string, float>> TrapParameters(const TrapPlacement& setup);
// Sets parameter `name` of `setup` (as the kind's parameters name them).
void SetTrapParameter(TrapPlacement& setup, const std::string& name, float value);

// Shared by the trap and prop readers. `material` gives the material a look's "material" field
// names; a prop's look may also say "tint" (the name of its tinted copy), `tintable` allows it.
using MaterialFinder = std::function<engine::render::MaterialPtr(const engine::asset::Node&)>;
LookPlan ReadLook(const engine::asset::Node& node, const Sizes& sizes, const MaterialFinder& material,
                  bool tintable = false);
ColliderPlan ReadCollider(const engine::asset::Node& node, const Sizes& sizes);
// As Node::Only, for a list of fields known only when the game runs.
void OnlyFields(const engine::asset::Node& node, const std::vector<std::string>& known);

}  // namespace content
