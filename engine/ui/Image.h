#pragma once
// A coloured (optionally sprite-textured) rectangle of the interface, with a fill amount.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Radial };

class Image : public Behaviour {
public:
    Color color = Color::White();
    float fillAmount = 1.0f;  // 0..1
    FillMethod fillMethod = FillMethod::None;
    std::string sprite;  // name of a procedural sprite, empty for a plain rectangle
};

}  // namespace engine::ui
