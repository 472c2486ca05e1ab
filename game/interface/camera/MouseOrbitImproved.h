#pragma once
// A desktop camera that orbits its target while the mouse button is held and zooms with
// the wheel. Not part of the match scene (the rig's touch pad takes the mouse there); kept
// for viewers and test scenes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class MouseOrbitImproved : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float xSpeed = 12;
    float ySpeed = 12;
    float scrollSpeed = 10;
    float zoomMin = 1;
    float zoomMax = 20;
    float distance = 0;
    engine::Vector3 position{0, 0, 0};
    bool isActivated = false;
    float x = 0;
    float y = 0;

    float ZoomLimit(float dist, float min, float max) const { return engine::math::Clamp(dist, min, max); }

protected:
    void LateUpdate() override;
};
