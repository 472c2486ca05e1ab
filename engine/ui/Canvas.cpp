/*
 * Lists canvases with the world's interface system while they are enabled, and works out how many
 * screen pixels a canvas unit covers.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::Awake() {
    if (!world().FindSystem<UiSystem>()) world().GetSystem<UiSystem>();
}

uint64_t Canvas::NextCreationOrder() {
    static uint64_t n = 0;
    return ++n;
}

void Canvas::OnEnable() {
    world().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

float Canvas::ScaleFactor(Vector2 screen) const {
    if (renderMode == CanvasMode::WorldSpace) return 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blending logarithms makes the ratios multiply: twice the reference width at equal height and
    // a match of 0.5 gives about 1.41, not 1.5.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.0f, lw + (lh - lw) * math::Clamp01(matchWidthOrHeight));
}

}  // namespace engine::ui
