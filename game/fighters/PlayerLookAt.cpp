/*
 * Keeps this object trailing the player's fighter. Start looks the player up once and caches its
 * transform; LateUpdate then eases the position toward a point behind and above it and turns to
 * face it. SmoothDamp carries its speed from frame to frame in cameraVelocity. If no player exists
 * at Start, playerTransform stays null and LateUpdate does nothing.
 */
#include "game/fighters/PlayerLookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"

namespace {

// Critically damped approach of `current` to `target` (the usual games' smooth-damp).
engine::Vector3 SmoothDamp(const engine::Vector3& current, const engine::Vector3& target,
                           engine::Vector3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vector3 change = current - target;
    const engine::Vector3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    engine::Vector3 out = target + (change + temp) * decay;
    // Never overshoot the goal.
    if (glm::dot(target - current, out - target) > 0) {
        out = target;
        // With out already set to target this yields zero velocity; the floor on dt avoids
        // dividing by zero.
        velocity = (out - target) / std::max(dt, 1e-6f);
    }
    return out;
}

}  // namespace

void PlayerLookAt::Start() {
    PlayerController* match = AskMatch().player;
    if (!match) return;
    player = &match->gameObject();
    playerTransform = &player->transform();
}

void PlayerLookAt::LateUpdate() {
    if (!playerTransform) return;
    const engine::Transform& t = *playerTransform;
    const engine::Vector3 goal = t.position() + heightOffset * t.up() - distanceFromPlayer * t.forward();
    transform().SetPosition(
        SmoothDamp(transform().position(), goal, cameraVelocity, smoothing, engine::Time::deltaTime()));
    // Aimed after the move, so the view direction fits the new position.
    transform().LookAt(t.position());
}
