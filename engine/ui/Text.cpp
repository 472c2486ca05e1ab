#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

std::string Text::AsOneLine(const std::string& text) {
    // The lines of a label read one after the other, as a player reads them: "Players\n 5" is
    // "Players 5".
    std::string out;
    bool pendingSpace = false;
    for (const char ch : text) {
        if (ch == '\n' || ch == ' ' || ch == '\t' || ch == '\r') {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += ch;
    }
    return out;
}

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    if (Transcript::enabled() && gameObject().activeInHierarchy()) {
        Transcript::Say("text", gameObject().name + ": " + AsOneLine(t));
    }
}

}  // namespace engine::ui
