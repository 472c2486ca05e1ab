/*
 * Plays out bot fights in simulated time and checks the whole chain: chase, swing, knock-down,
 * pick-up, carry, throw and the report of who left. The first tests stage two bots and give a
 * brain to just one, so the other stands as a target. Each wait stops once its state is seen, and
 * the next checks rely on that moment, so their order matters. The final test loads a real arena
 * and compares the match record with the transcript.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bots_support.h"
#include "engine/core/Log.h"
#include "game/fighters/HealthSystem.h"

using namespace testing_support;
using engine::Vector3;

namespace {

class BotCombatTest : public BotMatch {};

// Cosine of the angle between where the bot looks and where the target is, with height ignored in
// the direction to the target: 1 is straight ahead, 0 sideways, -1 behind. The 0.9 asked for below
// allows about 26 degrees.
float Facing(const AnimalAiController& bot, const Controller& target) {
    Vector3 d = target.transform().position() - bot.transform().position();
    d.y = 0;
    return glm::dot(bot.transform().forward(), engine::math::Normalized(d));
}

TEST_F(BotCombatTest, ChasesAStandingDummyHitsItUntilItIsDownAndPicksItUp) {
    AnimalAiController* dummy = Bot("Dummy", {0, 0, 4});
    AnimalAiController* bot = Bot("Brawler", {0, 0, -3});
    Think(bot, Brain(100));

    ASSERT_TRUE(RunUntil(10, [&] { return bot->currentState == CharacterStates::Chase; }));
    EXPECT_EQ(dummy->currentState, CharacterStates::Idle);
    // It swings facing the dummy, close enough to land it.
    ASSERT_TRUE(RunUntil(10, [&] { return bot->NormalAttackCollider->enabled(); }));
    EXPECT_GT(Facing(*bot, *dummy), 0.9f);
    EXPECT_LT(engine::math::Distance(bot->transform().position(), dummy->transform().position()), 1.8f);
    // An open collider is only a swing; the drop in health shows that a blow landed. The hit state
    // is read right after, before the dummy can recover.
    ASSERT_TRUE(RunUntil(10, [&] { return dummy->healthSystem->currentHealth < 100; }));
    EXPECT_EQ(dummy->currentState, CharacterStates::GotHit);
    ASSERT_TRUE(RunUntil(40, [&] { return dummy->currentState == CharacterStates::KnockDown; }));
    EXPECT_TRUE(dummy->healthSystem->isNeutral);
    // Down: picked up at the next close-range decision.
    ASSERT_TRUE(RunUntil(1.5, [&] { return dummy->currentState == CharacterStates::GrabbedByOthers; }));
    EXPECT_EQ(bot->currentState, CharacterStates::Grabbing);
}

TEST_F(BotCombatTest, PicksAKnockedDownFighterUpCarriesItToAThrowPointAndThrowsItOutOnce) {
    std::vector<std::string> lines;
    engine::Transcript::SetSink([&](std::string_view ch, std::string_view what) {
        // Keeps only the match channel, so the line count at the end is not upset by other
        // transcript output.
        if (ch == "match") lines.emplace_back(what);
    });
    AnimalAiController* dummy = Bot("Dummy", {0, 0, 4});
    AnimalAiController* bot = Bot("Brawler", {0, 0, -3});
    // A brain that never strikes: the knock-down comes from elsewhere.
    Think(bot, Brain(0));
    // The dummy is destroyed during this test, and this reference then turns empty, where the
    // plain pointer would dangle.
    engine::Ref<AnimalAiController> dummyRef = dummy;

    // The bot must already have the dummy in range, so that the pick-up follows within the 3 s
    // allowed after the knock-down.
    ASSERT_TRUE(RunUntil(10, [&] { return bot->inRangeController.get() == dummy; }));
    dummy->GetHurt(100);
    EXPECT_EQ(dummy->currentState, CharacterStates::KnockDown);
    ASSERT_TRUE(RunUntil(3, [&] { return dummy->currentState == CharacterStates::GrabbedByOthers; }));
    EXPECT_EQ(bot->currentState, CharacterStates::Grabbing);
    EXPECT_EQ(dummy->grabByOther.get(), bot);
    // Carrying is done by parenting, so the dummy moves with the bot until the throw detaches it.
    EXPECT_TRUE(dummy->transform().IsChildOf(bot->transform()));
    EXPECT_FALSE(bot->lineOfSight->enabled());

    // Blows do not stop a carrier.
    bot->GetHurt(50);
    EXPECT_EQ(bot->healthSystem->currentHealth, 100);

    ASSERT_TRUE(RunUntil(20, [&] { return dummy->currentState == CharacterStates::Eliminated; }));
    EXPECT_EQ(bot->noOfKills, 1);
    EXPECT_EQ(bot->currentState, CharacterStates::Searching);
    EXPECT_FALSE(dummy->transform().IsChildOf(bot->transform()));
    // Thrown from a throw point on the arena's edge, facing out.
    const Vector3 p = bot->transform().position();
    // The larger of the two offsets measures distance from the centre of a square arena: (8, 1)
    // counts as the edge, (6, 6) does not.
    EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 7.0f);
    const Vector3 out = engine::math::Normalized(Vector3(p.x, 0, p.z));
    // Out points from the arena's centre through the bot, and 0.7 keeps its facing within about 45
    // degrees of that.
    EXPECT_GT(glm::dot(bot->transform().forward(), out), 0.7f);

    // Reported once, with how it left; the match is over with one fighter left.
    ASSERT_EQ(LeaderBoard::instance->playersDataArray.size(), 2u);
    EXPECT_EQ(LeaderBoard::instance->playersDataArray[0].playerName, "Dummy");
    // Ranks are given from the bottom up: the first of two fighters to leave is second.
    EXPECT_EQ(LeaderBoard::instance->playersDataArray[0].Rank, 2);
    ASSERT_EQ(driver->matchRecord.size(), 2u);
    EXPECT_EQ(driver->matchRecord[0].cause, EliminationCause::ThrownOut);
    EXPECT_EQ(driver->matchRecord[0].by, "Brawler");
    EXPECT_EQ(driver->matchRecord[1].cause, EliminationCause::Survivor);
    EXPECT_EQ(driver->matchRecord[1].kills, 1);
    // It falls through the floor and is gone 5 s after the throw; a second report changes nothing.
    dummy->Dead();
    // The two waits straddle the removal: at 3 s the dummy still exists and can be measured, at
    // 5.5 s it must be gone.
    world->Advance(3);
    ASSERT_TRUE(dummyRef);
    const Vector3 flown = dummy->transform().position();
    EXPECT_LT(flown.y, -5);
    // Projects the flight onto the outward direction, so sideways drift does not count towards the
    // 4 units.
    EXPECT_GT(glm::dot(Vector3(flown.x - p.x, 0, flown.z - p.z), out), 4.0f);  // out over the edge
    world->Advance(2.5);
    EXPECT_FALSE(dummyRef);
    EXPECT_EQ(LeaderBoard::instance->playersDataArray.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" Dummy out: thrown out by Brawler"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" Brawler survives with 1 kills"), std::string::npos) << lines[1];
    engine::Transcript::SetSink(nullptr);
}

}  // namespace

namespace {

// ------------------------------------------------------------------ in a real arena

class BotArenaMatchTest : public testing_support::GameFixture {};

TEST_F(BotArenaMatchTest, InAMatchBotsThrowEachOtherOutFromTheArenasThrowPoints) {
    std::vector<std::string> lines;
    engine::Transcript::SetSink([&](std::string_view ch, std::string_view what) {
        if (ch == "match") lines.emplace_back(what);
    });
    while (PreferenceManager::IsTutorialLevel()) PreferenceManager::TutorialSetter();
    PreferenceManager::MainMenuSetter(1);  // the menu was shown: the match starts at once
    world->LoadSceneNow("MainScene");
    world->Advance(60);
    // The sink writes into a local vector, so it is detached before the lines are counted and the
    // vector goes away.
    engine::Transcript::SetSink(nullptr);
    ASSERT_NE(GameManager::instance, nullptr);
    int byBots = 0;
    // The player's own throws and those with no one credited are left out, so the count proves
    // that bots eliminate each other unaided.
    for (const auto& r : GameManager::instance->matchRecord)
        if (r.cause == EliminationCause::ThrownOut && r.by != "YOU" && !r.by.empty()) ++byBots;
    EXPECT_GE(byBots, 1);
    // Each one out is one transcript line.
    int outLines = 0;
    for (const auto& l : lines) outLines += l.find(" out: ") != std::string::npos;
    int out = 0;
    // Survivors and fighters with no cause set have not left the match, so they have no matching
    // line in the transcript.
    for (const auto& r : GameManager::instance->matchRecord)
        out += r.cause != EliminationCause::None && r.cause != EliminationCause::Survivor;
    EXPECT_EQ(outLines, out);
}

}  // namespace
