#pragma once
// The animals, as the files of assets/animals/ declare them: one file per animal kind (Dino,
// Panda, Penguin, the kinds the game's rules name), saying what the animal looks like, how its
// skeleton and physical limbs are built and what they weigh. The body builder (AnimalBody.h)
// reads nothing else about an animal.
//
//   {"kind": "Panda", "about": "...", "mass": 4, "holdHeight": 1.45, "hand": [0, -0.2, 0.02],
//    "botNameColour": [r, g, b],
//    "materials": {"Body": {"colour": [r, g, b], "outline": 0.025}, "Flash": {...}, ...},
//    "skeleton": [{"bone": "Hips", "limb": "HipsBody", "at": [x, y, z], "mass": 1.5,
//                  "drive": {"spring": 320, "damper": 3.5, "maxForce": 4000},
//                  "motion": "Limited", "limit": 60,
//                  "collider": {"shape": "Sphere", "radius": 0.24, "centre": [x, y, z]},
//                  "follow": "EveryStep"},
//                 {"bone": "Spine", "limb": "SpineBody", "parent": "Hips", ...},
//                 {"bone": "Tail", "parent": "Hips", "at": [x, y, z]}, ...],
//    "meshes": {"torso": [mesh pieces], ...},
//    "parts": [{"name": "Torso", "on": "Spine", "mesh": "torso", "material": "Body"},
//              {"name": "Pupil", "on": "Neck", "mesh": "pupil", "material": "Eye", "at": [x, y, z]}, ...]}
//
// `mass` is the capsule body's; `holdHeight` is how high over a carrier's origin this animal is
// held when carried. `hand` places each hand on its lower arm's limb. A bot of the kind wears its
// name over its head in `botNameColour` (the player's is its own). A bone's `at` is its pivot
// relative to its parent's (bones come after their parent; one without a parent sits on the
// capsule). A bone without a `limb` is animated but has no physical body (the animals share the
// clips, so each declares every bone they animate). `motion` is the limb's turning freedom
// ("Free", "Limited" with `limit` degrees, or "Locked"); `follow` is how its joint chases the bone:
// every physics step, or every frame (the frame form inverts the rotation, as the tail needs).
// The shipping drives are damped to about half of critical for the limb pair's inertia: they
// follow the clips and overshoot a little, the wobble that makes the fighters fun to watch.
// Colliders are a "Sphere" (radius, centre) or a "Capsule" (radius, height, axis "X", "Y" or
// "Z", centre). Meshes are lists of pieces as content/looks/MeshPieces.h reads them, built once
// per reading of the file and shared by every fighter and figure of the kind; a part is one
// visible piece riding on a bone's limb, at its origin or at `at`. The material "Body" is the
// animal's own colour, which the hit flash swaps for "Flash"; both must be declared.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"
#include "engine/core/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/Mesh.h"
#include "game/fighters/PlayerType.h"

namespace content {

struct AnimalMaterial {
    std::string key;  // as the parts name it; the material is called <kind><key>
    engine::Color colour;
    float outline = 0;
};

struct AnimalCollider {
    enum class Shape { Sphere, Capsule };
    Shape shape = Shape::Sphere;
    float radius = 0;
    float height = 0;  // capsules
    int axis = 1;      // capsules: 0 = x, 1 = y, 2 = z
    engine::Vector3 centre;
};

struct AnimalBone {
    enum class Follow { EveryStep, EveryFrame };
    std::string bone;
    std::string limb;    // empty: animated only, no physical limb
    std::string parent;  // empty: the root, on the capsule
    engine::Vector3 at;
    // The limb's (when there is one):
    float mass = 0;
    engine::JointDrive drive;
    engine::ConfigurableJointMotion motion = engine::ConfigurableJointMotion::Free;
    float limit = 0;
    AnimalCollider collider;
    Follow follow = Follow::EveryStep;
};

struct AnimalPart {
    std::string name;
    std::string on;       // a bone with a limb
    size_t material = 0;  // index in AnimalKind::materials
    engine::render::MeshPtr mesh;
    engine::Vector3 at;
};

struct AnimalKind {
    CharacterType kind = CharacterType::Dino;
    std::string name;  // "Dino", "Panda", "Penguin"
    float mass = 0;
    float holdHeight = 0;
    engine::Vector3 hand;
    engine::Color botNameColour;
    std::vector<AnimalMaterial> materials;
    std::vector<AnimalBone> skeleton;  // parents first
    std::vector<AnimalPart> parts;     // in the order they are put on

    const AnimalMaterial& Material(const std::string& key) const;  // "Body", "Flash"
    bool HasBone(const std::string& bone) const;
};

// One animal file.
AnimalKind ParseAnimalKind(const engine::asset::Node& root);
// Every animal file of `dir`, in kind order: one for each kind, none twice.
std::vector<AnimalKind> LoadAnimalKinds(const std::filesystem::path& dir);
// The animals of assets/animals/ as last read by LoadAnimalRegistry (or on first use).
const AnimalKind& AnimalOf(CharacterType kind);
// Reads assets/animals/ again.
void LoadAnimalRegistry();

}  // namespace content
