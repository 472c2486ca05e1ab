/*
 * Forwards a UI button's clicks to a named operation on the player's fighter. Start hooks the
 * click and OnDestroy unhooks it. Each click finds the fighter if needed, looks the operation up,
 * builds its argument from the object's name and makes the call; a failure at any step ends the
 * click without calling.
 */
#include "game/interface/hud/ButtonFunctionality.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/match/GameManager.h"

void ButtonFunctionality::Start() {
    button = GetComponent<engine::ui::Button>();
    if (button) {
        // The listener tests this Ref on each click, so it does nothing once the component is
        // gone.
        engine::Ref<ButtonFunctionality> self(this);
        listener_ = button->AddListener([self] {
            if (self) self->OnButtonClick();
        });
    }
    if (GameManager::instance) playerController = GameManager::instance->playerController;
}

void ButtonFunctionality::OnDestroy() {
    if (button && listener_) button->RemoveListener(listener_);
}

void ButtonFunctionality::OnButtonClick() {
    // The fighter may have been created after this button's first frame.
    if (!playerController && GameManager::instance)
        playerController = GameManager::instance->playerController;
    if (!playerController) return;
    const engine::CallableEntry* method = engine::Callables::Find(*playerController, functionName);
    if (!method) {
        engine::Log::Error("Method not found: " + functionName);
        return;
    }
    const std::optional<engine::CallArg> arg = GetParameter(*method);
    // Empty means the name did not parse, which GetParameter has already logged.
    if (!arg) return;
    engine::Callables::Call(*playerController, functionName, *arg);
}

std::optional<engine::CallArg> ButtonFunctionality::GetParameter(const engine::CallableEntry& method) const {
    const std::string& text = gameObject().name;
    const char* typeName = "";
    switch (method.kind) {
        case engine::ArgKind::None:
            return engine::CallArg::None();
        case engine::ArgKind::String:
            return engine::CallArg::String(text);
        case engine::ArgKind::Float:
            typeName = "float";
            break;
        case engine::ArgKind::Int:
            typeName = "integer";
            break;
    }
    // Only Float and Int reach this point; for an Int, "2" parses, while a name like "Jump" gives
    // an empty result and an error.
    auto parsed = engine::Callables::Parse(method.kind, text);
    if (!parsed)
        engine::Log::Error("Cannot parse the button name \"" + text + "\" as a " + typeName + " for " +
                           method.name);
    return parsed;
}
