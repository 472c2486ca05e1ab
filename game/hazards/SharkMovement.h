#pragma once
// A shark circling the arena as scenery: it swims round its parent and now and then dives.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class SharkMovement : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    bool randomRange = false;
    engine::Ref<engine::anim::Animator> divingAnimtor;
    float speed = 5;
    bool rotateDirection = false;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Diving();
};
