#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    if (Transcript::enabled() && gameObject().activeInHierarchy()) {
        std::string flat = t;
        for (auto& ch : flat)
            if (ch == '\n') ch = '|';
        Transcript::Say("text", gameObject().name + ": " + flat);
    }
}

}  // namespace engine::ui
