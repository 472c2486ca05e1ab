/*
 * Ties a tween to the component's enabled state: Awake records the starting pose, OnEnable
 * restores it and starts a new tween, and OnDisable kills that tween.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::tween {

void TweenAnimation::Awake() {
    Transform& t = transform();
    const bool world = property == TweenProperty::Position || property == TweenProperty::Rotation;
    // Recorded in the space the property animates, so OnEnable can write it back with the matching
    // setter.
    startPosition_ = world ? t.position() : t.localPosition();
    startRotation_ = world ? t.rotation() : t.localRotation();
    startScale_ = t.localScale();
}

void TweenAnimation::OnEnable() {
    Transform& t = transform();
    // Restoring first makes a re-enabled animation run from its original pose, not from where the
    // last one stopped.
    switch (property) {
        case TweenProperty::Position:
            t.SetPosition(startPosition_);
            break;
        case TweenProperty::LocalPosition:
            t.SetLocalPosition(startPosition_);
            break;
        case TweenProperty::Rotation:
            t.SetRotation(startRotation_);
            break;
        case TweenProperty::LocalRotation:
            t.SetLocalRotation(startRotation_);
            break;
        case TweenProperty::Scale:
            t.SetLocalScale(startScale_);
            break;
    }
    tween_ = world().GetSystem<TweenSystem>().Start(t, property, endValue, duration);
    tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType);
}

void TweenAnimation::OnDisable() {
    // Killed without completing, so the transform stays where it is.
    tween_.Kill();
}

}  // namespace engine::tween
