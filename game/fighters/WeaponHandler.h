#pragma once
// The weapons modelled in a fighter's hand, indexed by weapon id, all hidden until a
// pick-up puts one in hand. Each carries a box hit volume and an AttackHandler.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Controller;

class WeaponHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> weaponsInHand;
    int weaponDamage = 0;
    engine::Ref<engine::GameObject> currentSelectedWeapon;
    engine::Ref<Controller> controller;

    // Shows weapon `weaponId` in hand; its blows deal `damage`. False (and nothing changes)
    // when this fighter has no weapon of that id.
    bool enableWeapon(int weaponId, int damage);
    void disableAllWeapons();

protected:
    void Awake() override;
};
