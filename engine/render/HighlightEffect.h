#pragma once
// Outline and glow around an object (the leader's and the killers' look).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class HighlightEffect : public Behaviour {
public:
    bool highlighted = false;  // the effect is drawn only while true
    float outline = 0;         // outline strength, 0..1
    float glow = 0;            // outer glow strength, 0..1
    int outlineDownsampling = 1;
    float innerGlow = 0;
    float overlay = 0;
    Color outlineColor = Color(1, 0.85f, 0.1f, 1);
    Color glowColor = Color(1, 0.9f, 0.3f, 1);

    void SetHighlighted(bool on) { highlighted = on; }
};

}  // namespace engine::render
