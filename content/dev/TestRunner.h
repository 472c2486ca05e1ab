#pragma once
// Runs a fighter's body along a fixed course (straight, a wide turn, a stop, a reversal, a
// zigzag) by setting its velocity and facing: the camera scene's stand-in for a player.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

class TestRunner : public engine::Behaviour {
public:
    float speed = 6;
    float startDelay = 0.5f;
    // The heading in degrees and whether it runs, `t` seconds into the course.
    static bool CourseAt(float t, float& heading);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    float t_ = 0;
};
