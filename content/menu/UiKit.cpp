/*
 * Assembles menu widgets as small trees of game objects placed by RectTransforms, with an Image or
 * Text where something shows. Widget and Stretched make the bare nodes, Paint and the label
 * builders put the visible component on them, and ChunkyButton, Card and Coin stack painted nodes
 * so that a darker back layer peeks out as an edge. Label text is styled first and then set
 * through Caption. The builders keep no state: what they create hangs under the parent passed in
 * and lives in that parent's world.
 */
#include "content/menu/UiKit.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace content::ui_kit {

namespace ui = engine::ui;

// Scales the channels towards black and keeps alpha: Gold's green 0.8 at the default 0.68 gives
// 0.544. Nothing is clamped, so f should stay within 0 to 1.
Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color Lighter(Color c, float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

GameObject* Widget(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                   bool active) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->SetAnchored(anchor, pos, size);
    o->SetActive(active);
    return o;
}

GameObject* Stretched(GameObject& parent, const std::string& name, bool active) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->SetStretched();
    o->SetActive(active);
    return o;
}

ui::Image* Paint(GameObject& o, Color c, const char* shape) {
    auto* img = o.AddComponent<ui::Image>();
    img->color = c;
    img->sprite = shape;
    return img;
}

// Restores the object's own flag rather than forcing it on, so a label that was already hidden
// stays hidden.
void Caption(ui::Text& t, const std::string& text) {
    GameObject& o = t.gameObject();
    const bool active = o.activeSelf();
    o.SetActive(false);
    t.SetText(text);
    o.SetActive(active);
}

namespace {
// Outline and shadow grow with the font but are clamped: size 60 gives a 4.2 outline, size 20 is
// raised from 1.4 to 2, size 120 is cut from 8.4 to 7. Without `outlined` those fields keep the
// component's defaults.
void Style(ui::Text& t, float size, Color c, bool outlined) {
    t.fontSize = size;
    t.color = c;
    if (outlined) {
        t.outlineColor = Ink;
        t.outlineWidth = std::clamp(size * 0.07f, 2.0f, 7.0f);
        t.shadowColor = Color(0, 0, 0, 0.35f);
        t.shadowOffset = {0, std::clamp(size * 0.08f, 3.0f, 9.0f)};
    }
}
}  // namespace

ui::Text* Label(GameObject& parent, const std::string& text, float size, Color c, bool outlined) {
    GameObject* o = Stretched(parent, "Label");
    auto* t = o->AddComponent<ui::Text>();
    Style(*t, size, c, outlined);
    Caption(*t, text);
    return t;
}

ui::Text* LabelAt(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                  const std::string& text, float fontSize, Color c, bool outlined) {
    GameObject* o = Widget(parent, name, anchor, pos, size);
    auto* t = o->AddComponent<ui::Text>();
    Style(*t, fontSize, c, outlined);
    Caption(*t, text);
    return t;
}

ui::Button* ChunkyButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                         Vector2 size, Color c, const std::string& caption, float fontSize,
                         const char* shape) {
    GameObject* root = Widget(parent, name, anchor, pos, size);
    Paint(*root, Darker(c), shape);
    auto* button = root->AddComponent<ui::Button>();
    button->focusable = true;
    // The lip is 9% of the height but at least 8: a height of 160 gives 14.4, a height of 60 gives
    // 8 instead of 5.4. The face is inset by it at the bottom only, which leaves the darker root
    // visible there.
    const float lip = std::max(8.0f, size.y * 0.09f);
    GameObject* face = parent.world().CreateGameObject("Face", &root->transform());
    face->AddComponent<ui::RectTransform>()->SetStretched(0, 0, 0, lip);
    Paint(*face, c, shape);
    // The shine along the top edge.
    GameObject* shine = parent.world().CreateGameObject("Shine", &face->transform());
    auto* rt = shine->AddComponent<ui::RectTransform>();
    // The insets come from the button's full size but apply inside the shorter face: for 200 x 100
    // the face is 91 high, and insets of 7 and 50 leave a shine 34 high.
    rt->SetStretched(size.x * 0.06f, size.y * 0.07f, size.x * 0.06f, size.y * 0.5f);
    Paint(*shine, Color(1, 1, 1, 0.22f), shape);
    // Must come after the shine, so that the caption is the face's last child and draws over it.
    // With an empty caption the last child is the shine.
    if (!caption.empty()) Label(*face, caption, fontSize);
    return button;
}

// Nests three panels, the middle one being returned as `frame`. For 800 x 600 the rim is 800 x
// 586, leaving a 14 lip, and the inner panel is 756 x 454 below a 110 title band.
CardParts Card(GameObject& parent, const std::string& name, Vector2 size, Color frame) {
    GameObject* card = Widget(parent, name, Centre, {0, 0}, size);
    Paint(*card, Darker(frame, 0.6f), "rounded");
    GameObject* rim = parent.world().CreateGameObject("Rim", &card->transform());
    rim->AddComponent<ui::RectTransform>()->SetStretched(0, 0, 0, 14);
    Paint(*rim, frame, "rounded");
    GameObject* inner = parent.world().CreateGameObject("Inner", &rim->transform());
    inner->AddComponent<ui::RectTransform>()->SetStretched(22, 110, 22, 22);
    Paint(*inner, Cream, "rounded");
    return {card, rim, inner};
}

GameObject* Coin(GameObject& parent, Vector2 anchor, Vector2 pos, float size) {
    GameObject* coin = Widget(parent, "Coin", anchor, pos, {size, size});
    Paint(*coin, Darker(Gold, 0.75f), "circle");
    // Negative y is upwards, so the face sits high: at size 100 it leaves 2 of the dark disc above
    // it and 12 below, which reads as thickness.
    GameObject* face = Widget(*coin, "Face", Centre, {0, -size * 0.05f}, {size * 0.86f, size * 0.86f});
    Paint(*face, Gold, "circle");
    GameObject* mark = Widget(*face, "Mark", Centre, {0, 0}, {size * 0.5f, size * 0.5f});
    Paint(*mark, Lighter(Gold, 0.5f), "ring");
    return coin;
}

}  // namespace content::ui_kit
