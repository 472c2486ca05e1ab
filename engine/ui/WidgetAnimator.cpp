/*
 * Plays one clip of scale keys: Update moves the clock on, Evaluate turns it into a scale, and
 * ApplyScale writes that to all three axes of the local scale.
 */
#include "engine/ui/WidgetAnimator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::ui {

void WidgetAnimator::Restart() {
    time_ = 0;
    playing_ = !keys.empty();
    ApplyScale();
}

void WidgetAnimator::OnEnable() {
    if (playOnEnable) Restart();
}

void WidgetAnimator::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (keys.empty() || time_ >= keys.back().time) {
        // Stop exactly on the last key, so a long frame still leaves the widget at its final
        // scale.
        time_ = keys.empty() ? 0 : keys.back().time;
        playing_ = false;
    }
    ApplyScale();
}

float WidgetAnimator::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().scale;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const ScaleKey& a = keys[i - 1];
            const ScaleKey& b = keys[i];
            const float span = b.time - a.time;
            // With the default keys, t = 0.09 is halfway to 0.18 and gives 0.625.
            return span <= 0 ? b.scale : math::Lerp(a.scale, b.scale, (t - a.time) / span);
        }
    }
    return keys.back().scale;
}

void WidgetAnimator::ApplyScale() {
    const float s = Evaluate(time_);
    transform().SetLocalScale({s, s, s});
}

}  // namespace engine::ui
