#pragma once
// Slides the water texture of the render test scene (one texture width a second).
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class TestWaterFlow : public engine::Behaviour {
public:
    engine::render::MaterialPtr water;
    float speed = 1;

protected:
    void Update() override;
    void OnDisable() override;
};
