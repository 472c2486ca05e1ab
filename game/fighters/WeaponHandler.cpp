/*
 * Shows one weapon by id, records its damage, makes it current and passes it to the fighter's
 * Controller through weaponCollider. enableWeapon doesn't hide a weapon already shown, so a swap
 * needs disableAllWeapons first.
 */
#include "game/fighters/WeaponHandler.h"

#include "engine/core/Log.h"
#include "game/fighters/Controller.h"

void WeaponHandler::Awake() {
    if (!controller) controller = GetComponent<Controller>();
}

bool WeaponHandler::enableWeapon(int weaponId, int damage) {
    // A pick-up whose id this fighter has no model for would index past the list.
    if (weaponId < 0 || weaponId >= static_cast<int>(weaponsInHand.size()) || !weaponsInHand[weaponId]) {
        engine::Log::Warn("WeaponHandler on \"" + gameObject().name + "\": no weapon with id " +
                          std::to_string(weaponId));
        return false;
    }
    engine::GameObject* weapon = weaponsInHand[static_cast<size_t>(weaponId)].get();
    weapon->SetActive(true);
    weaponDamage = damage;
    currentSelectedWeapon = weapon;
    if (controller) controller->weaponCollider(weapon);
    return true;
}

// Only hides the models: currentSelectedWeapon and weaponDamage keep their last values.
void WeaponHandler::disableAllWeapons() {
    for (auto& weapon : weaponsInHand)
        if (weapon) weapon->SetActive(false);
}
