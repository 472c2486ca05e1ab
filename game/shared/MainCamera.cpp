#include "game/shared/MainCamera.h"

#include "engine/render/Camera.h"

engine::GameObject* MainCameraObject() {
    // Every billboard and the player's fighter ask each frame; a search of the scene each
    // time costs more than all the fighters' limbs. The camera found stays the answer while
    // it is still the active main camera.
    static engine::Ref<engine::render::Camera> cached;
    if (cached && cached->isActiveAndEnabled() && cached->gameObject().CompareTag("MainCamera"))
        return &cached->gameObject();
    engine::render::Camera* cam = engine::render::Camera::main();
    cached = cam;
    return cam ? &cam->gameObject() : nullptr;
}
