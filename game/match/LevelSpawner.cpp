/*
 * Start runs the whole set-up: LevelSpawning settles on a list and an index, then LevelSpawnData
 * stores that level and hands its values to the managers. Bot sight, player damage and the trap
 * set follow after delays, and each looks GameManager up again when it wakes. The sight and damage
 * steps also read currentLevelData, so it is stored before they are scheduled. An index outside
 * the list, or an empty entry, ends the set-up before anything is stored.
 */
#include "game/match/LevelSpawner.h"

#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bots/AiBotsManager.h"
#include "game/fighters/PlayerController.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/MatchReport.h"
#include "game/shared/PreferenceManager.h"

// LevelSpawnData schedules this method by its name in a string, so the two spellings must stay the
// same.
ENGINE_CALLABLE(LevelSpawner, playerDamage);

// Joins the parts as they are, so trapGenericPath must end in a slash. With the default path,
// gameplay index 0 gives "Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 1".
std::string LevelSpawner::TrapSetPath(const std::string& trapGenericPath, LevelType type, int levelIndex) {
    const char* folder =
        type == LevelType::Tutorial ? "TutorialLevelsTraps/LevelTrap " : "GamplayLevelsTraps/LevelTrap ";
    return trapGenericPath + folder + std::to_string(levelIndex + 1);
}

void LevelSpawner::Start() {
    LevelSpawning();
}

void LevelSpawner::LevelSpawning() {
    GameManager* gm = GameManager::instance.get();
    if (PreferenceManager::IsTutorialLevel()) {
        const int t = PreferenceManager::CurrentTutorial();
        engine::Instantiate(TutorialLevelPath(t));
        // Lasts only if LevelSpawnData rejects t: for a valid level, GenericTraps sets the props
        // again from genericTrapsEnable.
        if (gm && gm->environmentManager) gm->environmentManager->TaskPerformingPropEnabler(false);
        LevelSpawnData(tutorialLevels, t);
        return;
    }
    // The stored progress is read either way, so the end of the match writes it back plus one.
    const int n = PreferenceManager::CurrentLevel();
    const int count = static_cast<int>(gameplayLevel.size());
    // With 10 levels, progress 9 plays index 9, while progress 10 is past the list and draws a
    // random index.
    int index = n < count ? n : engine::Random::Range(0, count);
    if (const auto chosen = PreferenceManager::TakeChosenGameplayLevel()) {
        index = *chosen;
    }
    LevelSpawnData(gameplayLevel, index);
}

void LevelSpawner::LevelSpawnData(const Levels& levelData, int levelIndex) {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levelData.size()) || !levelData[levelIndex]) return;
    currentLevelData = levelData[static_cast<size_t>(levelIndex)];
    currentLevelIndex = levelIndex;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->aiBotsManager) {
        gm->aiBotsManager->totalNoOfBots = currentLevelData->numberOfBots;
        gm->aiBotsManager->botsOnPlayer = currentLevelData->botsOnPlayer;
    }
    // Each routine carries its own bot index: a value of 2 covers bots 0 and 1.
    for (int i = 0; i < currentLevelData->lineOfSightOnBots; ++i) StartRoutine(LineOfSight(i));
    Invoke("playerDamage", 0.1f);
    // Comes before the report below, which reads activeEnvironment.
    EnvironmentEnabler(static_cast<int>(currentLevelData->environmentNumber));
    const bool tutorial = currentLevelData->levelType != LevelType::Gameplay;
    // Index 0 is reported as 0 for a tutorial and as 1 for a gameplay level.
    MatchReport::Played(tutorial ? levelIndex : levelIndex + 1,
                        gm && gm->environmentManager ? gm->environmentManager->activeEnvironment : -1);
    StartRoutine(TrapSet(currentLevelData, levelIndex));
    GenericTraps();
}

engine::Routine LevelSpawner::LineOfSight(int botIndex) {
    const float delay = GameManager::instance ? GameManager::instance->botsActivationDelay : 2.0f;
    // The extra 0.1 puts this after the bots' activation delay, and the bot list is read only
    // after the wait. If fewer bots are there than the index needs, the routine just ends.
    co_await engine::WaitForSeconds(delay + 0.1f);
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->aiBotsManager || !currentLevelData) co_return;
    const auto& bots = gm->aiBotsManager->activatedAnimalBots;
    if (static_cast<int>(bots.size()) < botIndex + 1) co_return;
    if (auto& bot = bots[static_cast<size_t>(botIndex)])
        engine::Callables::Send(bot->gameObject(), "LineOfSightScaling",
                                engine::CallArg::Float(currentLevelData->lineOfSightScaleMultiplyer));
}

void LevelSpawner::playerDamage() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->playerController || !currentLevelData) return;
    engine::Callables::Send(gm->playerController->gameObject(), "WeaponDamageOverride",
                            engine::CallArg::Int(currentLevelData->damageAmount));
}

void LevelSpawner::EnvironmentEnabler(int index) {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->environmentManager) gm->environmentManager->EnvironementEnabler(index);
}

// Holds its own shared pointer, so the level data outlives the wait even if currentLevelData
// changes.
engine::Routine LevelSpawner::TrapSet(std::shared_ptr<const LevelData> level, int levelIndex) {
    const float delay = GameManager::instance ? GameManager::instance->totalCountDownDelay : 0.0f;
    co_await engine::WaitForSeconds(delay);
    engine::GameObject* set = engine::Instantiate(TrapSetPath(trapGenericPath, level->levelType, levelIndex),
                                                  {0, 0, 0}, engine::math::Identity());
    GameManager* gm = GameManager::instance.get();
    if (set && gm && gm->trapsMainObject) set->transform().SetParent(&gm->trapsMainObject->transform(), true);
}

void LevelSpawner::GenericTraps() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->environmentManager && currentLevelData)
        gm->environmentManager->TaskPerformingPropEnabler(currentLevelData->genericTrapsEnable);
}
