#pragma once
// Chooses the match's level from the player's progress and sets it up: environment, bots,
// bot sight and player weapon tuning, and the level's trap set after the count-down.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/match/LevelData.h"

class LevelSpawner : public engine::Behaviour {
public:
    using Levels = std::vector<std::shared_ptr<const LevelData>>;

    Levels gameplayLevel;
    Levels tutorialLevels;
    std::shared_ptr<const LevelData> currentLevelData;
    static inline const std::string defaultTrapGenericPath = "Levels/LevelsTraps/";
    std::string trapGenericPath = defaultTrapGenericPath;
    // Index in its list of the level chosen for this match.
    int currentLevelIndex = -1;

    void LevelSpawning();
    void LevelSpawnData(const Levels& levelData, int levelIndex);
    void EnvironmentEnabler(int index);
    void GenericTraps();
    void playerDamage();

    // The resource path of a level's trap set: numbered from 1 in each folder.
    static std::string TrapSetPath(const std::string& trapGenericPath, LevelType type, int levelIndex);
    static std::string TutorialLevelPath(int tutorial) {
        return "Levels/Tutorial Levels/Tutorial" + std::to_string(tutorial);
    }

protected:
    void Start() override;

private:
    engine::Routine LineOfSight(int botIndex);
    engine::Routine TrapSet(std::shared_ptr<const LevelData> level, int levelIndex);
};
