/*
 * Looks the main camera up afresh on each update, so a camera switch is followed; without one, the
 * rotation stays.
 */
#include "game/interface/LookatCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

engine::GameObject* LookatCamera::MainCamera() {
    engine::render::Camera* cam = engine::render::Camera::main();
    return cam ? &cam->gameObject() : nullptr;
}

void LookatCamera::Update() {
    if (engine::GameObject* cam = MainCamera()) transform().LookAt(cam->transform().position());
}
