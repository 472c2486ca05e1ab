#pragma once
// A hit volume's record: the fighter that owns it, what it strikes, the bare-handed damage
// and the weapon's swing trail. The fighter reads `trailEffect` of the weapon in hand.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/fighters/InteractableTags.h"

class Controller;

class AttackHandler : public engine::Behaviour {
public:
    engine::Ref<Controller> controller;
    std::shared_ptr<const InteractableTags> interactableTags;
    int damage = 10;
    engine::Ref<engine::GameObject> trailEffect;
};
