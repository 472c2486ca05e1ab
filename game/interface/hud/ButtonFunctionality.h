#pragma once
// A HUD button that calls an operation of the player's fighter by name. The button's own
// object name carries the argument: a button named "2" calling an operation that takes an
// integer passes 2.
#include <optional>
#include <string>

#include "engine/core/Callables.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/fighters/PlayerController.h"

class ButtonFunctionality : public engine::Behaviour {
public:
    std::string functionName;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<PlayerController> playerController;

    void OnButtonClick();
    // The argument for `method` formed from the button's name; empty when none could be
    // formed (an operation without parameter gets an argument of kind None).
    std::optional<engine::CallArg> GetParameter(const engine::CallableEntry& method) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};
