#pragma once
// A text label of the interface.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Interface; }
    const std::string& text() const { return text_; }
    // Headless runs print the new text of a visible label to the transcript.
    void SetText(const std::string& t);
    // How the transcript shows a label: its lines joined by single spaces.
    static std::string AsOneLine(const std::string& text);
    Color color = Color::White();
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    // A cartoon outline around every glyph (none while its alpha is 0), in canvas units.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    // A drop shadow under the glyphs (none while its alpha is 0), offset in canvas units.
    Color shadowColor = Color::Clear();
    Vector2 shadowOffset{0, 6};

private:
    std::string text_;
};

}  // namespace engine::ui
