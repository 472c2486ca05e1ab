#include "game/bots/MainMenuHandler.h"

#include "engine/core/World.h"
#include "game/match/PreferenceManager.h"

void MainMenuHandler::Awake() {
    if (PreferenceManager::isMainMenuEnable() && mainMenuHud) {
        PreferenceManager::MainMenuSetter(1);
        mainMenuHud->SetActive(true);
        return;
    }
    // No menu to show (or it was shown already this launch): the match starts at once.
    if (mainMenuHud) mainMenuHud->SetActive(false);
    if (gameManager) gameManager->SetActive(true);
    engine::Destroy(&gameObject());
}
