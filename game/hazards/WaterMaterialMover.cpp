#include "game/hazards/WaterMaterialMover.h"

void WaterMaterialMover::Start() {
    StartRoutine(Flow());
}

engine::Routine WaterMaterialMover::Flow() {
    while (true) {
        if (waterMat) {
            engine::Vector2 offset = waterMat->GetTextureOffset("_MainTex");
            offset.x += 0.05f;
            waterMat->SetTextureOffset("_MainTex", offset);
        }
        co_await engine::WaitForSeconds(0.05);
    }
}

// The material is shared by every water surface: put it back as it was.
void WaterMaterialMover::OnDisable() {
    if (waterMat) waterMat->SetTextureOffset("_MainTex", {0, 0});
}
