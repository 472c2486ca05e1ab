/*
 * Hands its own transform to the shared FaceCamera helper in every late update.
 */
#include "game/interface/UpdateHealthBarPostion.h"

#include "game/interface/LookatCamera.h"

void UpdateHealthBarPostion::LateUpdate() {
    LookatCamera::FaceCamera(transform());
}
