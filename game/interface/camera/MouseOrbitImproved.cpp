/*
 * Moves the object around its target from mouse input: a held button orbits, otherwise the wheel
 * changes the distance.
 */
#include "game/interface/camera/MouseOrbitImproved.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace math = engine::math;

void MouseOrbitImproved::LateUpdate() {
    auto* in = world().FindSystem<engine::input::InputSystem>();
    if (!in) return;
    isActivated = in->GetMouseButton(0);
    engine::Transform& t = transform();
    if (isActivated && target) {
        // The frame's mouse motion is used once: the axes are per frame.
        x = in->GetAxis("Mouse X") * xSpeed;
        y = -in->GetAxis("Mouse Y") * ySpeed;
        t.RotateAround(target->position(), math::Up(), x);
        // Pitch comes after yaw, so it uses the right axis as the yaw left it.
        t.RotateAround(target->position(), t.right(), y);
        x = y = 0;
        return;
    }
    const float wheel = in->GetAxis("Mouse ScrollWheel");
    if (wheel == 0 || !target) return;
    // Measured afresh, since orbiting or a moving target changes it: 10 away, wheel 0.1 and
    // scrollSpeed 10 give 9.
    distance =
        ZoomLimit(math::Distance(t.position(), target->position()) - wheel * scrollSpeed, zoomMin, zoomMax);
    position = target->position() - t.forward() * distance;
    t.SetPosition(position);
}
