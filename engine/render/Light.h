#pragma once
// The sun: one directional light shining along its object's forward axis. The first one
// switched on lights the scene; without one the renderer uses a default sun.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class Light : public Behaviour {
public:
    Color color = Color(1, 0.97f, 0.9f, 1);
    float intensity = 1;
    bool shadows = true;
};

}  // namespace engine::render
