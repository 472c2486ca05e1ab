#include "game/shared/PreferenceManager.h"

#include "engine/prefs/Prefs.h"

namespace {
engine::Prefs& Store() {
    return engine::Prefs::Instance();
}
}  // namespace

bool PreferenceManager::IsTutorialLevel() {
    if (chosenGameplayLevel || chosenLevelInPlay) return false;
    return Store().GetInt(Tutoriallevel, 0) < totalNoOfTutorial;
}

int PreferenceManager::CurrentTutorial() {
    currentTutorialNo = Store().GetInt(Tutoriallevel, 0);
    return currentTutorialNo;
}

// Writes the cached value plus one: calling it twice in one match does not count twice.
void PreferenceManager::TutorialSetter() {
    Store().SetInt(Tutoriallevel, currentTutorialNo + 1);
}

int PreferenceManager::CurrentLevel() {
    currentLevelNo = Store().GetInt(LevelUnlock, 0);
    return currentLevelNo;
}

void PreferenceManager::GameplayLevelSetter() {
    if (chosenLevelInPlay) {
        chosenLevelInPlay = false;
        return;
    }
    Store().SetInt(LevelUnlock, currentLevelNo + 1);
}

void PreferenceManager::setCharacter(int n) {
    Store().SetInt(character, n);
}
int PreferenceManager::getCharacter() {
    return Store().GetInt(character, 0);
}
int PreferenceManager::MainMenuGetter() {
    return Store().GetInt(mainMenuEnabler, 0);
}
void PreferenceManager::MainMenuSetter(int i) {
    Store().SetInt(mainMenuEnabler, i);
}
bool PreferenceManager::isMainMenuEnable() {
    return Store().GetInt(mainMenuEnabler, 0) == 0;
}
void PreferenceManager::UpdateCoins(int coins) {
    Store().SetInt(totalCoins, Store().GetInt(totalCoins, defaultCoins) + coins);
}
int PreferenceManager::GetTotalCoins() {
    return Store().GetInt(totalCoins, defaultCoins);
}
bool PreferenceManager::GetAdsStatus() {
    return Store().GetInt(ADS, 0) == 0;
}
void PreferenceManager::SetAdsStatus(int value) {
    Store().SetInt(ADS, value);
}
void PreferenceManager::UpdateNoOfSessionPlayed() {
    Store().SetInt(totalSessionPlayed, Store().GetInt(totalSessionPlayed, 0) + 1);
}
int PreferenceManager::TotalNoOfSession() {
    return Store().GetInt(totalSessionPlayed, 0);
}
