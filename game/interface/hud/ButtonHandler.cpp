/*
 * Relays a button's clicks to a list of subscribers, listening only while the component is
 * enabled.
 */
#include "game/interface/hud/ButtonHandler.h"

#include "engine/core/GameObject.h"

namespace CustomUI {

void ButtonHandler::Start() {
    button = GetComponent<engine::ui::Button>();
    started_ = true;
    Subscribe();
}

void ButtonHandler::OnEnable() {
    // Coming back after a deactivation: the handler was removed then.
    if (started_) Subscribe();
}

void ButtonHandler::OnDisable() {
    if (button && listener_) button->RemoveListener(listener_);
    // Zero means not subscribed; Subscribe tests it, so enabling again adds the listener exactly
    // once.
    listener_ = 0;
}

void ButtonHandler::Subscribe() {
    if (!button || listener_) return;
    engine::Ref<ButtonHandler> self(this);
    listener_ = button->AddListener([self] {
        if (self) self->HandleButtonClick();
    });
}

void ButtonHandler::HandleButtonClick() {
    // Loops over a copy, so a subscriber may change OnButtonClick during the click.
    const auto subscribers = OnButtonClick;
    for (const auto& fn : subscribers)
        if (fn) fn();
}

}  // namespace CustomUI
