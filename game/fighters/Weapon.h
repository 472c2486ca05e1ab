#pragma once
// A weapon lying in the arena. A fighter of a matching tag that touches it with empty hands
// takes the weapon of the same id into its hand; the pick-up then disappears.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/fighters/InteractableTags.h"

class Weapon : public engine::Behaviour {
public:
    int weaponID = 0;
    int weaponDamage = 20;
    std::shared_ptr<const InteractableTags> interactableTags;

    bool isPickedUp() const { return pickedUp_; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool pickedUp_ = false;
};

// Switches on one of its children, drawn at random, before the first frame: a spot that
// offers a different weapon each match.
class RandomWeapon : public engine::Behaviour {
protected:
    void Start() override;
};
