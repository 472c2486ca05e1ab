#pragma once
// Easing curves for tweens: map linear progress in [0, 1] to eased progress.
namespace engine::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine
};

// The ease a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

class Easing {
public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine::tween
