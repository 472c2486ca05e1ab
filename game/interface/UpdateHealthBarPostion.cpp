#include "game/interface/UpdateHealthBarPostion.h"

#include "engine/core/GameObject.h"
#include "game/interface/LookatCamera.h"

void UpdateHealthBarPostion::LateUpdate() {
    if (engine::GameObject* cam = LookatCamera::MainCamera()) transform().LookAt(cam->transform().position());
}
