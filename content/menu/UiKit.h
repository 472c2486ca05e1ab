#pragma once
// Builders for the cartoon look of the menus: chunky rounded buttons with a darker lip
// under them, outlined titles, pill-shaped counters.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::ui_kit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Anchors of the reference screen (1920 x 1080, y downwards).
inline constexpr Vector2 TopLeft{0, 0}, TopCentre{0.5f, 0}, TopRight{1, 0}, Centre{0.5f, 0.5f},
    BottomCentre{0.5f, 1}, BottomLeft{0, 1}, BottomRight{1, 1};

inline constexpr Color Ink{0.12f, 0.08f, 0.2f, 1};
inline constexpr Color Gold{1.0f, 0.8f, 0.15f, 1};
inline constexpr Color Green{0.38f, 0.82f, 0.25f, 1};
inline constexpr Color Blue{0.22f, 0.6f, 0.98f, 1};
inline constexpr Color Red{0.95f, 0.3f, 0.28f, 1};
inline constexpr Color Purple{0.6f, 0.38f, 0.92f, 1};
inline constexpr Color Cream{1.0f, 0.97f, 0.9f, 1};

Color Darker(Color c, float f = 0.68f);
Color Lighter(Color c, float f = 0.35f);

GameObject* Widget(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                   bool active = true);
GameObject* Stretched(GameObject& parent, const std::string& name, bool active = true);
engine::ui::Image* Paint(GameObject& o, Color c, const char* shape = "");
// Sets a text while its object is hidden, so that the transcript only tells texts that change.
void Caption(engine::ui::Text& t, const std::string& text);
// A label filling `parent`, outlined in ink like a cartoon title when `outlined`.
engine::ui::Text* Label(GameObject& parent, const std::string& text, float size, Color c = Color::White(),
                        bool outlined = true);
// A label of its own placement.
engine::ui::Text* LabelAt(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                          Vector2 size, const std::string& text, float fontSize, Color c = Color::White(),
                          bool outlined = true);

// A chunky button: its lip (the darker edge under it) carries the Button, the face sits on it.
// Returns the button; its object's first child is the face, whose last child is the caption.
engine::ui::Button* ChunkyButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                                 Vector2 size, Color c, const std::string& caption, float fontSize,
                                 const char* shape = "rounded");
// A pop-up card: a coloured frame with a darker lip, room for a title on the frame's top
// band and a cream inner panel for the body.
struct CardParts {
    GameObject* card;
    GameObject* frame;
    GameObject* inner;
};
CardParts Card(GameObject& parent, const std::string& name, Vector2 size, Color frame = Blue);
// A round gold coin.
GameObject* Coin(GameObject& parent, Vector2 anchor, Vector2 pos, float size);

}  // namespace content::ui_kit
