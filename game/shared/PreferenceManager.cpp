/*
 * Keeps the game's progress, coins and switches as integers in one preference store, each read
 * giving a default for a key not yet stored. CurrentTutorial and CurrentLevel also refresh cached
 * counters, and the setters store the cached value plus one, so the read must come before the
 * write. A level chosen in the options goes from waiting to in play to finished, and until it is
 * finished it is not a tutorial.
 */
#include "game/shared/PreferenceManager.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/GameOptions.h"

namespace {
engine::Prefs& Store() {
    return engine::Prefs::Instance();
}

// The session's chosen level: whether the level set-up has taken it, and whether the match
// that plays it is still on. Kept by the world, as the options are.
struct ChosenLevel {
    bool taken = false;
    bool inPlay = false;
};
ChosenLevel& Chosen() {
    if (engine::World* world = engine::World::CurrentOrNull()) return world->Local<ChosenLevel>();
    thread_local ChosenLevel none;
    // Outside a world the state is wiped on each call, so a flag set there does not last.
    none = ChosenLevel{};
    return none;
}
bool ChosenLevelWaiting() {
    return GameOptions::Current().level && !Chosen().taken;
}
}  // namespace

std::optional<int> PreferenceManager::TakeChosenGameplayLevel() {
    if (!ChosenLevelWaiting()) return std::nullopt;
    // Marked first, so a second call returns nothing and the choice serves one match.
    Chosen().taken = true;
    Chosen().inPlay = true;
    return GameOptions::Current().level;
}

bool PreferenceManager::IsTutorialLevel() {
    if (ChosenLevelWaiting() || Chosen().inPlay) return false;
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
    // The end of a chosen match only clears its flag. The stored level stays, and the next
    // ordinary match counts again.
    if (Chosen().inPlay) {
        Chosen().inPlay = false;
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
    // The first change starts from the default: 50 coins on a new profile store 1050.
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
