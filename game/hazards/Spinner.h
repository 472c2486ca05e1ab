#pragma once
// A rotating bar that sweeps the arena and knocks away the fighters it touches.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/fighters/InteractableTags.h"

class Controller;

class Spinner : public engine::Behaviour {
public:
    float spinSpeed = 50;
    std::shared_ptr<const InteractableTags> interactableTags;
    engine::Ref<Controller> controller;

protected:
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
