// The authored arenas and levels: every one loads, its navigation mesh reaches every spawn and
// throw point from the centre, and a bad asset stops with a message naming file and field.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/bots/BotTemplates.h"
#include "content/levels/LevelCatalog.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/bots/AnimalAiController.h"
#include "game/hazards/Bouncer.h"
#include "game/hazards/PlayingPuncherRoller.h"
#include "game/hazards/PunchingFromGround.h"
#include "game/hazards/PunchingFromGroundHandler.h"
#include "game/hazards/Spinner.h"
#include "game/hazards/SpringTrap.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/EnvironmentOptimizer.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Shares the fixture's `world` among the tests below and adds a way to build one arena into it.
class ArenaTest : public testing_support::GameFixture {
protected:
    // `i` picks the layout and is also passed on as the arena's number. It is not range checked,
    // so it must be below ArenaLayouts().size(). The construction scope stays open for the whole
    // build and closes on return; `set` is filled with the spawn points, throw points and zone the
    // tests look at.
    GameObject* Build(int i, EnvironmentManager::EnvironmentSet& set) {
        engine::World::ConstructionScope scope(*world);
        return content::BuildEnvironment(*world, content::ArenaLayouts()[static_cast<size_t>(i)], i, set);
    }
};

TEST_F(ArenaTest, EveryArenaIsWalkableFromTheCentreToEverySpawnAndThrowPoint) {
    for (int i = 0; i < static_cast<int>(content::ArenaLayouts().size()); ++i) {
        const content::ArenaLayout& layout = content::ArenaLayouts()[static_cast<size_t>(i)];
        SCOPED_TRACE(layout.file);
        // A new world for each arena, so that the ground and props of the one before do not end up
        // in the navigation mesh.
        world = std::make_unique<engine::World>();
        EnvironmentManager::EnvironmentSet set;
        Build(i, set);
        auto& nav = world->GetSystem<engine::nav::NavMeshSystem>();
        // Must come after Build and before the agent is used, since paths are searched on the
        // baked mesh. A failed bake ends the whole test, not just this arena.
        ASSERT_TRUE(nav.Bake()) << nav.lastBakeError();
        // Each link written in the layout must have become a link in the mesh, so one that was
        // dropped while baking shows up here.
        EXPECT_EQ(nav.offMeshLinkCount(), static_cast<int>(layout.links.size()));
        GameObject* walker = world->CreateGameObject("Walker");
        auto* agent = walker->AddComponent<engine::nav::NavMeshAgent>();
        // Goes back to the centre before each question, so every path starts at the origin and not
        // at the last point asked about. Accepting the destination is not enough: the path must
        // also be complete, which rules out one that stops short of the point.
        auto reachable = [&](const Vector3& p) {
            if (!agent->Warp({0, 0, 0})) return false;
            return agent->SetDestination(p) &&
                   agent->pathStatus() == engine::nav::NavMeshPathStatus::PathComplete;
        };
        ASSERT_GE(set.spawnPoints.animalBotSpawnPoints.size(), 7u);
        for (auto& s : set.spawnPoints.animalBotSpawnPoints) {
            EXPECT_TRUE(reachable(s->position())) << "spawn point " << s->gameObject().name;
            // Distance on the ground from the centre, leaving height out, compared with the zone's
            // radius.
            EXPECT_LT(std::hypot(s->position().x, s->position().z), set.zone->zoneScale)
                << "spawn point " << s->gameObject().name << " starts inside the safe circle";
        }
        ASSERT_GE(set.throwPoints.size(), 4u);
        for (auto& t : set.throwPoints) {
            EXPECT_TRUE(reachable(t->position())) << "throw point " << t->gameObject().name;
            // Facing out of the arena.
            const Vector3 out = engine::math::Normalized({t->position().x, 0, t->position().z});
            // Both vectors have length 1, so the dot product is the cosine of the angle between
            // them: above 0.99 means within about 8 degrees of straight outwards.
            EXPECT_GT(glm::dot(t->forward(), out), 0.99f) << t->gameObject().name;
        }
        // The ground round the origin is walkable out to 16.5, props aside.
        int covered = 0;
        // 24 steps of 15 degrees go once round the circle; step 6, for example, is 90 degrees and
        // gives the point (16.5, 0, 0). Each point may find the mesh up to 1 away.
        for (int a = 0; a < 24; ++a) {
            const float r = glm::radians(15.0f * static_cast<float>(a));
            engine::nav::NavMeshHit hit;
            if (nav.SamplePosition({16.5f * std::sin(r), 0, 16.5f * std::cos(r)}, hit, 1.0f)) ++covered;
        }
        // Two of the 24 points may be blocked by props.
        EXPECT_GE(covered, 22) << "of 24 points on the circle of radius 16.5";
    }
}

TEST_F(ArenaTest, ScenerySitsInStaticBatchesHalfASecondAfterTheArenaComesOn) {
    EnvironmentManager::EnvironmentSet set;
    GameObject* env = Build(0, set);
    auto* optimizer = env->GetComponent<EnvironmentOptimizer>();
    // Stops short of the half second, so nothing may be combined yet; the 0.2 added below brings
    // the total to 0.6 and past it.
    world->Advance(0.4);
    EXPECT_EQ(optimizer->lastCombined, 0);
    world->Advance(0.2);
    EXPECT_GT(optimizer->lastCombined, 20);
    int batched = 0, staticOnes = 0;
    for (auto* mr : env->GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
        // Moving parts are left out: they are neither counted nor expected to be batched.
        if (!mr->isStatic) continue;
        ++staticOnes;
        if (mr->isBatched()) ++batched;
    }
    // Every static renderer must be in a batch; a single one left out makes the two counts differ.
    EXPECT_EQ(batched, staticOnes);
}

// How hard a level plays is measured (wobbleton tournament), not read off its bot count: an
// arena whose traps floor the bots is easy with many. What the data holds to is a gentle start.
TEST_F(ArenaTest, LevelsStartGentleAndUseEveryArenaTwice) {
    const content::LevelCatalog& c = content::Levels();
    ASSERT_GE(c.gameplay.size(), 12u);
    // The first level is the yardstick: no other level may have fewer bots. The ASSERT before it
    // guarantees that there is a first one.
    const LevelData& first = *c.gameplay.front().data;
    EXPECT_EQ(first.numberOfBots, 2);
    EXPECT_EQ(first.botsOnPlayer, 1) << "one bot at a time on a new player";
    std::map<EnvironmentNo, int> uses;
    for (const content::LevelEntry& e : c.gameplay) {
        ++uses[e.data->environmentNumber];
        EXPECT_GE(e.data->numberOfBots, first.numberOfBots) << e.data->name;
    }
    // Goes over the arenas, not over the map, because an arena that no level uses has no entry
    // there; uses[n] then gives 0 and the check reports it. The cast relies on the layouts
    // standing in the order of the EnvironmentNo values.
    for (size_t i = 0; i < content::ArenaLayouts().size(); ++i) {
        const auto n = static_cast<EnvironmentNo>(i);
        EXPECT_GE(uses[n], 2) << content::EnvironmentName(n);
    }
    // Fatal because the next line reads entry 0.
    ASSERT_EQ(c.tutorial.size(), 1u);
    EXPECT_EQ(c.tutorial[0].trapSetPath, "Levels/LevelsTraps/TutorialLevelsTraps/LevelTrap 1");
    EXPECT_TRUE(engine::Prefabs::Exists("Levels/Tutorial Levels/Tutorial0"));
}

// Counts the components found in each built trap set against the traps written in the level's
// data, one kind at a time.
TEST_F(ArenaTest, EveryTrapSetBuildsTheTrapsItsLevelLists) {
    const content::LevelCatalog& c = content::Levels();
    for (const content::LevelEntry& e : c.gameplay) {
        SCOPED_TRACE(e.trapSetPath);
        GameObject* set = world->Instantiate(e.trapSetPath);
        ASSERT_NE(set, nullptr);
        // Counts the components to expect, not the entries: an entry of ground punchers with 4
        // points adds 4, and an entry of another kind adds 1. A kind the level does not list reads
        // as 0, so a trap built without being listed fails as well.
        std::map<content::TrapKind, int> expected;
        for (const auto& t : e.traps)
            expected[t.kind] +=
                t.kind == content::TrapKind::GroundPunchers ? static_cast<int>(t.points.size()) : 1;
        EXPECT_EQ(static_cast<int>(set->GetComponentsInChildren<PunchingFromGround>(true).size()),
                  expected[content::TrapKind::GroundPunchers]);
        EXPECT_EQ(static_cast<int>(set->GetComponentsInChildren<SpringTrap>(true).size()),
                  expected[content::TrapKind::SpringTrap]);
        EXPECT_EQ(static_cast<int>(set->GetComponentsInChildren<PlayingPuncherRoller>(true).size()),
                  expected[content::TrapKind::PuncherRoller]);
        EXPECT_EQ(static_cast<int>(set->GetComponentsInChildren<Spinner>(true).size()),
                  expected[content::TrapKind::Spinner]);
        // Roller fists carry bouncers of their own.
        int bouncers = 0;
        // Only bouncers with no roller above them are traps of their own; counting the others
        // would make every roller look like extra bouncers.
        for (auto* b : set->GetComponentsInChildren<Bouncer>(true))
            if (!b->GetComponentInParent<PlayingPuncherRoller>()) ++bouncers;
        EXPECT_EQ(bouncers, expected[content::TrapKind::Bouncer]);
        world->Destroy(set);
        // Lets a frame pass after Destroy before the next set is built in the same world.
        world->AdvanceFrames(1);
    }
}

// ------------------------------------------------------------------ bad input

struct BadCase {
    const char* name;
    // The complete JSON text to parse, already changed, not a pair of replacements.
    std::string text;
    // Expected path of the field. Empty means that it is not compared, as for malformed text,
    // where no field can be named.
    std::string field;
    // Text that must appear somewhere in the error message.
    std::string says;
};

// A level that is accepted as it stands, so each case below fails only through the part it
// replaces.
const char* kGoodLevel = R"({"name": "L", "environmentNumber": "One", "numberOfBots": 3,
    "trapSet": "Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 1", "traps": [{"kind": "Bouncer", "at": [0, 0, -5]}]})";
// The player's start at (0, 0, -6.5) is what several cases move or crowd: it has to keep clear of
// throw points, of the edge and of the level's own traps.
const char* kTutorial =
    R"({"name": "T", "levelType": "Tutorial", "environmentNumber": "One", "numberOfBots": 0,
    "template": "Levels/Tutorial Levels/Tutorial0", "trapSet": "Levels/LevelsTraps/TutorialLevelsTraps/LevelTrap 1",
    "places": {"playerSpawnPoint": [0, 0, -6.5], "wayPoint": [0, 0, -0.5], "triggerAttack": [4, 0, 1],
               "endingPoint": [13, 0, -4], "trainingDummy": [1.5, 0, -12], "checkPoints": []}})";

// Puts one level in each list. The tutorial has a default, so cases about gameplay levels pass
// only the first argument. Replacements are made on a level before it is passed in, so they cannot
// touch the other one.
std::string Catalog(const std::string& level, const std::string& tutorial = kTutorial) {
    return std::string(R"({"gameplayLevels": [)") + level + R"(], "tutorialLevels": [)" + tutorial + "]}";
}

// Changes the first occurrence only. `from` must be present: otherwise find gives npos and replace
// throws std::out_of_range, which ends the test.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST_F(ArenaTest, BadLevelListsNameTheFileTheFieldAndTheValue) {
    const std::string good = kGoodLevel;
    // The case of the start near a trap can be worked out: the bouncer at (0, 0, -3) is 3.5 from
    // the start at (0, 0, -6.5), the distance the message must give. The start at (7.5, 0, -7.5)
    // is about 10.6 from the centre. The name of 100000 letters checks only that the message
    // states the allowed length.
    const std::vector<BadCase> cases = {
        {"malformed", R"({"gameplayLevels": [)", "", "bad.json"},
        {"unknown environment", Catalog(Replace(good, "\"One\"", "\"Six\"")),
         "gameplayLevels[0].environmentNumber", "Six"},
        {"unknown trap kind", Catalog(Replace(good, "\"Bouncer\"", "\"Cannon\"")),
         "gameplayLevels[0].traps[0].kind", "Cannon"},
        {"trap set path", Catalog(Replace(good, "LevelTrap 1", "LevelTrap 7")), "gameplayLevels[0].trapSet",
         "LevelTrap 7"},
        {"too many bots", Catalog(Replace(good, "\"numberOfBots\": 3", "\"numberOfBots\": 9")),
         "gameplayLevels[0].numberOfBots", "9"},
        {"too many bots on the player",
         Catalog(Replace(good, "\"numberOfBots\": 3", "\"numberOfBots\": 3, \"botsOnPlayer\": 8")),
         "gameplayLevels[0].botsOnPlayer", "8"},
        {"trap off the ground", Catalog(Replace(good, "[0, 0, -5]", "[30, 0, 0]")),
         "gameplayLevels[0].traps[0].at", "30"},
        {"unknown field", Catalog(Replace(good, "\"numberOfBots\"", "\"bots\": 3, \"numberOfBots\"")),
         "gameplayLevels[0].bots", "known field"},
        {"empty name", Catalog(Replace(good, "\"name\": \"L\"", "\"name\": \"\"")), "gameplayLevels[0].name",
         "expected a name of 1 to 32 characters, found \"\""},
        {"name far too long",
         Catalog(Replace(good, "\"name\": \"L\"", "\"name\": \"" + std::string(100000, 'L') + "\"")),
         "gameplayLevels[0].name", "expected a name of 1 to 32 characters"},
        {"no name", Catalog(Replace(good, "\"name\": \"L\", ", "")), "gameplayLevels[0].name",
         "found nothing"},
        // The tutorial's start: the first press of the stick must not walk a new player off.
        {"tutorial start near a throw point",
         Catalog(good, Replace(kTutorial, "[0, 0, -6.5]", "[0, 0, -10]")),
         "tutorialLevels[0].places.playerSpawnPoint", "a throw point of"},
        {"tutorial start near the edge", Catalog(good, Replace(kTutorial, "[0, 0, -6.5]", "[7.5, 0, -7.5]")),
         "tutorialLevels[0].places.playerSpawnPoint", "ends"},
        {"tutorial start near a trap",
         Catalog(good, Replace(kTutorial, "\"places\"",
                               R"("traps": [{"kind": "Bouncer", "at": [0, 0, -3]}], "places")")),
         "tutorialLevels[0].places.playerSpawnPoint", "a trap of this level is 3.5 m away"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Levels are checked against the real arenas, which decide where the ground ends,
            // where the throw points are and how many bots fit.
            content::ParseLevelCatalog(engine::asset::Node::Parse(c.text, "bad.json"),
                                       content::ArenaLayouts());
            ADD_FAILURE() << "accepted";
        } catch (const engine::asset::AssetError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.file(), "bad.json");
            // Skipped for malformed text; the file name and the message are still checked.
            if (!c.field.empty()) {
                EXPECT_EQ(e.field(), c.field) << what;
            }
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
        }
    }
}

TEST_F(ArenaTest, MoreBotsThanTheArenaHasSpawnPointsIsRefused) {
    // A copy, so cutting it down leaves the arenas the other tests use as they were.
    std::vector<content::ArenaLayout> small = content::ArenaLayouts();
    // The level asks for 3 bots in environment "One", the first layout. With two spawn points left
    // there, the same level that is otherwise accepted must be refused.
    small[0].spawnPoints.resize(2);
    try {
        content::ParseLevelCatalog(engine::asset::Node::Parse(Catalog(kGoodLevel), "levels.json"), small);
        ADD_FAILURE() << "accepted";
    } catch (const engine::asset::AssetError& e) {
        EXPECT_EQ(e.field(), "gameplayLevels[0].numberOfBots");
        EXPECT_NE(std::string(e.what()).find("at most 2 bots"), std::string::npos) << e.what();
    }
}

TEST_F(ArenaTest, BadLayoutsNameTheFileTheFieldAndTheValue) {
    // Starts from the text of a real arena file, so the patterns replaced below must occur in that
    // file.
    std::ifstream in(content::ArenaLayouts()[0].file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bad spawn points are put in front of the existing ones, which is why they are reported
    // at index 0. "Tree" and "Bouncer" rely on the first match being the first prop and the first
    // generic trap. The last case empties the list and moves the old points to a field "x"; its
    // field is left open and only the message has to mention spawnPoints.
    const std::vector<BadCase> cases = {
        {"spawn point off the ground", Replace(text, "\"spawnPoints\": [", "\"spawnPoints\": [[30, 0, 0], "),
         "spawnPoints[0]", "30"},
        {"spawn point up in the air", Replace(text, "\"spawnPoints\": [", "\"spawnPoints\": [[0, 3, 0], "),
         "spawnPoints[0]", "height 0"},
        {"unknown prop", Replace(text, "\"Tree\"", "\"Windmill\""), "props[0].kind", "Windmill"},
        {"unknown generic trap", Replace(text, "\"kind\": \"Bouncer\"", "\"kind\": \"Catapult\""),
         "genericTraps[0].kind", "Catapult"},
        {"too few spawn points", Replace(text, "\"spawnPoints\": [", "\"spawnPoints\": [], \"x\": ["), "",
         "spawnPoints"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The name given here is not that of a file on disk; it is only what the error must
            // report.
            content::ParseArenaLayout(engine::asset::Node::Parse(c.text, "EnvironmentBad.json"));
            ADD_FAILURE() << "accepted";
        } catch (const engine::asset::AssetError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.file(), "EnvironmentBad.json");
            if (!c.field.empty()) {
                EXPECT_EQ(e.field(), c.field) << what;
            }
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// The folder is the list of arenas: their numbers order them, and two arenas can share neither
// a number nor a name.
TEST(ArenaFolder, NumbersCountFromOneOnceEachAndNamesDiffer) {
    std::ifstream in(content::ArenaLayouts()[0].file);
    const std::string one((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes another valid arena from the first one by changing its name and number. The comma in
    // the number pattern keeps it from matching the start of a longer number such as 12.
    auto arena = [&](const std::string& name, int number) {
        return Replace(Replace(one, "\"environment\": \"One\"", "\"environment\": \"" + name + "\""),
                       "\"number\": 1,", "\"number\": " + std::to_string(number) + ",");
    };
    testing_support::TempDir dir;
    // File order and number order are opposite here: A.json holds number 2 and B.json number 1.
    // "First" coming out in front shows that the number decides and not the file name.
    std::ofstream(dir.path() / "A.json") << arena("Second", 2);
    std::ofstream(dir.path() / "B.json") << arena("First", 1);
    const auto layouts = content::LoadArenaLayouts(dir.path());
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].environment, "First");
    EXPECT_EQ(layouts[1].environment, "Second");

    struct Case {
        std::string text;
        std::string field;
        std::string says;
    };
    // Each text becomes a third file next to A.json with number 2 and B.json with number 1, so the
    // allowed numbers are 1 to 3: 2 is taken and 4 is too high. The last case keeps number 1,
    // which B.json has too, but the missing name is what must be reported.
    const Case cases[] = {
        {arena("Third", 2), "number", "A.json has it"},
        {arena("Third", 4), "number", "a number from 1 to 3"},
        {arena("First", 3), "environment", "B.json has it"},
        {arena("Random", 3), "environment", "Random"},
        {Replace(one, "\"environment\": \"One\",", ""), "environment", "found nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Overwrites the C.json of the case before. The temporary stream closes at the end of the
        // statement, so the text is on disk before the folder is read.
        std::ofstream(dir.path() / "C.json") << c.text;
        try {
            content::LoadArenaLayouts(dir.path());
            ADD_FAILURE() << "accepted";
        } catch (const engine::asset::AssetError& e) {
            // In a clash the new file is blamed, and the message names the one that was there
            // first.
            EXPECT_EQ(e.file(), (dir.path() / "C.json").string());
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// A bot that tumbles off the island into the sea, thrown by nobody, is out under the surface
// and taken by a shark.
TEST_F(ArenaTest, AFighterFallingIntoTheSeaIsTakenByAShark) {
    EnvironmentManager::EnvironmentSet set;
    Build(0, set);
    world->AdvanceFrames(1);
    // About 99 from the centre on the ground and 2 above height 0, so there is no island under the
    // bot.
    GameObject* o = world->Instantiate(content::kBotPandaPath, {70, 2, 70}, engine::math::Identity());
    auto* bot = o->GetComponent<AnimalAiController>();
    ASSERT_TRUE(bot && bot->rigidBody);
    // A kinematic body is not moved by gravity, so the bot would hang in the air.
    bot->rigidBody->SetKinematic(false);
    engine::Transform* mouth = nullptr;
    // Runs at most 180 frames and stops at the first one in which the bot has been taken.
    for (int i = 0; i < 180 && !mouth; ++i) {
        world->AdvanceFrames(1);
        // Being taken shows as a new parent: the bot is hung under an object named
        // "PlayerInMouth". The parent is tested first because a free bot may have none.
        if (o->transform().parent() && o->transform().parent()->gameObject().name == "PlayerInMouth")
            mouth = o->transform().parent();
    }
    ASSERT_TRUE(mouth) << "still falling at y " << o->transform().position().y;
    // Being caught must also count as being out: the leaderboard has been told, and the cause
    // recorded is the shark.
    EXPECT_TRUE(bot->isAlreadyLeaderBoardListUpdated);
    EXPECT_EQ(bot->eliminationCause, EliminationCause::Shark);
}

}  // namespace
