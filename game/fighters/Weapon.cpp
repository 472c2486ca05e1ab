#include "game/fighters/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/fighters/Controller.h"
#include "game/fighters/WeaponHandler.h"

void Weapon::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) return;  // a fighter's body picks it up, not its reach
    engine::GameObject& toucher = other.gameObject();
    if (pickedUp_ || !interactableTags || !interactableTags->HasTag(toucher.tag())) return;
    auto* fighter = toucher.GetComponent<Controller>();
    if (!fighter || fighter->isMeleeWeaponEquipped) return;
    auto* hand = toucher.GetComponent<WeaponHandler>();
    if (!hand || !hand->enableWeapon(weaponID, weaponDamage)) return;
    fighter->isMeleeWeaponEquipped = true;
    if (fighter->NormalAttackCollider) fighter->NormalAttackCollider->gameObject().SetActive(false);
    // Taken once: a second fighter touching it in the 0.1 s before it goes gets nothing.
    pickedUp_ = true;
    engine::World::Current().Destroy(&gameObject(), 0.1f);
}

void RandomWeapon::Start() {
    const auto children = transform().children();
    if (children.empty()) return;
    const int i = engine::Random::Range(0, static_cast<int>(children.size()));
    children[static_cast<size_t>(i)]->gameObject().SetActive(true);
}
