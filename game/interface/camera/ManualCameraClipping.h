#pragma once
// Per-layer drawing distances of a camera: small props and effects stop being drawn
// sooner than the arena. One entry per layer, in layer order, copied into the camera
// before the first frame.
#include <array>
#include <string>

#include "engine/core/Component.h"

struct LayerClipDistance {
    std::string layerName;
    float clipDistance = 0;  // 0: the camera's far plane
};

class ManualCameraClipping : public engine::Behaviour {
public:
    float defaultClipDistance = 0;
    float oldDefaultClipDistance = 0;
    float furthestClipDistance = 0;
    std::array<LayerClipDistance, 32> layerClipDistances;

protected:
    void Start() override;
};
