// A level's tuning in the real main scene: the first bots' sight, the player's weapon damage and
// the environment it is played in; and how the weapon pick-ups lie on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "content/levels/LevelCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/LineOfSight.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/WeaponHandler.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSpawner.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class LevelTuningTest : public testing_support::GameFixture {
protected:
    // The main scene with its first gameplay level replaced by `level`; the match is under way.
    void Match(const LevelData& level) {
        engine::Prefs::Instance().SetInt("TutorialLevel", 1);
        engine::Prefs::Instance().SetInt("LevelUnlock", 0);
        world->LoadSceneNow("MainScene");
        spawner = world->FindObjectOfType<LevelSpawner>(true);
        ASSERT_NE(spawner, nullptr);
        ASSERT_FALSE(spawner->gameplayLevel.empty());
        spawner->gameplayLevel[0] = std::make_shared<LevelData>(level);
        world->AdvanceFrames(1);
        ASSERT_EQ(spawner->currentLevelData.get(), spawner->gameplayLevel[0].get());
        set = world->time();
        driver = GameManager::instance.get();
        ASSERT_NE(driver, nullptr);
    }
    void AdvanceTo(double sinceSetUp) { world->Advance(set + sinceSetUp - world->time()); }
    Vector3 SightScale(size_t bot) const {
        auto* b = dynamic_cast<AnimalAiController*>(driver->aiBotsManager->activatedAnimalBots[bot].get());
        return b->lineOfSight->transform().localScale();
    }

    LevelSpawner* spawner = nullptr;
    GameManager* driver = nullptr;
    double set = 0;
};

TEST_F(LevelTuningTest, TheFirstBotsSeeFurtherJustAfterTheySpawnAndThePlayersWeaponsHitAsTheLevelSays) {
    LevelData level;
    level.name = "Tuned";
    level.numberOfBots = 3;
    level.lineOfSightOnBots = 2;
    level.lineOfSightScaleMultiplyer = 3;
    level.damageAmount = 55;
    Match(level);
    WeaponHandler* weapons = driver->playerController->weaponHandler.get();
    ASSERT_NE(weapons, nullptr);
    AdvanceTo(0.08);
    EXPECT_NE(weapons->weaponDamage, 55);
    AdvanceTo(0.12);
    EXPECT_EQ(weapons->weaponDamage, 55) << "0.1 s after the set-up";

    AdvanceTo(2.06);
    ASSERT_EQ(driver->aiBotsManager->activatedAnimalBots.size(), 3u) << "the bots are in";
    const Vector3 own = SightScale(2);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(SightScale(i), own) << "not yet, bot " << i;
    AdvanceTo(2.14);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(SightScale(i).x, own.x * 3);
        EXPECT_FLOAT_EQ(SightScale(i).y, own.y);
        EXPECT_FLOAT_EQ(SightScale(i).z, own.z * 3);
    }
    EXPECT_EQ(SightScale(2), own) << "only the first two";
}

TEST_F(LevelTuningTest, ARandomEnvironmentIsDrawnAfreshEachTimeANumberedOneIsAlwaysThatOne) {
    LevelData level;
    level.environmentNumber = EnvironmentNo::Random;
    Match(level);
    EnvironmentManager* env = driver->environmentManager.get();
    const int count = static_cast<int>(env->environments.size());
    ASSERT_GT(count, 2);
    const LevelSpawner::Levels levels{std::make_shared<LevelData>(level)};
    auto three = std::make_shared<LevelData>(level);
    three->environmentNumber = EnvironmentNo::Three;
    const LevelSpawner::Levels third{three};
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        spawner->LevelSpawnData(levels, 0);
        drawn.insert(env->activeEnvironment);
        int active = 0;
        for (auto& e : env->environments) active += e->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(env->environments[static_cast<size_t>(env->activeEnvironment)]->activeSelf());
    }
    EXPECT_EQ(static_cast<int>(drawn.size()), count) << "every environment comes up";
    for (int i = 0; i < 10; ++i) {
        spawner->LevelSpawnData(third, 0);
        EXPECT_EQ(env->activeEnvironment, 2);
    }
}

class WeaponPickUpTest : public testing_support::GameFixture {};

// The pick-up templates stand up along their own z axis: turned −90° about x they lie on the
// ground, each at its own heading.
TEST_F(WeaponPickUpTest, PickUpsLieOnTheGroundTurnedMinusNinetyAboutX) {
    GameObject* o = world->CreateGameObject("EnvironmentManager");
    auto* m = o->AddComponent<EnvironmentManager>();
    m->xRange = {-3, 3};
    m->zRange = {-3, 3};
    engine::Prefabs::Register("Test/Bat", [](GameObject&) {});
    for (int i = 0; i < 6; ++i) m->weapons.push_back(engine::Prefab{"Test/Bat"});
    m->WeaponSpawner();
    std::set<int> headings;
    int n = 0;
    for (GameObject* w : world->RootObjects()) {
        if (w->templatePath() != "Test/Bat") continue;
        ++n;
        const engine::Transform& t = w->transform();
        // The object's up axis (its length) lies flat, its forward points at the sky.
        EXPECT_NEAR(t.up().y, 0, 1e-4f);
        EXPECT_NEAR(t.forward().y, 1, 1e-4f);
        const Vector3 e = t.eulerAngles();
        EXPECT_NEAR(std::fmod(e.x + 360, 360), 270, 1e-2f);
        headings.insert(static_cast<int>(std::lround(std::atan2(t.up().x, t.up().z) * 180 / M_PI)));
    }
    EXPECT_EQ(n, 6);
    EXPECT_GT(headings.size(), 1u) << "headings are drawn";
}

}  // namespace

// Until "Fight!" nobody fights: a bot stands where it spawned until its brain comes (12 s into
// the match, after "Fight!" at 10.4 s). Its vision volume used to react before that, and a fighter
// leaving it (the level's sight factor shrinks the volume just after the spawn) sent the bot
// wandering and chasing during the count-down: by "Fight!" it stood beside the player.
TEST_F(LevelTuningTest, BotsStandWhereTheySpawnedUntilTheirBrainsCome) {
    for (const content::LevelEntry& entry : content::Levels().gameplay) {
        SCOPED_TRACE(entry.data->name);
        Match(*entry.data);
        AdvanceTo(2.2);
        std::vector<Vector3> spawnedAt;
        std::vector<AnimalAiController*> bots;
        for (auto& ref : driver->aiBotsManager->activatedAnimalBots) {
            auto* b = dynamic_cast<AnimalAiController*>(ref.get());
            ASSERT_NE(b, nullptr);
            bots.push_back(b);
            spawnedAt.push_back(b->transform().position());
        }
        ASSERT_EQ(static_cast<int>(bots.size()), entry.data->numberOfBots);
        AdvanceTo(11.9);
        for (size_t i = 0; i < bots.size(); ++i) {
            SCOPED_TRACE(bots[i]->name());
            Vector3 moved = bots[i]->transform().position() - spawnedAt[i];
            moved.y = 0;
            EXPECT_LT(engine::math::Magnitude(moved), 0.3f);
            EXPECT_EQ(bots[i]->currentState, CharacterStates::Idle);
        }
    }
}
