#pragma once
// A tween set up on an object template (an idle sway, a pulsing pick-up): plays while the
// component is enabled, from the placement the object had when the component first woke.
// Disabling it stops the motion where it is; enabling it starts again from that placement.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

class TweenAnimation : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Animation; }
    TweenProperty property = TweenProperty::LocalPosition;
    Vector3 endValue{0, 0, 0};
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = -1;  // -1: without end
    LoopType loopType = LoopType::Yoyo;

    bool isPlaying() const { return tween_.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Tween tween_;
    Vector3 startPosition_{0, 0, 0};
    Quaternion startRotation_{1, 0, 0, 0};
    Vector3 startScale_{1, 1, 1};
};

}  // namespace engine::tween
