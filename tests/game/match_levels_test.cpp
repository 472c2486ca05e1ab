// Level choice and set-up, the environment manager's points, and the trap set's timing in the
// real main scene.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/levels/LevelCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/bots/AiBotsManager.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/DummySpawnManager.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSpawner.h"
#include "game/shared/GameOptions.h"
#include "game/shared/PreferenceManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Gives each test a LevelSpawner with three hand-made levels, so indices 0 to 2 are valid and a
// stored progress of 3 is the first value past the list.
class LevelSpawnerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A stored 1 makes the match a gameplay one. With 0 the tutorial is due, unless a level
        // was chosen in the options.
        engine::Prefs::Instance().SetInt("TutorialLevel", 1);
        GameObject* o = world->CreateGameObject("LevelSpawner");
        spawner = o->AddComponent<LevelSpawner>();
        for (int i = 0; i < 3; ++i) {
            auto level = std::make_shared<LevelData>();
            level->name = "L" + std::to_string(i);
            spawner->gameplayLevel.push_back(level);
        }
    }
    LevelSpawner* spawner = nullptr;
};

TEST_F(LevelSpawnerTest, LevelsComeInOrderThenAtRandom) {
    // While the stored progress is below the number of levels it is used directly as the index: 0,
    // 1 and 2 give the levels in order.
    for (int stored : {0, 1, 2}) {
        engine::Prefs::Instance().SetInt("LevelUnlock", stored);
        spawner->LevelSpawning();
        EXPECT_EQ(spawner->currentLevelIndex, stored);
    }
    // The number in the path is the index plus one, so index 0 gives "LevelTrap 1". The folder's
    // spelling is part of the path and must stay exactly as it is.
    EXPECT_EQ(LevelSpawner::TrapSetPath(spawner->trapGenericPath, LevelType::Gameplay, 0),
              "Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 1");
    EXPECT_EQ(LevelSpawner::TrapSetPath(spawner->trapGenericPath, LevelType::Tutorial, 0),
              "Levels/LevelsTraps/TutorialLevelsTraps/LevelTrap 1");
    // Three levels exist, so a stored 3 has run past the ordered part and every call from here on
    // draws an index at random.
    engine::Prefs::Instance().SetInt("LevelUnlock", 3);
    std::set<int> drawn;
    // With an even draw, the chance that one of three levels never comes up in 60 calls is below
    // one in a billion, so the size check below does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        spawner->LevelSpawning();
        ASSERT_GE(spawner->currentLevelIndex, 0);
        ASSERT_LT(spawner->currentLevelIndex, 3);
        drawn.insert(spawner->currentLevelIndex);
    }
    EXPECT_EQ(drawn.size(), 3u) << "a fresh draw for every match";
}

TEST_F(LevelSpawnerTest, FinishedMatchAdvancesTheStoredProgressByOne) {
    // 4 is past the three levels, so the level played is a drawn one. The progress must still step
    // from 4 to 5 and not follow the drawn index.
    engine::Prefs::Instance().SetInt("LevelUnlock", 4);
    spawner->LevelSpawning();
    PreferenceManager::GameplayLevelSetter();
    EXPECT_EQ(engine::Prefs::Instance().GetInt("LevelUnlock"), 5);
}

// The chosen level outranks both stored values: progress 1 would give index 1, and TutorialLevel 0
// would give the tutorial. GameplayLevelSetter ends the choice instead of advancing the progress,
// which is why the last check sees the tutorial due again.
TEST_F(LevelSpawnerTest, ChosenLevelIsPlayedOnceAndLeavesTheProgressAlone) {
    engine::Prefs::Instance().SetInt("LevelUnlock", 1);
    engine::Prefs::Instance().SetInt("TutorialLevel", 0);
    GameOptions::Current().level = 2;
    EXPECT_FALSE(PreferenceManager::IsTutorialLevel()) << "a chosen level is a gameplay match";
    spawner->LevelSpawning();
    EXPECT_EQ(spawner->currentLevelIndex, 2);
    PreferenceManager::GameplayLevelSetter();
    EXPECT_EQ(engine::Prefs::Instance().GetInt("LevelUnlock"), 1);
    EXPECT_TRUE(PreferenceManager::IsTutorialLevel()) << "the next match follows the profile again";
}

class EnvironmentManagerTest : public testing_support::GameFixture {
protected:
    // Builds a manager with one environment and its matching set. The spawn points stand at x = 0,
    // 1, 2 and so on with z = 0, the four throw points at z = 10 to 13, so a position alone tells
    // which kind it is. The world owns everything, so the returned pointer is good only as long as
    // that world.
    EnvironmentManager* Manager(int points) {
        engine::World::ConstructionScope scope(*world);
        GameObject* o = world->CreateGameObject("EnvironmentManager");
        auto* m = o->AddComponent<EnvironmentManager>();
        EnvironmentManager::EnvironmentSet set;
        for (int i = 0; i < points; ++i) {
            GameObject* p = world->CreateGameObject("SpawnPoint" + std::to_string(i), &o->transform());
            p->transform().SetPosition({static_cast<float>(i), 0, 0});
            set.spawnPoints.animalBotSpawnPoints.emplace_back(&p->transform());
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* t = world->CreateGameObject("ThrowPoint" + std::to_string(i), &o->transform());
            t->transform().SetPosition({0, 0, 10.0f + static_cast<float>(i)});
            set.throwPoints.emplace_back(&t->transform());
        }
        GameObject* env = world->CreateGameObject("Environment", &o->transform());
        // The two lists run in parallel: the active environment's index also picks its set, so
        // both get one entry here.
        m->environments.emplace_back(env);
        m->environmentSets.push_back(set);
        return m;
    }
};

TEST_F(EnvironmentManagerTest, SpawnPointsAreHandedOutDistinctTheLastOneLast) {
    // The order is random, so one run could end on the last point by luck. Twenty runs in a row
    // could not.
    for (int run = 0; run < 20; ++run) {
        // Each run uses up its points, so the next one needs a new world and manager.
        world = std::make_unique<engine::World>();
        EnvironmentManager* m = Manager(4);
        // This is a copy, so its back() still names the original last point whatever the manager
        // does to its own list while handing points out.
        const auto list = m->spawnPoint().animalBotSpawnPoints;
        std::set<engine::Transform*> given;
        engine::Transform* last = nullptr;
        for (int i = 0; i < 4; ++i) {
            last = m->GetBotAnimalRandomSpawnPoint();
            ASSERT_NE(last, nullptr);
            given.insert(last);
        }
        EXPECT_EQ(given.size(), 4u);
        EXPECT_EQ(last, list.back().get());
        EXPECT_EQ(m->GetBotAnimalRandomSpawnPoint(), nullptr) << "a set used up gives nothing more";
    }
}

TEST_F(EnvironmentManagerTest, ThrowPointIsOneOfTheActiveArenasAndIsRemembered) {
    EnvironmentManager* m = Manager(7);
    for (int i = 0; i < 10; ++i) {
        const engine::Vector3 p = m->GetThrowPoint();
        ASSERT_TRUE(m->throwPoint);
        EXPECT_EQ(p, m->throwPoint->position());
        EXPECT_GE(p.z, 10);
    }
}

TEST_F(EnvironmentManagerTest, WeaponPickUpsLandInTheRangesAtTheirHeight) {
    EnvironmentManager* m = Manager(7);
    m->xRange = {-3, 3};
    m->zRange = {1, 2};
    // An empty builder is enough: the loop below recognises the pick-ups by their template path
    // alone.
    engine::Prefabs::Register("Test/Weapon", [](GameObject&) {});
    m->weapons = {engine::Prefab{"Test/Weapon"}, engine::Prefab{"Test/Weapon"}, engine::Prefab{"Test/Weapon"},
                  engine::Prefab{"Test/Weapon"}};
    m->WeaponSpawner();
    int n = 0;
    // Only root objects are looked at, so the count of four also requires that the pick-ups have
    // no parent.
    for (GameObject* o : world->RootObjects()) {
        if (o->templatePath() != "Test/Weapon") continue;
        ++n;
        const engine::Vector3 p = o->transform().position();
        EXPECT_FLOAT_EQ(p.y, 0.41f);
        EXPECT_GE(p.x, -3);
        EXPECT_LE(p.x, 3);
        EXPECT_GE(p.z, 1);
        EXPECT_LE(p.z, 2);
    }
    EXPECT_EQ(n, 4);
}

// ------------------------------------------------------------------ the real main scene

class MainSceneLevelTest : public testing_support::GameFixture {
protected:
    // Goes through the transforms because each game object has one, and compares the template
    // path, so an instance is found wherever it hangs and whatever its name.
    bool HasInstance(const std::string& path) {
        for (auto* t : world->FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject().templatePath() == path) return true;
        return false;
    }
};

TEST_F(MainSceneLevelTest, TrapSetComesAfterTheCountDownUnderTheTrapsObject) {
    engine::Prefs::Instance().SetInt("TutorialLevel", 1);
    engine::Prefs::Instance().SetInt("LevelUnlock", 3);
    world->LoadSceneNow("MainScene");
    world->AdvanceFrames(1);
    auto* spawner = world->FindObjectOfType<LevelSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->currentLevelIndex, 3) << "the stored progress picks the level";
    const std::string path = "Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 4";
    auto* manager = GameManager::instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->aiBotsManager->totalNoOfBots, spawner->currentLevelData->numberOfBots);
    auto* env = manager->environmentManager.get();
    // The level's environment number serves as the index into environmentSets, and the zone
    // controller must come from that same set.
    EXPECT_EQ(env->activeEnvironment, static_cast<int>(spawner->currentLevelData->environmentNumber));
    EXPECT_EQ(manager->zoneDamageController.get(),
              env->environmentSets[static_cast<size_t>(env->activeEnvironment)].zone.get());
    // The two steps bracket the moment: no trap set after 10.8 s, but there by 11.2 s. A change to
    // the count-down's length has to move both.
    world->Advance(10.8);
    EXPECT_FALSE(HasInstance(path));
    world->Advance(0.4);
    ASSERT_TRUE(HasInstance(path));
    for (auto* t : world->FindObjectsOfType<engine::Transform>(true))
        if (t->gameObject().templatePath() == path) {
            ASSERT_NE(t->parent(), nullptr);
            EXPECT_EQ(t->parent()->gameObject().name, "Traps");
        }
    EXPECT_TRUE(env->smallProps->activeSelf()) << "small props switch on with the traps";
}

TEST_F(MainSceneLevelTest, TutorialPlacesItsLevelAndTrapSetAtOnce) {
    world->LoadSceneNow("MainScene");
    // Two frames replace the eleven seconds of a gameplay match: no count-down precedes the
    // tutorial's trap set.
    world->AdvanceFrames(2);
    EXPECT_TRUE(HasInstance("Levels/Tutorial Levels/Tutorial0"));
    EXPECT_TRUE(HasInstance("Levels/LevelsTraps/TutorialLevelsTraps/LevelTrap 1"));
    auto* env = GameManager::instance->environmentManager.get();
    EXPECT_FALSE(env->genericTraps->activeSelf()) << "the tutorial level switches generic traps off";
}

}  // namespace

namespace {

class DummySpawnManagerTest : public testing_support::GameFixture {};

TEST_F(DummySpawnManagerTest, DummiesComeOnOneByOneAndTheCinematicGoes) {
    DummySpawnManager* d = nullptr;
    // A Ref turns false once its object is destroyed, which the last check relies on. A raw
    // pointer would be left dangling.
    engine::Ref<GameObject> cinematic;
    {
        // The scope closes before time first advances, with all settings and characters already in
        // place.
        engine::World::ConstructionScope scope(*world);
        GameObject* o = world->CreateGameObject("Dummies");
        d = o->AddComponent<DummySpawnManager>();
        cinematic = world->CreateGameObject("Cinematic");
        d->mainCinematics = cinematic;
        d->cinematicDestroyTime = 3;
        d->startTime = 1;
        d->repeatTime = 0.5f;
        for (int i = 0; i < 3; ++i) {
            GameObject* c = world->CreateGameObject("Dummy" + std::to_string(i));
            c->SetActive(false);
            d->characters.emplace_back(c);
        }
    }
    auto active = [&] {
        int n = 0;
        for (auto& c : d->characters) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    // With a start at 1 s and a repeat of 0.5 s the dummies are due at 1.0, 1.5 and 2.0 s. The
    // checks fall between those moments, at 0.9, 1.1, 1.6 and 2.6 s.
    world->Advance(0.9);
    EXPECT_EQ(active(), 0);
    world->Advance(0.2);
    EXPECT_EQ(active(), 1);
    world->Advance(0.5);
    EXPECT_EQ(active(), 2);
    // This step also passes 2.5 s, when a fourth repetition would be due with no character left,
    // so count must stay at 3.
    world->Advance(1.0);
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(d->count, 3) << "later repetitions do nothing";
    EXPECT_TRUE(cinematic);
    // Moves from 2.6 to 3.1 s, across the cinematic's end at 3 s.
    world->Advance(0.5);
    EXPECT_FALSE(cinematic) << "destroyed after its 3 s";
}

}  // namespace
