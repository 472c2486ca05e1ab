#pragma once
// Makes the water flow by sliding its material's main texture.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

class WaterMaterialMover : public engine::Behaviour {
public:
    engine::render::MaterialPtr waterMat;

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Flow();
};
