#pragma once
// A small animator for widgets: one clip of scale keys played on the object's local scale.
// Restart() plays the clip again from its default state (its first key).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

struct ScaleKey {
    float time;
    float scale;
};

class WidgetAnimator : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Interface; }
    // The count-down label's pop: from nothing past full size and back.
    std::vector<ScaleKey> keys{{0.0f, 0.0f}, {0.18f, 1.25f}, {0.32f, 1.0f}};
    bool playOnEnable = true;

    void Restart();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Scale of the clip at time t (keys linearly interpolated, held past both ends).
    float Evaluate(float t) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ApplyScale();
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine::ui
