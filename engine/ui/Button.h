#pragma once
// A clickable widget. Click handlers run in the order they were added; a non-interactable
// button ignores clicks and shows its disabled tint. The look (tint of the Image on the
// same object) follows the pointer: pressed while a finger is held on it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/InputAction.h"

namespace engine::ui {

class Button : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Interface; }
    using Handler = std::function<void()>;

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    // The key or controller button that clicks this button while it is shown.
    input::InputAction shortcut = input::InputAction::None;
    // Menu buttons take the keyboard and controller focus (arrows / d-pad move it, Enter / A
    // presses). The default one is focused first; the cancel one answers to Esc / B.
    bool focusable = false;
    bool defaultFocus = false;
    bool cancel = false;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t listenerCount() const { return handlers_.size(); }

    // A click by the player (pointer released over the button, or its shortcut).
    // Ignored when the button is not interactable or not shown.
    void Click();

    bool isFocused() const { return focused_; }
    void SetFocused(bool f) { focused_ = f; }
    bool isPressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }
    // The tint to draw with now.
    Color CurrentTint() const;

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    bool pressed_ = false;
    bool focused_ = false;
};

}  // namespace engine::ui
