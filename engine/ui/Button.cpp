#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

int Button::AddListener(Handler handler) {
    const int id = nextId_++;
    handlers_.push_back(Entry{id, std::move(handler)});
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void Button::RemoveAllListeners() {
    handlers_.clear();
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A handler may add or remove handlers (or hide this button): run the list as it was.
    const auto snapshot = handlers_;
    for (const auto& e : snapshot)
        if (e.fn) e.fn();
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine::ui
