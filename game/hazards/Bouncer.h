#pragma once
// A springy obstacle that throws back any fighter running into it, and wobbles.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/fighters/InteractableTags.h"

class Bouncer : public engine::Behaviour {
public:
    float bounceForce = 100;
    engine::Ref<engine::anim::Animator> animator;
    std::shared_ptr<const InteractableTags> interactableTags;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine StopWobble();
    engine::Routine PassThroughLaunched(engine::Collider* own);
};
