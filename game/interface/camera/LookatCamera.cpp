#include "game/interface/camera/LookatCamera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/shared/MainCamera.h"

engine::GameObject* LookatCamera::MainCamera() {
    return MainCameraObject();
}

engine::render::Camera* LookatCamera::ViewCamera() {
    // Asked by every billboard; the cameras are looked through once a frame.
    static engine::Ref<engine::render::Camera> cached;
    static const engine::World* cachedWorld = nullptr;
    static long cachedFrame = -1;
    const engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    if (!cached || w != cachedWorld || w->frameCount() != cachedFrame) {
        cached = engine::render::Camera::Active();
        cachedWorld = w;
        cachedFrame = w->frameCount();
    }
    return cached.get();
}

void LookatCamera::FaceCamera(engine::Transform& t) {
    engine::render::Camera* cam = ViewCamera();
    if (!cam) return;
    // Facing back along the view rather than at the camera's position: a camera right above a
    // label would otherwise spin it about, and one rolled would leave it on its side.
    // The close-up camera is not the main one: faced at the main camera, the labels showed on
    // their sides in it.
    const engine::Transform& view = cam->transform();
    t.SetRotation(engine::math::LookRotation(-view.forward(), view.up()));
}

void LookatCamera::Update() {
    FaceCamera(transform());
}
