/*
 * Drives the select button: showing a character sets the count and label, and each click either
 * lowers the count or stores the choice. The stored preference, not a local flag, decides whether
 * a character counts as selected.
 */
#include "game/bots/CharacterDetection.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/PreferenceManager.h"

void CharacterDetection::Awake() {
    FindLabel();
    if (selectbtn)
        listener_ = selectbtn->AddListener([self = engine::Ref<CharacterDetection>(this)] {
            if (self) self->selectCharacter();
        });
}

void CharacterDetection::OnDestroy() {
    if (selectbtn && listener_) selectbtn->RemoveListener(listener_);
}

void CharacterDetection::selectCharacter() {
    // With 2 presses asked for, the clicks leave 1, then 0, and the third one stores the
    // character.
    if (currentRadCount != 0) {
        --currentRadCount;
        Label("Select " + std::to_string(currentRadCount));
        return;
    }
    Label("Selected");
    PreferenceManager::setCharacter(CurrenSelectedID);
}

void CharacterDetection::ShowCharacter(int id, int presses) {
    CurrenSelectedID = id;
    if (selected()) {
        currentRadCount = 0;
        Label("Selected");
        return;
    }
    // A negative count would never come back to 0 by counting down, so it is raised to 0 here.
    currentRadCount = presses < 0 ? 0 : presses;
    Label(currentRadCount > 0 ? "Select " + std::to_string(currentRadCount) : "Select");
}

bool CharacterDetection::selected() const {
    auto& prefs = engine::Prefs::Instance();
    // The key is tested first so that a fallback value, read when nothing was stored, is not taken
    // for a choice.
    return prefs.HasKey(PreferenceManager::character) &&
           PreferenceManager::getCharacter() == CurrenSelectedID;
}

void CharacterDetection::FindLabel() {
    if (!selectbtn) selectbtn = gameObject().GetComponent<engine::ui::Button>();
    if (!selectbtn || selectbtnTxt) return;
    const auto& children = selectbtn->transform().children();
    if (!children.empty())
        selectbtnTxt = children[0]->gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

void CharacterDetection::Label(const std::string& text) {
    // The view may show a character before its button was first shown (and created).
    FindLabel();
    if (selectbtnTxt) selectbtnTxt->SetText(text);
}

ENGINE_CALLABLE(CharacterDetection, selectCharacter);
