#pragma once
// The weapons: for each kind an in-hand template (the model a fighter swings, with its box
// hit volume and swing trail) and a pick-up template that lies in the arena. A fighter that
// can pick weapons up carries every in-hand model, hidden, indexed by weapon id.
//
// Every file in assets/weapons/ declares one weapon, named after the file (Bat.json is "Bat"):
//   {"id": 0, "hands": "OneHanded", "damage": 20,
//    "look": {"about": "...", "colour": [r, g, b], "pieces": [...], "trail": [r, g, b, a]},
//    "hit": {"centre": [x, y, z], "size": [x, y, z]}}
// The ids count 0, 1, 2 ... in any file order; the pieces are read as content/looks/MeshPieces.h
// says. A weapon grows along +Y from its grip at the origin; the hit box is its striking part.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/fighters/AttackHandler.h"

class Controller;

namespace content {

// A weapon template that cannot work: no hit volume, or a negative damage.
class WeaponTemplateError : public std::runtime_error {
public:
    WeaponTemplateError(const std::string& path, const std::string& what)
        : std::runtime_error(path + ": " + what), path_(path) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct WeaponKind {
    int id = 0;
    std::string name;  // pick-up "Weapons/<name>" (what lies in an arena), in-hand "Weapons/InHand/<name>"
    int damage = 0;
    WeaponType type = WeaponType::OneHanded;
    engine::Color colour;
    engine::asset::Node pieces;  // the look's mesh pieces, built afresh for every copy
    engine::Vector3 hitCentre;   // the striking part, along the weapon from the grip (+Y)
    engine::Vector3 hitSize;
    engine::Color trail;
};

// One weapon file; its name is the file's.
WeaponKind ParseWeaponKind(const engine::asset::Node& root);
// Every weapon file of `dir`, in id order; ids taken twice or skipped are the file's error.
std::vector<WeaponKind> LoadWeaponKinds(const std::filesystem::path& dir);
// assets/weapons/ in id order, as last read by RegisterWeaponTemplates (or on first use).
const std::vector<WeaponKind>& WeaponKinds();
std::string WeaponInHandPath(const WeaponKind& kind);
std::string WeaponPickupPath(const WeaponKind& kind);

// Rejects an in-hand weapon without a box hit volume carrying an AttackHandler, or with a
// negative damage; a pick-up with a negative damage. Called by every weapon template's builder.
void ValidateWeaponTemplate(const engine::GameObject& root, const std::string& path);

// Puts every in-hand weapon, hidden, under `hand`, owned by `fighter`, and gives the fighter a
// WeaponHandler holding them by id. A weapon grows along its +Y from the grip; `grip` turns it
// into the hand's frame. Its hit volume takes the fighter's own layer, which meets fighters'
// bodies but not limbs.
void AddWeaponsInHand(engine::GameObject& hand, Controller& fighter,
                      const engine::Quaternion& grip = engine::Quaternion(1, 0, 0, 0));

// Reads assets/weapons/ again and registers both templates of every weapon in it.
void RegisterWeaponTemplates();

}  // namespace content
