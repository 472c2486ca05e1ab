/*
 * Turns a list of laid-out widgets into flat coloured quads, without a graphics call. For each
 * placement in turn it puts out the focus rim, then the image, then the text; quads are painted in
 * list order, so a later one covers an earlier one. Rectangles go from layout units to pixels once
 * per widget, and the tint of the button a widget belongs to is multiplied into its image and its
 * glyphs. UiRenderer takes such a list for the screen and one for each canvas in the scene.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// An empty or unknown name falls through to a plain rectangle, so a misspelt shape still draws.
QuadShape ShapeOf(const std::string& sprite) {
    if (sprite == "circle") return QuadShape::Circle;
    if (sprite == "ring") return QuadShape::Ring;
    if (sprite == "rounded") return QuadShape::Rounded;
    return QuadShape::Rect;
}

// Alpha is multiplied as well: an image of alpha 0.8 under a tint of alpha 0.5 comes out at 0.4.
Color Tint(Color c, Color t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

// The button this widget is part of: its own, else the nearest above it. A button is mostly
// drawn by its children (face, shine, caption), and they all take its pressed or disabled look.
const Button* ButtonOf(const GameObject& o) {
    // The walk starts at the object itself, so a button nested in another one takes its own look,
    // not the outer one's.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* b = t->gameObject().GetComponent<Button>()) return b;
    return nullptr;
}
}  // namespace

std::vector<UiQuad> BuildUiDrawList(const std::vector<WidgetPlacement>& layout, Font* font,
                                    float screenScale) {
    std::vector<UiQuad> out;
    for (const auto& p : layout) {
        const Rect r0 = p.screenRect();
        const Rect r{r0.x * screenScale, r0.y * screenScale, r0.w * screenScale, r0.h * screenScale};
        const Button* look = ButtonOf(*p.object);
        const Color tint = look ? look->CurrentTint() : Color::White();
        auto* focusImage = p.object->GetComponent<Image>();
        if (auto* b = p.object->GetComponent<Button>();
            b && b->isFocused() && focusImage && focusImage->enabled()) {
            const Image* img = focusImage;
            // The keyboard / controller focus: a bright rim around the button, filled
            // behind a solid button, as a frame round a clear one (a tap area over a model).
            const float pad = std::max(6.0f, 0.06f * std::min(r.w, r.h));
            // The pad is at least 6 pixels: a 300 by 80 button gets 6 (0.06 * 80 is only 4.8), a
            // 400 by 200 one gets 12.
            UiQuad rim;
            rim.rect = r;
            rim.owner = p.object;
            rim.shape = ShapeOf(img->sprite);
            rim.color = Color(1, 0.93f, 0.35f, 1);
            rim.picture = nullptr;
            rim.radialFill = 1;
            // From half opaque on, one enlarged quad is enough: the image is added after it and
            // covers all but the border.
            if (img->color.a >= 0.5f) {
                rim.rect = {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
                if (rim.shape == QuadShape::Rect || rim.shape == QuadShape::Picture)
                    rim.shape = QuadShape::Rounded;
                out.push_back(rim);
            } else {
                // A filled rim would show through a clear button, so four strips leave the middle
                // open. The top and bottom strips take in the corners, the side strips fit between
                // them.
                rim.shape = QuadShape::Rect;
                for (const Rect& edge : {Rect{r.x - pad, r.y - pad, r.w + 2 * pad, pad},
                                         Rect{r.x - pad, r.y + r.h, r.w + 2 * pad, pad},
                                         Rect{r.x - pad, r.y, pad, r.h}, Rect{r.x + r.w, r.y, pad, r.h}}) {
                    rim.rect = edge;
                    out.push_back(rim);
                }
            }
        }
        if (auto* img = p.object->GetComponent<Image>(); img && img->enabled() && img->color.a > 0.001f) {
            UiQuad q;
            q.rect = r;
            q.color = img->color;
            if (look) q.color = Tint(q.color, tint);
            q.shape = ShapeOf(img->sprite);
            if (img->texture) {
                q.shape = QuadShape::Picture;
                q.picture = img->texture;
            }
            q.owner = p.object;
            const float fill = math::Clamp01(img->fillAmount);
            // The quad is cut to its filled part and uv1.x keeps the fraction: 200 pixels at 0.25
            // become 50, and UiRenderer::Append gets the full width back as 50 / 0.25.
            if (img->fillMethod == FillMethod::Horizontal) {
                q.rect.w *= fill;
                q.uv1.x = fill;
            } else if (img->fillMethod == FillMethod::Radial) {
                q.radialFill = fill;
            }
            // A radial fill of zero leaves the rectangle at full size, so the fill has to be
            // tested as well.
            if (q.rect.w > 0 && q.rect.h > 0 && fill > 0) out.push_back(q);
        }
        if (auto* text = p.object->GetComponent<Text>();
            font && text && text->enabled() && !text->text().empty()) {
            const float size = text->fontSize * p.scale.y * p.scaleFactor * screenScale;
            // This ends the whole turn of the loop, which works because text is the last part of a
            // widget; anything added below would be skipped too.
            if (size < 0.5f) continue;
            const auto glyphs = font->Layout(text->text(), size, text->alignment, r);
            // Shadow offset and outline width are scaled like the font size, so they keep their
            // proportion to the letters.
            const float unit = p.scale.y * p.scaleFactor * screenScale;
            auto copies = [&](Color c, Vector2 offset) {
                for (const GlyphQuad& g : glyphs) {
                    UiQuad q;
                    q.rect = g.rect;
                    q.rect.x += offset.x;
                    q.rect.y += offset.y;
                    q.uv0 = g.uv0;
                    q.uv1 = g.uv1;
                    q.color = look ? Tint(c, tint) : c;
                    q.shape = QuadShape::Glyph;
                    q.owner = p.object;
                    out.push_back(q);
                }
            };
            if (text->shadowColor.a > 0.001f) copies(text->shadowColor, text->shadowOffset * unit);
            if (text->outlineColor.a > 0.001f && text->outlineWidth > 0) {
                const float w = text->outlineWidth * unit;
                // Eight copies, 45 degrees (0.785398 radians) apart, make the outline. With a
                // shadow as well, a label of 10 glyph quads costs 10 + 80 + 10 = 100 quads.
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) * 0.785398f;
                    copies(text->outlineColor, {std::cos(a) * w, std::sin(a) * w});
                }
            }
            for (const GlyphQuad& g : glyphs) {
                UiQuad q;
                q.rect = g.rect;
                q.uv0 = g.uv0;
                q.uv1 = g.uv1;
                q.color = look ? Tint(text->color, tint) : text->color;
                q.shape = QuadShape::Glyph;
                q.owner = p.object;
                out.push_back(q);
            }
        }
    }
    return out;
}

}  // namespace engine::ui
