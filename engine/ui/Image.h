#pragma once
// A coloured (optionally sprite-textured) rectangle of the interface, with a fill amount.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Radial };

class Image : public Behaviour {
public:
    Color color = Color::White();
    float fillAmount = 1.0f;  // 0..1
    FillMethod fillMethod = FillMethod::None;
    // Shape of the image: "" a plain rectangle, "circle", "ring" or "rounded".
    std::string sprite;
    // A picture drawn instead of the shape (emoji faces, icons), tinted by `color`.
    render::SpritePtr texture;
};

}  // namespace engine::ui
