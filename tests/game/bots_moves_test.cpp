// How far a bot is moved by what happens to it: a weapon's push-back, a bouncer's throw, the wander
// radius the shrinking zone leaves it, and the chase it gives up when a fighter leaves its sight.
#include <gtest/gtest.h>

#include "bots_support.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/ZoneDamageController.h"

using namespace testing_support;
using engine::Vector3;

namespace {

class BotMovesTest : public BotMatch {};

TEST_F(BotMovesTest, AWeaponBlowPushesAWalkingBotAwayFromTheBlowOnlyWhileOnItsAgent) {
    AnimalAiController* bot = Bot("Pushed", {0, 0, 0});
    world->Advance(0.3);
    bot->StartMovementToDestination(bot->transform().position());  // on its agent, standing
    world->AdvanceFrames(2);
    ASSERT_TRUE(bot->navMeshAgent->enabled());
    const Vector3 before = bot->transform().position();
    bot->ForcedBack(before - Vector3(2, 0, 0));
    world->AdvanceFrames(1);
    const Vector3 moved = bot->transform().position() - before;
    // One move of frame time × 8 along the line from the blow to the bot.
    EXPECT_NEAR(moved.x, engine::Time::deltaTime() * bot->forcedBac, 0.03f);
    EXPECT_NEAR(moved.z, 0, 0.02f);

    bot->GetHurt(100);  // knocked down: off its agent
    world->Advance(1);
    ASSERT_FALSE(bot->navMeshAgent->enabled());
    const Vector3 lying = bot->transform().position();
    bot->ForcedBack(lying - Vector3(2, 0, 0));
    EXPECT_FALSE(bot->navMeshAgent->enabled());
    EXPECT_EQ(bot->transform().position(), lying);
}

TEST_F(BotMovesTest, ABouncerThrowsABotWithTwiceItsForce) {
    AnimalAiController* bot = Bot("Bounced", {0, 0, 0});
    world->Advance(0.3);
    const Vector3 centre = bot->transform().position() - Vector3(0, 0, 1);
    const Vector3 before = bot->rigidBody->velocity();
    bot->RollBackBouncer(bot->transform().position(), centre, 10);  // the contact level with the centre
    const Vector3 dv = (bot->rigidBody->velocity() - before) * bot->rigidBody->mass();
    EXPECT_NEAR(dv.x, 0, 1e-3f);
    EXPECT_NEAR(dv.y, 9, 1e-3f);
    EXPECT_NEAR(dv.z, 20, 1e-3f);
    EXPECT_FALSE(bot->rigidBody->isKinematic());
    EXPECT_FALSE(bot->isActive) << "a trap hit is the end of its decisions";
}

TEST_F(BotMovesTest, TheWanderRadiusFollowsTheZoneOnceItIsFifteenOrLess) {
    AnimalAiController* bot = Bot("Wanderer", {0, 0, 0});
    ZoneDamageController* zone = driver->zoneDamageController.get();
    ASSERT_NE(zone, nullptr);
    const struct {
        float zoneScale, radius;
    } steps[] = {{20, 16.5f}, {16, 16.5f}, {15, 7.5f}, {10, 5}, {8, 4}};
    for (const auto& s : steps) {
        zone->zoneScale = s.zoneScale;
        EXPECT_FLOAT_EQ(bot->RadiusAccordingToZoneFunc(), s.radius) << "zone " << s.zoneScale;
    }
    // The bot's own wander legs keep to it: destinations round the arena's centre.
    Think(bot, Brain(0));
    world->Advance(1.5);
    for (int leg = 0; leg < 20; ++leg) {
        bot->TakeDecision();
        Vector3 d = bot->navMeshAgent->destination();
        d.y = 0;
        EXPECT_LE(engine::math::Magnitude(d), 4.0f + 1e-3f) << "leg " << leg;
    }
}

// The vision volume's every exit ends a chase: the chased fighter's, or another's leaving it.
TEST_F(BotMovesTest, AChaseEndsWhenAFighterLeavesTheVisionVolume) {
    for (const bool chasedLeaves : {true, false}) {
        SCOPED_TRACE(chasedLeaves ? "the chased fighter leaves" : "another fighter leaves");
        TearDown();
        SetUp();
        AnimalAiController* watcher = Bot("Watcher", {-2, 0, 1});
        world->AdvanceFrames(1);
        watcher->ApplyState(CharacterStates::Searching, false);
        watcher->lineOfSight->EnableLineOfSight();
        AnimalAiController* target = Bot("Target", {1.5f, 0, 7});
        AnimalAiController* passer = Bot("Passer", {-3, 0, 3.5f});
        ASSERT_TRUE(RunUntil(3, [&] { return watcher->currentState == CharacterStates::Chase; }));
        ASSERT_EQ(watcher->lineOfSight->inRangePlayers.size(), 2u);
        AnimalAiController* leaving = chasedLeaves ? target : passer;
        leaving->transform().SetPosition({12, 0.72f, -12});
        world->AdvanceFrames(3);
        EXPECT_EQ(watcher->lineOfSight->inRangePlayers.size(), 1u);
        EXPECT_EQ(watcher->currentState, CharacterStates::Searching);
    }
}

}  // namespace
