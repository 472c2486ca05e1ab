#pragma once
// A text label of the interface.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour {
public:
    const std::string& text() const { return text_; }
    // Headless runs print the new text of a visible label to the transcript.
    void SetText(const std::string& t);
    // How the transcript shows a label: its lines joined by single spaces.
    static std::string AsOneLine(const std::string& text);
    Color color = Color::White();
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;

private:
    std::string text_;
};

}  // namespace engine::ui
