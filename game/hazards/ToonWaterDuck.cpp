/*
 * Turns held keys into forces and torques on the object's rigid body each physics step; opposite
 * keys cancel out because every test adds its own push.
 */
#include "game/hazards/ToonWaterDuck.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"

void ToonWaterDuck::FixedUpdate() {
    auto* body = GetComponent<engine::Rigidbody>();
    auto* input = world().FindSystem<engine::input::InputSystem>();
    if (!body || !input) return;
    using engine::input::Key;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 forward = transform().forward();
    const engine::Vector3 up = transform().up();
    // Scaled by the step time: a step of 0.02 s gives 20 units of force, and Up held together with
    // W still counts once.
    if (input->GetKey(Key::Up) || input->GetKey(Key::W)) body->AddForce(forward * dt * 1000.0f);
    if (input->GetKey(Key::Down) || input->GetKey(Key::S)) body->AddForce(forward * dt * -1000.0f);
    if (input->GetKey(Key::Right) || input->GetKey(Key::D)) body->AddTorque(up * dt * 550.0f);
    if (input->GetKey(Key::Left) || input->GetKey(Key::A)) body->AddTorque(up * dt * -550.0f);
}
