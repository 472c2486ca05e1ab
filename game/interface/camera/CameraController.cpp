/*
 * Orbits a camera round the player from keyboard axes: Update gathers the angles, and FixedUpdate
 * turns them into a place to ease towards and a point to look at.
 */
#include "game/interface/camera/CameraController.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace math = engine::math;

void CameraController::Start() {
    if (engine::render::Camera* c = engine::render::Camera::main()) cam = &c->transform();
}

void CameraController::Update() {
    auto* in = world().FindSystem<engine::input::InputSystem>();
    if (!in) return;
    if (in->GetKeyDown(engine::input::Key::Escape)) in->RequestQuit();
    currentX += in->GetAxis("Horizontal") * rotateSpeed;
    currentY += in->GetAxis("Vertical") * rotateSpeed;
    // currentY starts at 0, outside the range, so the first pass here brings it to -10.
    currentY = math::Clamp(currentY, minAngle, maxAngle);
}

void CameraController::FixedUpdate() {
    if (!player || !cam) return;
    const engine::Vector3 wanted =
        player->position() + math::Euler(-currentY, -currentX, 0) * engine::Vector3(0, 1, -distance);
    const engine::Vector3 at = cam->position();
    // Each step closes a fixed share of the gap: at 0.25, four steps leave about 0.32 of it.
    cam->SetPosition(at + (wanted - at) * math::Clamp01(smoothness));
    cam->LookAt(player->position() + positionOffset);
}
