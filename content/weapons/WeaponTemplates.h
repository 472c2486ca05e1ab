#pragma once
// The weapons: for each kind an in-hand template (the model a fighter swings, with its box
// hit volume and swing trail) and a pick-up template that lies in the arena. A fighter that
// can pick weapons up carries every in-hand model, hidden, indexed by weapon id.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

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
    int id;
    const char* name;  // pick-up "Weapons/<name>" (what lies in an arena), in-hand "Weapons/InHand/<name>"
    int damage;
};

// In id order: Bat, Hammer, Plunger, Fish.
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

void RegisterWeaponTemplates();

}  // namespace content
