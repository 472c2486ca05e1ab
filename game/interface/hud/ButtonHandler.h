#pragma once
// A button that raises a process-wide click notification.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace CustomUI {

class ButtonHandler : public engine::Behaviour {
public:
    // Subscribers to every ButtonHandler's clicks (nothing in the game subscribes).
    static inline std::vector<std::function<void()>> OnButtonClick;
    engine::Ref<engine::ui::Button> button;

    void HandleButtonClick();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    int listener_ = 0;
    bool started_ = false;
};

}  // namespace CustomUI
