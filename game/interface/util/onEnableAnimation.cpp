/*
 * Schedules a scale tween by name, so the ENGINE_CALLABLE entry must keep matching the string in
 * OnEnable.
 */
#include "game/interface/util/onEnableAnimation.h"

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

void onEnableAnimation::OnEnable() {
    Invoke("enableAnimation", 1);
}

void onEnableAnimation::enableAnimation() {
    engine::Log::Info("Animation is played");
    // Without an assigned _rectransform the component's own transform is scaled.
    engine::Transform* t = _rectransform ? _rectransform.get() : &transform();
    engine::tween::DOScale(*t, engine::Vector3{1, 1, 1}, 1);
}

ENGINE_CALLABLE(onEnableAnimation, enableAnimation);
