#pragma once
// What the traps tell the floors above them.
namespace engine {
class Transform;
}

// A trap's close-up camera (the match driver's propHitCamera) has just come on: the camera rig
// keeps it on the player (`player`, null when the match has none) and gives it a short shake.
struct TrapCloseUpShown {
    engine::Transform* player;
};
