/*
 * Each frame advances the offset held by the material, which disabling resets to zero.
 */
#include "content/dev/TestWaterFlow.h"

#include <cmath>

#include "engine/core/Time.h"

void TestWaterFlow::Update() {
    if (!water) return;
    engine::Vector2 off = water->GetTextureOffset("_MainTex");
    // Wrapping at 1000 keeps float steps fine.
    off.x = std::fmod(off.x + speed * engine::Time::deltaTime(), 1000.0f);
    water->SetTextureOffset("_MainTex", off);
}

void TestWaterFlow::OnDisable() {
    if (water) water->SetTextureOffset("_MainTex", {0, 0});
}
