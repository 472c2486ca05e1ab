#pragma once
// Below and around the arena: any fighter that touches it is out of the match at once.
#include <memory>

#include "engine/core/Component.h"
#include "game/fighters/InteractableTags.h"

class DeathZone : public engine::Behaviour {
public:
    std::shared_ptr<const InteractableTags> interactableTags;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Eliminate(engine::GameObject& object);
};
