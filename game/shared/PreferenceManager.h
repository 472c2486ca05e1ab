#pragma once
// Every persisted key of the game, with its default and meaning.
#include <optional>
#include <string>

#include "engine/core/World.h"

class PreferenceManager {
public:
    static inline const std::string Tutoriallevel = "TutorialLevel";
    static constexpr int totalNoOfTutorial = 1;
    static inline const std::string LevelUnlock = "LevelUnlock";
    static inline const std::string character = "selectedCharacter";
    static inline const std::string mainMenuEnabler = "mainMenuEnabler";
    static inline const std::string totalCoins = "TotalCoins";
    static constexpr int defaultCoins = 1000;
    static inline const std::string ADS = "ads";
    static inline const std::string totalSessionPlayed = "TotalSessionPlayed";

    // Cached counters of the session, kept by its world (engine::WorldLocal).
    static inline engine::WorldLocal<int> currentLevelNo{0};
    static inline engine::WorldLocal<int> currentTutorialNo{0};
    // The gameplay level (index from 0) chosen for the session's next match (GameOptions::level),
    // taken once by the level set-up: that match is played as a gameplay match and leaves the
    // stored progress as it was.
    static std::optional<int> TakeChosenGameplayLevel();

    static bool IsTutorialLevel();
    static int CurrentTutorial();
    static void TutorialSetter();
    static int CurrentLevel();
    static void GameplayLevelSetter();
    static void setCharacter(int n);
    static int getCharacter();
    static int MainMenuGetter();
    static void MainMenuSetter(int i);
    static bool isMainMenuEnable();
    static void UpdateCoins(int coins);
    static int GetTotalCoins();
    static bool GetAdsStatus();
    static void SetAdsStatus(int value);
    static void UpdateNoOfSessionPlayed();
    static int TotalNoOfSession();
};
