#pragma once
// The select button of the character-selection view. A character may ask for a few presses
// before it is taken: each press counts down ("Select 2", "Select 1", "Select 0") and the
// press after the count reached 0 stores the character as the player's choice ("Selected").
// The button is the menu's like any other: a finger, the mouse, or Enter / A on the focus.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class CharacterDetection : public engine::Behaviour {
public:
    int CurrenSelectedID = 0;
    engine::Ref<engine::ui::Button> selectbtn;
    engine::Ref<engine::ui::Text> selectbtnTxt;
    int currentRadCount = 0;

    // The button's click handler.
    void selectCharacter();
    // Points the button at character `id`, which takes `presses` count-down presses before the
    // one that selects it; a character already chosen shows "Selected" and needs none.
    void ShowCharacter(int id, int presses);
    // True once this button's character is the stored choice.
    bool selected() const;

protected:
    // Takes the button on its own object unless one is set, and the label on its first child.
    void Awake() override;
    void OnDestroy() override;

private:
    void FindLabel();
    void Label(const std::string& text);
    int listener_ = 0;
};
