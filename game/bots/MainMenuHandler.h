#pragma once
// Decides on each load of the main scene whether the main menu shows or a match starts.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MainMenuHandler : public engine::Behaviour {
public:
    // The main-menu interface; while the game has no menu this stays empty.
    engine::Ref<engine::GameObject> mainMenuHud;
    // The scene object of the match driver, activated when the menu is skipped.
    engine::Ref<engine::GameObject> gameManager;
    int noOfBots = 4;

protected:
    void Awake() override;
};
