#include "game/interface/LookatCamera.h"

#include "engine/core/World.h"

engine::GameObject* LookatCamera::MainCamera() {
    auto cams = engine::World::Current().FindGameObjectsWithTag("MainCamera");
    return cams.empty() ? nullptr : cams.front();
}

void LookatCamera::Update() {
    if (engine::GameObject* cam = MainCamera()) transform().LookAt(cam->transform().position());
}
