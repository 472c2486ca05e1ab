/*
 * Keeps a chain of neck tweens going, each finished swing picking the other side and starting the
 * next. Once OnIdle is set, the next Turn goes back to zero without a completion callback, so the
 * chain ends there until UpdateRotationStatus clears the flag and starts it again.
 */
#include "game/fighters/NeckRotatation.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

ENGINE_CALLABLE(NeckRotatation, UpdateRotationStatus);
ENGINE_CALLABLE(NeckRotatation, NeckLeftTurn);

void NeckRotatation::UpdateRotationStatus() {
    if (!OnIdle) return;
    OnIdle = false;
    Turn();
}

void NeckRotatation::Turn() {
    if (!neck) return;
    if (OnIdle) {
        targetRotation = {0, 0, 0};
        swing_ = engine::tween::DOLocalRotate(*neck, targetRotation, 2 * speed);
        return;
    }
    // The tween can outlive this component, so the callback holds a Ref and checks it before use.
    engine::Ref<NeckRotatation> self(this);
    swing_ = engine::tween::DOLocalRotate(*neck, targetRotation, speed).OnComplete([self] {
        if (self) self->NextTarget();
    });
}

void NeckRotatation::NextTarget() {
    const bool wasLeft = isNeckLeft;
    isNeckLeft = !isNeckLeft;
    const float z = static_cast<float>(engine::Random::Range(30, 35));
    targetRotation = wasLeft ? engine::Vector3(-10, 30, z) : engine::Vector3(10, -30, z);
    Turn();
}

void NeckRotatation::NeckLeftTurn() {
    targetRotation = {10, -30, static_cast<float>(engine::Random::Range(30, 35))};
}
