/*
 * Fills the culling distances of the camera on the same object, matching layers by index, not by
 * layerName.
 */
#include "game/interface/camera/ManualCameraClipping.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void ManualCameraClipping::Start() {
    auto* cam = GetComponent<engine::render::Camera>();
    if (!cam) return;
    for (size_t i = 0; i < layerClipDistances.size(); ++i)
        cam->layerCullDistances[i] = layerClipDistances[i].clipDistance;
}
