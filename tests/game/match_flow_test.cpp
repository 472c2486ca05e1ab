/*
 * Plays matches in the real scenes and checks how they start, count down, rank the fighters, hand
 * out the crown and end, together with the event queue and the saved counters behind them. Most
 * tests store their preferences first, because the scene reads them while it sets up, then load it
 * and add plain bots registered with the match driver. They report fighters as out, or set kill
 * counts and ask for the crown check, and read the outcome from the leader board, the preferences
 * and the logged events. What happens over time is read from a transcript that stamps each text
 * and sound with the game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/bots/AiBotsManager.h"
#include "game/fighters/Controller.h"
#include "game/fighters/CrownHandler.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"
#include "support/GameFixture.h"

using engine::GameObject;

namespace {

// ------------------------------------------------------------------ Constant

class ConstantTest : public testing_support::GameFixture {};

// Until isGAInitialized is set, events wait in cachedLogs. The first one logged afterwards sends
// the waiting ones ahead of itself, which keeps the order in which they were logged.
TEST_F(ConstantTest, QueuedDesignEventsGoOutInOrderBeforeTheNextOne) {
    Constant::isGAInitialized = false;
    Constant::LogDesignEvent("first");
    Constant::LogDesignEvent("second");
    EXPECT_TRUE(DesignEvents().empty());
    Constant::isGAInitialized = true;
    Constant::LogDesignEvent("third");
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(Constant::cachedLogs->empty());
    // Three sent and one more make 4. If the queue had not been emptied, "first" and "second"
    // would go out again and make it 6.
    Constant::LogDesignEvent("fourth");
    EXPECT_EQ(DesignEvents().size(), 4u);
}

TEST_F(ConstantTest, ProgressionLabelsAndCountDownLength) {
    Constant::LogProgressionEvent(Constant::GAProgressionStatus::Start, 0, "Mission0", Constant::World,
                                  Constant::Point);
    auto events = Progressions();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["progression01"], "Wobbleton");
    EXPECT_EQ(events[0].fields["progression02"], "Episode0");
    EXPECT_EQ(events[0].fields["progression03"], "Mission0");
    EXPECT_EQ(events[0].fields["status"], "Start");
    // Ten numbers of one second each, and one more second for "Fight!".
    EXPECT_FLOAT_EQ(Constant::TotalCountDownDelay(), 11.0f);
}

// ------------------------------------------------------------------ PreferenceManager

class PreferenceManagerTest : public testing_support::GameFixture {};

// Nothing is stored yet, so the 1000 coins are the default. UpdateCoins adds to that and stores
// the sum: 1000 + 100 = 1100.
TEST_F(PreferenceManagerTest, FreshProfileDefaults) {
    EXPECT_EQ(PreferenceManager::GetTotalCoins(), 1000);
    PreferenceManager::UpdateCoins(100);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TotalCoins"), 1100);
    EXPECT_TRUE(PreferenceManager::IsTutorialLevel());
    // CurrentTutorial reads the stored 0 into the cache and TutorialSetter stores that value plus
    // one, so the read has to come first.
    PreferenceManager::CurrentTutorial();
    PreferenceManager::TutorialSetter();
    EXPECT_FALSE(PreferenceManager::IsTutorialLevel());
    PreferenceManager::TutorialSetter();  // the cached value: still 1, not 2
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 1);
}

// CurrentLevel remembers the 4 it reads. The 9 stored afterwards is not looked at: the setter
// writes 4 + 1 = 5, not 10. Finishing a level thus counts on from the level that was set up.
TEST_F(PreferenceManagerTest, LevelSetterUsesTheValueReadAtSetUp) {
    engine::Prefs::Instance().SetInt("LevelUnlock", 4);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 4);
    engine::Prefs::Instance().SetInt("LevelUnlock", 9);
    PreferenceManager::GameplayLevelSetter();
    EXPECT_EQ(engine::Prefs::Instance().GetInt("LevelUnlock"), 5);
}

TEST_F(PreferenceManagerTest, MainMenuFlagOnlyZeroShowsTheMenu) {
    // Values on both sides of zero, so a check such as "not above 0" would fail on -1.
    for (auto [stored, shows] : {std::pair{0, true}, {1, false}, {2, false}, {-1, false}}) {
        PreferenceManager::MainMenuSetter(stored);
        EXPECT_EQ(PreferenceManager::isMainMenuEnable(), shows) << stored;
    }
}

// ------------------------------------------------------------------ match driver

class MatchTest : public testing_support::GameFixture {
protected:
    // Test/Bot is a bare Controller with a crown and no AI, so the tests themselves decide its
    // kills and when it is reported out. The templates are registered before any scene loads or
    // bot is spawned, and their functions build each new object.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Prefabs::Register("Players/TestFighter", [](GameObject& root) {
            root.name = "YOU";
            AddCrown(root, *root.AddComponent<PlayerController>());
        });
        engine::Prefabs::Register("Test/Bot",
                                  [](GameObject& root) { AddCrown(root, *root.AddComponent<Controller>()); });
        engine::Transcript::SetSink([this](std::string_view ch, std::string_view what) {
            transcript.emplace_back(world ? world->time() : 0, std::string(ch) + " " + std::string(what));
        });
    }
    // The sink writes into this fixture and reads its world, so it goes first.
    void TearDown() override {
        engine::Transcript::SetSink(nullptr);
        GameFixture::TearDown();
    }

    // Builds what crowning needs: a sound source on the fighter, a Crown child with its handler,
    // and a Sparkle below that as the handler's effect. Crown and sparkle both start switched off,
    // so a test that finds them on knows that the crowning did it. It is static, so the template
    // functions can call it without holding on to the fixture.
    static void AddCrown(GameObject& root, Controller& c) {
        root.AddComponent<engine::audio::AudioSource>();
        GameObject* crown = root.world().CreateGameObject("Crown", &root.transform());
        auto* handler = crown->AddComponent<CrownHandler>();
        GameObject* sparkle = root.world().CreateGameObject("Sparkle", &crown->transform());
        sparkle->SetActive(false);
        handler->vfxParticles = sparkle;
        crown->SetActive(false);
        c.crownObject = handler;
    }

    // The name is matched exactly as the game writes it, spelling included.
    size_t AchievementSounds() const { return TimesOf("sound achivementSound").size(); }

    // A stored 1 marks the tutorial as done. It has to be there before the load, since a fresh
    // profile would start the tutorial instead.
    void StartGameplayMatch() {
        engine::Prefs::Instance().SetInt("TutorialLevel", 1);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(GameManager::instance);
    }

    // A gameplay match whose only bots are two that stand still (the level's own would move
    // about and carry fighters off); null when the match has no bots manager.
    GameManager* MatchWithTwoStillBots() {
        StartGameplayMatch();
        auto* gm = GameManager::instance.get();
        if (!gm || !gm->aiBotsManager) return nullptr;
        // The roster spawns its bots 2 s into the match. Switched off right after the load, it
        // never gets that far, and the two below stay the only ones.
        gm->aiBotsManager->gameObject().SetActive(false);
        SpawnBots(2);
        return gm;
    }

    // Spawns bots the way the roster does: each one registered with the driver.
    std::vector<Controller*> SpawnBots(int n) {
        std::vector<Controller*> bots;
        for (int i = 0; i < n; ++i) {
            GameObject* b = world->Instantiate("Test/Bot");
            b->name = "Bot" + std::to_string(i + 1);
            auto* c = b->GetComponent<Controller>();
            // Registering is what makes the bot count: it joins the driver's list and raises
            // totalNoOfPlayers. The names run from Bot1 in spawning order, which the ranking tests
            // rely on.
            GameManager::instance->InSessionPlayersFunc(c);
            bots.push_back(c);
        }
        return bots;
    }

    // Times at which `line` appeared in the transcript.
    std::vector<double> TimesOf(const std::string& line) const {
        // Every time the line came, in order; an empty list means never. A size of 1 therefore
        // also proves that nothing was shown or played twice.
        std::vector<double> t;
        for (auto& [time, l] : transcript)
            if (l == line) t.push_back(time);
        return t;
    }

    std::vector<std::pair<double, std::string>> transcript;
};

TEST_F(MatchTest, GameplayMatchStartsWithEventsAndThePlayerFirst) {
    // The stored session count becomes the mission label: 7 gives "Mission7".
    engine::Prefs::Instance().SetInt("TotalSessionPlayed", 7);
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    EXPECT_FLOAT_EQ(gm->totalCountDownDelay, 11.0f);
    ASSERT_TRUE(gm->gameplayHud);
    EXPECT_FALSE(gm->tutorialHud);
    ASSERT_TRUE(gm->playerController);
    // Right after the load the player is alone in the list; the level's bots only come 2 s later.
    ASSERT_EQ(gm->inSessionPlayersList.size(), 1u);
    EXPECT_EQ(gm->inSessionPlayersList[0].get(), gm->playerController.get());
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"gameplay:started"}));
    auto prog = Progressions();
    ASSERT_EQ(prog.size(), 1u);
    EXPECT_EQ(prog[0].fields["progression03"], "Mission7");
    EXPECT_EQ(prog[0].fields["progression02"], "Episode0");
}

TEST_F(MatchTest, CountDownShowsTenToOneThenFightWithTicksOnThreeTwoOne) {
    StartGameplayMatch();
    // Long enough for the whole sequence: the fade ends by 0.8 s, "Fight!" follows 10 s later and
    // its label goes after one more second, so before 12 s.
    world->Advance(14.0);
    // "10" appears when the fade is over. The fade's length may vary a little, so the later times
    // are measured from this one.
    const auto fadeEnd = TimesOf("text CountDownText: 10");
    ASSERT_EQ(fadeEnd.size(), 1u);
    EXPECT_GT(fadeEnd[0], 0.3);
    EXPECT_LT(fadeEnd[0], 0.8);
    for (int n = 10; n >= 1; --n) {
        const auto t = TimesOf("text CountDownText: " + std::to_string(n));
        ASSERT_EQ(t.size(), 1u) << n;
        // Number n is due 10 - n seconds after the first: "3" comes at 7 s, "1" at 9 s.
        EXPECT_NEAR(t[0] - fadeEnd[0], 10 - n, 0.05) << n;
    }
    const auto fight = TimesOf("text CountDownText: Fight!");
    ASSERT_EQ(fight.size(), 1u);
    EXPECT_NEAR(fight[0] - fadeEnd[0], 10, 0.05);
    const auto ticks = TimesOf("sound countDown");
    ASSERT_EQ(ticks.size(), 3u);
    // Each tick must fall in the same frame as its number, hence the tiny tolerance.
    EXPECT_NEAR(ticks[0], TimesOf("text CountDownText: 3")[0], 1e-9);
    EXPECT_NEAR(ticks[2], TimesOf("text CountDownText: 1")[0], 1e-9);
    ASSERT_EQ(TimesOf("sound fight").size(), 1u);
    EXPECT_NEAR(TimesOf("sound fight")[0], fight[0], 1e-9);
    // One second after "Fight!" the label is gone: 11 s from the first number.
    auto* hud = GameManager::instance->gameplayHud.get();
    EXPECT_FALSE(hud->countDownObj->activeSelf());
    // The controls come back after the count-down delay, with the counter.
    EXPECT_TRUE(hud->_playerControlsUI->activeSelf());
    // The player and the bots the roster spawned at 2 s.
    EXPECT_GT(GameManager::instance->totalNoOfPlayers, 1);
    EXPECT_EQ(hud->playerCount->text(),
              "Players\n " + std::to_string(GameManager::instance->totalNoOfPlayers));
}

// A fighter's rank is the number still in play when it goes out, itself included: the first of
// eight gets 8. When the player goes out the match is decided, and those left are ranked at once
// in list order, here Bot5 to Bot7 as 3, 2 and 1.
TEST_F(MatchTest, EightFightersRankedInOrderOutPlayerFifthOut) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(7);
    ASSERT_EQ(gm->totalNoOfPlayers, 8);
    // Four bots out first: ranks 8, 7, 6, 5.
    for (int i = 0; i < 4; ++i) gm->UpdateInSessionPlayers(bots[static_cast<size_t>(i)]);
    // Then the player: rank 4, and the match is decided.
    gm->UpdateInSessionPlayers(gm->playerController.get());
    // A reference to the live list, so the size check at the end sees whatever the later report
    // does to it.
    const auto& rows = LeaderBoard::instance->playersDataArray;
    std::vector<std::pair<int, std::string>> got;
    for (auto& r : rows) got.emplace_back(r.Rank, r.playerName);
    const std::vector<std::pair<int, std::string>> expected{{8, "Bot1"}, {7, "Bot2"}, {6, "Bot3"},
                                                            {5, "Bot4"}, {4, "YOU"},  {3, "Bot5"},
                                                            {2, "Bot6"}, {1, "Bot7"}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(DesignEvents().back(), "gameplay:ended");
    // Later reports change nothing: the ranking is complete.
    gm->UpdateInSessionPlayers(bots[5]);
    EXPECT_EQ(rows.size(), 8u);
}

// With two bots the first report adds a single row. The second leaves the player alone, so the
// same call writes two rows: Bot2 as 2 and the player as 1.
TEST_F(MatchTest, LastBotOutAgainstThePlayerEndsWithPlayerFirst) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(2);
    gm->UpdateInSessionPlayers(bots[0]);
    EXPECT_EQ(LeaderBoard::instance->playersDataArray.size(), 1u);
    gm->UpdateInSessionPlayers(bots[1]);
    const auto& rows = LeaderBoard::instance->playersDataArray;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Rank, 2);
    EXPECT_EQ(rows[1].playerName, "Bot2");
    EXPECT_EQ(rows[2].Rank, 1);
    EXPECT_EQ(rows[2].playerName, "YOU");
}

TEST_F(MatchTest, PlayerOutEndsTheMatchAndTheEndingFollowsFiveSecondsLater) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(3);
    // The ending destroys this bot. A reference can be asked whether it is still there; the plain
    // pointer could not.
    engine::Ref<Controller> survivor = bots[2];
    world->Advance(12.0);
    const int levelBefore = engine::Prefs::Instance().GetInt("LevelUnlock");
    gm->UpdateInSessionPlayers(gm->playerController.get());
    // The level counter moves on at once when the match is decided, without waiting for the
    // ending, and it does so although the player lost.
    EXPECT_EQ(engine::Prefs::Instance().GetInt("LevelUnlock"), levelBefore + 1);
    // The checks stand at 4.9 s and 5.1 s, on either side of the five seconds between the decision
    // and the ending.
    world->Advance(4.9);
    EXPECT_TRUE(survivor);
    EXPECT_FALSE(LeaderBoard::instance->isDataRetrieving);
    world->Advance(0.2);
    EXPECT_FALSE(survivor);  // the fighters still in play are removed
    EXPECT_TRUE(LeaderBoard::instance->isDataRetrieving);
    EXPECT_FALSE(gm->gameplayHud->_playerControlsUI->activeSelf());
    EXPECT_FALSE(gm->trapsMainObject->activeSelf());
    auto prog = Progressions();
    // One event from the start of the match and one from its end. The session count goes from
    // nothing to 1 along with them.
    ASSERT_EQ(prog.size(), 2u);
    EXPECT_EQ(prog[1].fields["status"], "Fail");
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TotalSessionPlayed"), 1);
}

// A spinner's bar switches the player's controls off and puts the close-up on; once the player
// is back on its feet it plays on, on its own buttons and behind the follow camera.
TEST_F(MatchTest, BackOnItsFeetAfterASpinnersBlowThePlayerPlaysOn) {
    auto* gm = MatchWithTwoStillBots();
    ASSERT_TRUE(gm);
    world->Advance(12.0);
    PlayerController* player = gm->playerController.get();
    ASSERT_NE(player, nullptr);
    // Flung towards the middle of the island, not into the sea.
    const engine::Vector3 at = player->transform().position();
    engine::Vector3 inward{-at.x, 0, -at.z};
    // The direction to the middle of the island, along the ground. Within half a unit of the
    // middle there is hardly a direction left to normalize, and none at all at the centre itself,
    // so a fixed one along x is used.
    inward = glm::length(inward) > 0.5f ? glm::normalize(inward) : engine::Vector3(1, 0, 0);
    GameObject* rod = world->CreateGameObject("Rod");
    // One unit from the player on its outer side, so the rod stands where a blow towards the
    // middle would come from.
    rod->transform().SetPosition(at - inward);
    // One call does both: it turns the close-up camera on and the player's controls off. The two
    // assertions make sure of that, so the checks at the end really show a change back.
    hazards::PropHitCloseUp();
    ASSERT_TRUE(gm->propHitCamera->activeSelf());
    ASSERT_FALSE(gm->gameplayHud->_playerControlsUI->activeSelf());
    player->RodOnHit(&rod->transform(), inward);
    EXPECT_FALSE(player->enabled());
    world->Advance(1.0);
    // Waits in steps of 0.1 s, for 30 s at most. A player still down after that fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 300 && (player->isKnockDown || player->isRolledBack); ++i) world->Advance(0.1);
    ASSERT_FALSE(player->isKnockDown) << "revived";
    ASSERT_FALSE(player->isDead);
    EXPECT_TRUE(player->enabled());
    EXPECT_FALSE(gm->propHitCamera->activeSelf());
    EXPECT_TRUE(gm->gameplayHud->_playerControlsUI->activeSelf());
}

// A trap's trigger volume puts the close-up on as the player comes near; when its blow misses,
// the player soon has its follow camera and buttons back.
TEST_F(MatchTest, AfterATrapsBlowMissesThePlayerGetsItsCameraAndButtonsBack) {
    auto* gm = MatchWithTwoStillBots();
    ASSERT_TRUE(gm);
    world->Advance(12.0);
    // Only the close-up is started and no blow follows, so nothing but its own time can end it:
    // still on after 0.5 s, over by 2 s.
    hazards::PropHitCloseUp();
    world->Advance(0.5);
    EXPECT_TRUE(gm->propHitCamera->activeSelf()) << "the close-up shows a moment";
    EXPECT_FALSE(gm->gameplayHud->_playerControlsUI->activeSelf());
    world->Advance(1.5);
    EXPECT_FALSE(gm->propHitCamera->activeSelf());
    EXPECT_TRUE(gm->gameplayHud->_playerControlsUI->activeSelf());
}

// As the safe circle shrinks past the throw points they move in with it, so a bot carrying a
// fighter to one does not walk out of the circle, and the throw lands near its edge.
TEST_F(MatchTest, ThrowPointsFollowTheShrinkingZone) {
    auto* gm = MatchWithTwoStillBots();
    ASSERT_TRUE(gm);
    world->Advance(1);
    ASSERT_TRUE(gm->zoneDamageController && gm->environmentManager);
    const float start = gm->zoneDamageController->zoneScale;
    ASSERT_FALSE(gm->environmentManager->throwPoints.empty());
    world->Advance(80);
    const float now = gm->zoneDamageController->zoneScale;
    // The test means something only if the circle has shrunk well past where the points began;
    // otherwise they could pass without having moved.
    ASSERT_LT(now, start - 6) << "the circle shrank";
    const engine::Vector3 centre = gm->zoneDamageController->transform().position();
    for (auto& point : gm->environmentManager->throwPoints) {
        ASSERT_TRUE(point);
        const engine::Vector3 p = point->position();
        // The distance is taken along the ground from the zone's centre, with zoneScale as the
        // circle's radius. A point may lie up to 2 units outside the edge.
        EXPECT_LT(std::hypot(p.x - centre.x, p.z - centre.z), now + 2.0f) << point->gameObject().name;
    }
}

// Stores no preference at all: a fresh profile starts in the tutorial.
TEST_F(MatchTest, TutorialHasNoCountDownRecordsNothingAndLeavesTheLevelCounter) {
    world->LoadSceneNow("MainScene");
    auto* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_FLOAT_EQ(gm->totalCountDownDelay, 0.0f);
    EXPECT_TRUE(gm->tutorialHud);
    EXPECT_FALSE(gm->gameplayHud);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Tutorial:Start"}));
    auto bots = SpawnBots(1);
    // By 13 s a gameplay count-down would be over, so the search for its label at the end covers
    // the whole time in which it could have shown.
    world->Advance(13.0);
    // In a gameplay match these two reports would fill the leader board and move the level on.
    // Here the list stays empty and the level's key is not even created.
    gm->UpdateInSessionPlayers(bots[0]);
    gm->UpdateInSessionPlayers(gm->playerController.get());
    EXPECT_TRUE(LeaderBoard::instance->playersDataArray.empty());
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("LevelUnlock"));
    for (auto& [t, line] : transcript) EXPECT_EQ(line.find("CountDownText"), std::string::npos) << line;
}

// The tap is logged at once, but the scene reloads only after two seconds. `first` follows the old
// driver and turns false when it goes, while GameManager::instance by then points at the new one.
TEST_F(MatchTest, NextTapReloadsTheMainSceneAndStartsTheNextMatch) {
    StartGameplayMatch();
    engine::Ref<GameManager> first = GameManager::instance;
    first->gameplayHud->NextBtn();
    EXPECT_EQ(DesignEvents().back(), "LevelComplete:NextTap");
    world->Advance(1.9);
    EXPECT_TRUE(first);
    world->Advance(0.2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "MainScene");
    EXPECT_EQ(DesignEvents().back(), "gameplay:started");
}

TEST_F(MatchTest, StartUpSceneLeadsIntoTheMainSceneAndItsMenu) {
    engine::Prefs::Instance().SetInt("GDPR", 1);  // a returning player
    world->LoadSceneNow("StartUp");
    world->Advance(1.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "MainScene");
    const auto events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "splash"), events.end());
    // The first arrival of the launch shows the menu and keeps the match driver waiting.
    EXPECT_TRUE(world->Find("PlayButton"));
    // The fallback of -1 tells a key that was never written from a stored value.
    EXPECT_EQ(engine::Prefs::Instance().GetInt("mainMenuEnabler", -1), 1);
}

// ------------------------------------------------------------------ crown

TEST_F(MatchTest, LoneLeaderTakesTheCrown) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(2);
    // Kill counts set by hand do not move the crown by themselves; the check has to be asked for
    // each time.
    bots[1]->noOfKills = 2;  // kills 0, 0, 2
    gm->CheckScenerioForCrownKing();
    EXPECT_TRUE(bots[1]->hasCrown);
    EXPECT_TRUE(bots[1]->crownObject->gameObject().activeSelf());
    EXPECT_FALSE(gm->playerController->hasCrown);
    // The driver keeps the wearer as a game object, while the fighter has its own flag; both must
    // name the same bot.
    EXPECT_EQ(gm->newCrownHolder.get(), &bots[1]->gameObject());
    EXPECT_EQ(AchievementSounds(), 1u);
    // The same leader asking again changes nothing: no sound, no effect.
    gm->CheckScenerioForCrownKing();
    EXPECT_EQ(AchievementSounds(), 1u);
}

// With equal kills the player goes before a bot, even one already wearing the crown, which then
// has to come off.
TEST_F(MatchTest, PlayerWinsATieAndTheBotLosesTheCrown) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(1);
    bots[0]->noOfKills = 2;
    gm->CheckScenerioForCrownKing();
    ASSERT_TRUE(bots[0]->hasCrown);
    gm->playerController->noOfKills = 2;
    gm->CheckScenerioForCrownKing();
    EXPECT_TRUE(gm->playerController->hasCrown);
    EXPECT_FALSE(bots[0]->hasCrown);
    EXPECT_FALSE(bots[0]->crownObject->gameObject().activeSelf());
    // crownHolders lists everyone who shares the top count, not just the wearer: both have 2
    // kills, so there are two entries.
    EXPECT_EQ(gm->crownHolders.size(), 2u);
}

// The player has 1 kill and is out of it; both bots end on 3. Between bots a tie does not move the
// crown, so the one crowned before keeps it.
TEST_F(MatchTest, TieAmongBotsLeavesTheCrownWithTheLastCrowned) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(2);
    gm->playerController->noOfKills = 1;
    bots[0]->noOfKills = 3;
    gm->CheckScenerioForCrownKing();
    ASSERT_TRUE(bots[0]->hasCrown);
    const size_t sounds = AchievementSounds();
    bots[1]->noOfKills = 3;
    gm->CheckScenerioForCrownKing();
    EXPECT_TRUE(bots[0]->hasCrown);
    EXPECT_FALSE(bots[1]->hasCrown);
    // Taken off and put on again: both replays make the sound.
    EXPECT_EQ(AchievementSounds(), sounds + 2);
}

// The same tie without an earlier wearer: both bots are listed as leaders, yet neither gets the
// crown.
TEST_F(MatchTest, TieAmongBotsWithNobodyCrownedBeforeGivesNoCrown) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(2);
    bots[0]->noOfKills = 2;
    bots[1]->noOfKills = 2;
    gm->CheckScenerioForCrownKing();
    EXPECT_FALSE(bots[0]->hasCrown);
    EXPECT_FALSE(bots[1]->hasCrown);
    EXPECT_EQ(gm->crownHolders.size(), 2u);
}

TEST_F(MatchTest, CrownSparkleGoesOutOnceAfterTwoSeconds) {
    StartGameplayMatch();
    auto* gm = GameManager::instance.get();
    auto bots = SpawnBots(1);
    // The effect object itself is watched through its own active flag, so the state of the crown
    // above it does not enter into the checks.
    engine::GameObject* sparkle = bots[0]->crownObject->vfxParticles.get();
    bots[0]->noOfKills = 2;
    gm->CheckScenerioForCrownKing();
    // The checks at 1.9 s and 2.1 s enclose the two seconds after which the first crowning's
    // sparkle is switched off.
    world->Advance(1.9);
    EXPECT_TRUE(sparkle->activeSelf());
    world->Advance(0.2);
    EXPECT_FALSE(sparkle->activeSelf());
    // Off and on again: the particles stay on this time.
    gm->playerController->noOfKills = 2;
    gm->CheckScenerioForCrownKing();
    bots[0]->noOfKills = 3;
    gm->CheckScenerioForCrownKing();
    world->Advance(3.0);
    EXPECT_TRUE(sparkle->activeSelf());
}

}  // namespace
