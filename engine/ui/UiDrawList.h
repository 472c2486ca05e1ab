#pragma once
// What the interface looks like this frame, as a list of screen quads in drawing order:
// images (plain, round, ring or rounded, with horizontal or radial fill) and text glyphs.
// Made without any graphics API so that it can be checked headless; UiRenderer draws it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class Font;

enum class QuadShape { Rect = 0, Circle = 1, Ring = 2, Rounded = 3, Glyph = 4, Picture = 5 };

struct UiQuad {
    Rect rect;  // screen pixels, y downwards
    Vector2 uv0{0, 0}, uv1{1, 1};
    Color color;
    QuadShape shape = QuadShape::Rect;
    float radialFill = 1;  // 1 draws the whole shape; less cuts a clockwise pie from the top
    GameObject* owner = nullptr;
    render::SpritePtr picture;  // for Picture quads
};

// `screenScale` converts the layout's screen units (window points) to drawable pixels.
std::vector<UiQuad> BuildUiDrawList(const std::vector<WidgetPlacement>& layout, Font* font,
                                    float screenScale = 1);

}  // namespace engine::ui
