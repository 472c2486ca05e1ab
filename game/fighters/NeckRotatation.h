#pragma once
// Turns a bot's head from side to side while it moves, and back to straight once it stops
// (`OnIdle`). Each swing is a tween of the neck's local rotation; the next starts when it ends.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

class NeckRotatation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> neck;
    bool OnIdle = false;
    float speed = 0.6f;  // seconds of one swing; the way back to straight takes twice as long
    engine::Vector3 targetRotation{0, 0, 0};
    bool isNeckLeft = true;

    // The bot started moving: swing again if the head was resting.
    void UpdateRotationStatus();
    // Sets the next target to the left side, without turning.
    void NeckLeftTurn();

private:
    void Turn();
    void NextTarget();
    engine::tween::Tween swing_;
};
