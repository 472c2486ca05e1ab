#pragma once
// A hit volume: a box trigger on a bare hand or on a weapon in hand. An attack opens it
// (an animation event or the button-driven attack); the first fighter of a tag it strikes
// takes the blow and the volume closes, so one opening lands at most one blow.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/fighters/InteractableTags.h"

class Controller;

enum class WeaponType : int32_t { OneHanded = 0, TwoHanded = 1 };
enum class HandType : int32_t { RightHand = 0, LeftHand = 1 };

class AttackHandler : public engine::Behaviour {
public:
    engine::Ref<Controller> controller;
    std::shared_ptr<const InteractableTags> interactableTags;
    WeaponType type = WeaponType::OneHanded;
    // Bare hands: the base of the spread. A weapon's handler: the level's weapon damage.
    int damage = 10;
    bool canBlock = false;
    float attackRange = 1;
    float attackSpeed = 1;
    // The weapon's swing trail, switched by animation events.
    engine::Ref<engine::GameObject> trailEffect;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
