/*
 * A clock advanced each physics step, less the start delay, goes into CourseAt, whose heading sets
 * both velocity and facing.
 */
#include "content/dev/TestRunner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace math = engine::math;

bool TestRunner::CourseAt(float t, float& heading) {
    if (t < 0) return false;
    if (t < 2.5f) return heading = 0, true;                       // straight ahead
    // At t = 3.25 this gives 0.75 / 1.5 * 90 = 45 degrees.
    if (t < 4.0f) return heading = (t - 2.5f) / 1.5f * 90, true;  // a wide right turn
    if (t < 5.5f) return heading = 90, true;
    if (t < 6.8f) return false;                // stop and stand
    if (t < 8.3f) return heading = 270, true;  // straight back
    // Switches between 315 and 225 every half second: t = 9 leaves 0.7, so 225.
    if (t < 11.3f)
        return heading = 270 + (std::fmod(t - 8.3f, 1.0f) < 0.5f ? 45.0f : -45.0f), true;  // zigzag
    return false;
}

void TestRunner::Start() {
    body_ = GetComponent<engine::Rigidbody>();
}

void TestRunner::FixedUpdate() {
    if (!body_) return;
    t_ += world().deltaTime();
    float heading = 0;
    const engine::Vector3 v = body_->velocity();
    if (!CourseAt(t_ - startDelay, heading)) {
        // Keeping v.y leaves falling to gravity while the body stands.
        body_->SetVelocity({0, v.y, 0});
        return;
    }
    const engine::Vector3 dir = math::Euler(0, heading, 0) * math::Forward();
    body_->SetVelocity({dir.x * speed, v.y, dir.z * speed});
    transform().SetRotation(math::Euler(0, heading, 0));
}
