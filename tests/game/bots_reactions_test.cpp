#include <gtest/gtest.h>

#include "bots_support.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Sprite.h"
#include "game/bots/MessageManager.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/match/EnvironmentManager.h"

using namespace testing_support;
using engine::Vector3;

namespace {

class BotReactionTest : public BotMatch {};

TEST_F(BotReactionTest, ATrapHitKnocksABotDownForTheRestOfTheMatch) {
    AnimalAiController* bot = Bot("Victim", {0, 0, 0});
    Think(bot, Brain(100));
    world->Advance(2);
    ASSERT_EQ(bot->currentState, CharacterStates::Searching);
    bot->RodOnHit(nullptr, {1, 0, 0});
    EXPECT_EQ(bot->currentState, CharacterStates::KnockDown);
    EXPECT_FALSE(bot->isActive);
    EXPECT_FALSE(bot->animalInteractionCollider->enabled());
    EXPECT_FALSE(bot->bodyCollider->enabled());
    EXPECT_FALSE(bot->rigidBody->isKinematic());  // flung
    world->Advance(3.1);
    EXPECT_TRUE(bot->bodyCollider->enabled());
    world->Advance(20);  // health comes back, the bot does not
    EXPECT_FALSE(bot->healthSystem->isNeutral);
    EXPECT_EQ(bot->currentState, CharacterStates::KnockDown);
    bot->TakeDecision();
    EXPECT_EQ(bot->currentState, CharacterStates::KnockDown);
    // A second trap finds it down and ignores it.
    const Vector3 before = bot->rigidBody->velocity();
    bot->RodOnHit(nullptr, {0, 0, 1});
    EXPECT_EQ(bot->rigidBody->velocity(), before);
}

TEST_F(BotReactionTest, ABotRevivingInAnotherBotsHandsGetsFreeAndBothAreBlindForAWhile) {
    AnimalAiController* held = Bot("Held", {0, 0, 2});
    AnimalAiController* holder = Bot("Holder", {0, 0, -2});
    Think(holder, Brain(0));
    ASSERT_TRUE(RunUntil(10, [&] { return holder->inRangeController.get() == held; }));
    held->GetHurt(100);
    ASSERT_TRUE(RunUntil(3, [&] { return held->currentState == CharacterStates::GrabbedByOthers; }));
    held->healthSystem->Revived();  // wakes up on the way to the throw point
    world->Advance(0.5);
    EXPECT_EQ(held->currentState, CharacterStates::Searching);
    EXPECT_EQ(holder->currentState, CharacterStates::Searching);
    EXPECT_FALSE(held->transform().IsChildOf(holder->transform()));
    // Free, it is held by nobody: a stale holder kept it from ever getting up again after its
    // next knock-down, and from being picked up.
    EXPECT_EQ(held->grabByOther.get(), nullptr);
    EXPECT_FALSE(held->bodyCollider->isTrigger());
    for (AnimalAiController* b : {held, holder}) {
        EXPECT_FALSE(b->animalInteractionCollider->enabled()) << b->name();
        EXPECT_FALSE(b->lineOfSight->enabled()) << b->name();
    }
    world->Advance(6);
    for (AnimalAiController* b : {held, holder}) {
        EXPECT_TRUE(b->animalInteractionCollider->enabled()) << b->name();
        EXPECT_TRUE(b->lineOfSight->active) << b->name();
    }
    EXPECT_NE(held->currentState, CharacterStates::Eliminated);
}

// The carrier's blind time runs among the routines of the bot that woke up in its hands; the
// carrier may be gone before it ends (thrown out and destroyed), the woken bot not.
TEST_F(BotReactionTest, ACarrierDestroyedDuringItsBlindTimeIsNotTouchedAfterwards) {
    AnimalAiController* held = Bot("Held", {0, 0, 2});
    AnimalAiController* holder = Bot("Holder", {0, 0, -2});
    Think(holder, Brain(0));
    ASSERT_TRUE(RunUntil(10, [&] { return holder->inRangeController.get() == held; }));
    held->GetHurt(100);
    ASSERT_TRUE(RunUntil(3, [&] { return held->currentState == CharacterStates::GrabbedByOthers; }));
    held->healthSystem->Revived();
    world->Advance(0.5);
    ASSERT_EQ(held->currentState, CharacterStates::Searching);
    engine::Ref<AnimalAiController> gone(holder);
    engine::Destroy(&holder->gameObject());
    world->Advance(7);  // past the blind time of both
    EXPECT_FALSE(gone);
    EXPECT_TRUE(held->animalInteractionCollider->enabled());
    EXPECT_TRUE(held->lineOfSight->active);
}

// Off its agent a knocked-down bot is a body like the player's: it tips over and lies on the
// ground, then gets up where it lies and walks on from there.
TEST_F(BotReactionTest, AKnockedDownBotFallsOverLiesAndGetsUpOnItsAgentWhereItLay) {
    AnimalAiController* bot = Bot("Faller", {0, 0, 0});
    Think(bot, Brain(0));
    world->Advance(2);
    ASSERT_EQ(bot->currentState, CharacterStates::Searching);
    auto* ragdoll = bot->GetComponent<ActiveRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    engine::Transform* trunk = bot->transform().FindDeep("SpineBody");
    ASSERT_NE(trunk, nullptr);
    const float standing = bot->transform().position().y;
    bot->GetHurt(100);
    ASSERT_EQ(bot->currentState, CharacterStates::KnockDown);
    world->Advance(2);
    EXPECT_TRUE(ragdoll->isLimp());
    EXPECT_FALSE(bot->navMeshAgent->enabled());
    EXPECT_FALSE(bot->rigidBody->isKinematic());
    EXPECT_GT(engine::math::Angle(trunk->up(), Vector3(0, 1, 0)), 50) << "lies on the ground";
    EXPECT_LT(bot->transform().position().y, 0.5f);
    const Vector3 lay = bot->transform().position();

    bot->healthSystem->Revived();
    ASSERT_TRUE(RunUntil(3, [&] { return bot->navMeshAgent->enabled(); }));
    EXPECT_FALSE(ragdoll->isLimp());
    EXPECT_FALSE(ragdoll->isStandingUp());
    EXPECT_TRUE(bot->rigidBody->isKinematic()) << "the agent moves it again";
    EXPECT_NEAR(bot->transform().up().y, 1, 1e-3f);
    Vector3 fromLay = bot->transform().position() - lay;
    fromLay.y = 0;
    EXPECT_LT(engine::math::Magnitude(fromLay), 0.6f) << "up where it lay";
    Vector3 offAgent = bot->navMeshAgent->nextPosition() - bot->transform().position();
    offAgent.y = 0;
    EXPECT_LT(engine::math::Magnitude(offAgent), 0.3f) << "the agent stands where the body does";
    EXPECT_EQ(bot->currentState, CharacterStates::Searching);
    const Vector3 up = bot->transform().position();
    world->Advance(3);
    EXPECT_GT(engine::math::Distance(bot->transform().position(), up), 1.0f) << "walking again";
    EXPECT_NEAR(bot->transform().position().y, standing, 0.02f);
    EXPECT_LT(engine::math::Angle(trunk->up(), Vector3(0, 1, 0)), 30);
}

// A bot down on the ground (or over someone's head) picks nobody up, even one lying next to it
// that it had in reach when it still stood.
TEST_F(BotReactionTest, AKnockedDownBotPicksNobodyUp) {
    AnimalAiController* lying = Bot("Lying", {0, 0, 0});
    AnimalAiController* other = Bot("Other", {0, 0, 1.0f});
    world->Advance(0.5);
    ASSERT_EQ(lying->inRangeController.get(), other);
    lying->GetHurt(100);
    other->GetHurt(100);
    world->Advance(3);
    EXPECT_EQ(lying->currentState, CharacterStates::KnockDown);
    EXPECT_EQ(other->currentState, CharacterStates::KnockDown);
    EXPECT_FALSE(other->transform().IsChildOf(lying->transform()));
}

// A carried bot whose carrier is thrown out drops to the ground and lies there, to be picked
// up again, instead of staying in the air where the hold point was.
TEST_F(BotReactionTest, ABotWhoseCarrierIsThrownOutFallsToTheGroundAndCanBePickedUpAgain) {
    AnimalAiController* held = Bot("Held", {0, 0, 2});
    AnimalAiController* holder = Bot("Holder", {0, 0, -2});
    AnimalAiController* thrower = Bot("Thrower", {8, 0, 8});
    Think(holder, Brain(0));
    ASSERT_TRUE(RunUntil(10, [&] { return holder->inRangeController.get() == held; }));
    held->GetHurt(100);
    held->healthSystem->regenDelay = 30;  // stays down for the test
    ASSERT_TRUE(RunUntil(3, [&] { return held->currentState == CharacterStates::GrabbedByOthers; }));
    world->Advance(0.5);
    ASSERT_GT(held->transform().position().y, 1.5f) << "over the holder's head";
    thrower->ThrownPlayer(holder);
    EXPECT_EQ(holder->currentState, CharacterStates::Eliminated);
    EXPECT_EQ(held->transform().parent(), nullptr);
    EXPECT_EQ(held->currentState, CharacterStates::KnockDown);
    world->Advance(2);
    EXPECT_LT(held->transform().position().y, 0.5f) << "fell and lies on the ground";
    EXPECT_TRUE(held->bodyCollider->enabled());
    EXPECT_FALSE(held->bodyCollider->isTrigger());
    EXPECT_EQ(held->grabByOther.get(), nullptr);
}

class BotZoneTest : public BotMatch {
protected:
    // The arena's safe circle, made to sense fighters; it covers the arena until shrunk.
    ZoneDamageController* Circle() {
        ZoneDamageController* zone = world->FindObjectOfType<ZoneDamageController>();
        auto* volume = zone->gameObject().AddComponent<engine::SphereCollider>();
        volume->SetRadius(1);
        volume->SetTrigger(true);
        zone->tagToInteractWith = InteractableTags::Named("Fighters");
        return zone;
    }
    // A bot the circle shrinks past: outside it, losing health to it.
    AnimalAiController* BotLeftOutside(ZoneDamageController& zone) {
        AnimalAiController* bot = Bot("Victim", {0, 0, 6});
        world->Advance(0.5);
        EXPECT_FALSE(bot->isOutFromZone);
        zone.transform().SetLocalScale({3, 1, 3});
        EXPECT_TRUE(RunUntil(1, [&] { return bot->isOutFromZone; }));
        return bot;
    }
};

// A bot whose body was switched off (lying knocked down) while the circle shrank past it got no
// exit report once the body was back on outside it: it stood out there untouched, and a match with
// it as the last bot never ended.
TEST_F(BotZoneTest, ABotTheCircleShrankPastWhileItsBodyWasOffIsOutOfTheCircleOnceItIsBack) {
    ZoneDamageController* zone = Circle();
    AnimalAiController* bot = Bot("Lying", {0, 0, 6});
    world->Advance(0.5);
    ASSERT_FALSE(bot->isOutFromZone);
    bot->bodyCollider->SetEnabled(false);
    zone->transform().SetLocalScale({3, 1, 3});
    world->Advance(0.5);
    bot->bodyCollider->SetEnabled(true);
    EXPECT_TRUE(RunUntil(2, [&] { return bot->isOutFromZone; }));
    const float before = bot->healthSystem->currentHealth;
    world->Advance(2.5);
    EXPECT_LT(bot->healthSystem->currentHealth, before);  // and losing health to the zone
    // One standing inside stays in.
    AnimalAiController* inside = Bot("Inside", {0, 0, 1});
    world->Advance(2);
    EXPECT_FALSE(inside->isOutFromZone);
}

// A trap's blow stops the bot's routines, the zone's watch for its death among them: a bot flung
// while outside the circle then died there unreported and its match never ended.
TEST_F(BotZoneTest, ABotATrapHitsOutsideTheCircleIsStillPutOutWhenTheZoneKillsIt) {
    ZoneDamageController* zone = Circle();
    AnimalAiController* bot = BotLeftOutside(*zone);
    bot->RodOnHit(nullptr, {0, 0, 1});
    ASSERT_TRUE(RunUntil(15, [&] { return bot->healthSystem->isDead; }));
    EXPECT_TRUE(RunUntil(1, [&] { return bot->isAlreadyLeaderBoardListUpdated; }));
    EXPECT_EQ(bot->eliminationCause, EliminationCause::Zone);
}

// The watch looks every half second; a bot that died outside and got back in before it looked
// was neither out of the match nor alive again, and walked about at no health for ever.
TEST_F(BotZoneTest, ABotTheZoneKilledIsPutOutEvenIfItGetsBackInsideBeforeTheWatchLooks) {
    ZoneDamageController* zone = Circle();
    AnimalAiController* bot = BotLeftOutside(*zone);
    // The watch a quarter second out of step with the zone's blows (as once restarted).
    bot->StopDeadRoutine();
    world->Advance(0.25);
    bot->StartDeadRoutine();
    ASSERT_TRUE(RunUntil(15, [&] { return bot->healthSystem->isDead; }));
    ASSERT_FALSE(bot->isAlreadyLeaderBoardListUpdated);
    zone->transform().SetLocalScale({33, 1, 33});
    EXPECT_TRUE(RunUntil(1, [&] { return bot->isAlreadyLeaderBoardListUpdated; }));
    EXPECT_EQ(bot->eliminationCause, EliminationCause::Zone);
}

// Killed by the zone, a bot is out of the match: it used to walk on as if alive, and once picked a
// knocked-down player up and carried it off for ever.
TEST_F(BotZoneTest, ABotTheZoneKilledGoesDownAndPicksNobodyUp) {
    ZoneDamageController* zone = Circle();
    AnimalAiController* bot = BotLeftOutside(*zone);
    Think(bot, Brain(0));
    ASSERT_TRUE(RunUntil(15, [&] { return bot->isAlreadyLeaderBoardListUpdated; }));
    world->Advance(0.2);
    EXPECT_EQ(bot->currentState, CharacterStates::Eliminated);
    EXPECT_FALSE(bot->rigidBody->isKinematic()) << "off its agent, lying";
    AnimalAiController* down = Bot("Down", bot->transform().position() + Vector3(0.6f, 0, 0));
    down->GetHurt(100);
    world->Advance(3);
    EXPECT_FALSE(down->transform().IsChildOf(bot->transform()));
    EXPECT_EQ(down->grabByOther.get(), nullptr);
    EXPECT_EQ(bot->currentState, CharacterStates::Eliminated);
}

TEST_F(BotReactionTest, AnEliminatedBotRefusesEveryStateEvenForced) {
    AnimalAiController* bot = Bot("Gone", {0, 0, 0});
    ASSERT_TRUE(bot->ApplyState(CharacterStates::Eliminated, false));
    const StateProperty* before = bot->currentKidProperty;
    EXPECT_FALSE(bot->ApplyState(CharacterStates::Searching, true));
    EXPECT_FALSE(bot->ApplyState(CharacterStates::KnockDown, false));
    EXPECT_EQ(bot->currentState, CharacterStates::Eliminated);
    EXPECT_EQ(bot->currentKidProperty, before);
    EXPECT_TRUE(bot->SharkHasToSpawn());
}

TEST_F(BotReactionTest, ThePlayerCarryingABotIntoAThrowPointThrowsItOut) {
    engine::GameObject* playerObj =
        world->Instantiate(content::kBotDummyPath, {0, 0.72f, 0}, engine::math::Identity());
    auto* player = playerObj->GetComponent<PlayerController>();
    playerObj->name = "Hero";
    driver->InSessionPlayersFunc(player);
    driver->playerController = player;
    AnimalAiController* bot = Bot("Loser", {0, 0, 3});
    AnimalAiController* other = Bot("Watcher", {-8, 0, 8});
    (void)other;
    world->Advance(0.5);
    bot->GetHurt(100);
    // Touching the knocked-down bot picks it up.
    playerObj->transform().SetPosition({0, 0.72f, 2.2f});
    ASSERT_TRUE(RunUntil(2, [&] { return bot->currentState == CharacterStates::GrabbedByOthers; }));
    EXPECT_TRUE(player->Grabbing);
    // Carried on the hold point, not lying where it fell.
    EXPECT_TRUE(bot->rigidBody->isKinematic());
    EXPECT_TRUE(bot->transform().IsChildOf(playerObj->transform()));
    world->Advance(0.5);
    EXPECT_TRUE(bot->transform().IsChildOf(playerObj->transform()));
    // Into the south throw point.
    engine::Transform* point = nullptr;
    for (auto& t : driver->environmentManager->throwPoints)
        if (t->position().z < -5) point = t.get();
    ASSERT_NE(point, nullptr);
    playerObj->transform().SetPosition(point->position());
    ASSERT_TRUE(RunUntil(2, [&] { return bot->currentState == CharacterStates::Eliminated; }));
    ASSERT_EQ(driver->matchRecord.size(), 3u);
    EXPECT_EQ(driver->matchRecord[1].name, "Loser");
    EXPECT_EQ(driver->matchRecord[1].cause, EliminationCause::ThrownOut);
    EXPECT_EQ(driver->matchRecord[1].by, "Hero");
    EXPECT_EQ(LeaderBoard::instance->playersDataArray.size(), 1u);
    world->Advance(1.5);
    EXPECT_EQ(player->noOfKills, 1);
    EXPECT_EQ(LeaderBoard::instance->playersDataArray.size(), 1u);
}

// Two ways the player's touch and throw point gave nothing: the bot punched down while already
// in reach, and the bot picked up while the player already stood on the throw point.
TEST_F(BotReactionTest, ABotKnockedDownInReachIsPickedUpAndOneGrabbedOnAThrowPointIsThrown) {
    engine::GameObject* playerObj =
        world->Instantiate(content::kBotDummyPath, {0, 0.72f, 0}, engine::math::Identity());
    auto* player = playerObj->GetComponent<PlayerController>();
    playerObj->name = "Hero";
    driver->InSessionPlayersFunc(player);
    driver->playerController = player;
    engine::Transform* point = nullptr;
    for (auto& t : driver->environmentManager->throwPoints)
        if (t->position().z < -5) point = t.get();
    ASSERT_NE(point, nullptr);
    // Player and bot side by side on the throw point, touching.
    const Vector3 pad = point->position();
    playerObj->transform().SetPosition({pad.x, 0.72f, pad.z});
    AnimalAiController* bot = Bot("Loser", {pad.x + 1.0f, 0, pad.z});
    AnimalAiController* other = Bot("Watcher", {-8, 0, 8});
    (void)other;
    world->Advance(0.5);
    ASSERT_EQ(player->inRangeController.get(), bot) << "the touch came while it stood";
    EXPECT_FALSE(player->Grabbing);
    bot->GetHurt(100);
    ASSERT_TRUE(RunUntil(0.5, [&] { return player->Grabbing; })) << "picked up without a new touch";
    EXPECT_EQ(bot->currentState, CharacterStates::GrabbedByOthers);
    ASSERT_TRUE(RunUntil(2, [&] { return bot->currentState == CharacterStates::Eliminated; }))
        << "thrown from the point the player stood on";
    EXPECT_EQ(driver->matchRecord[1].name, "Loser");
    EXPECT_EQ(driver->matchRecord[1].cause, EliminationCause::ThrownOut);
    EXPECT_EQ(driver->matchRecord[1].by, "Hero");
}

// A bot that was in reach once and went away is not picked up from afar when it goes down.
TEST_F(BotReactionTest, ABotKnockedDownOutOfReachIsNotPickedUp) {
    engine::GameObject* playerObj =
        world->Instantiate(content::kBotDummyPath, {0, 0.72f, 0}, engine::math::Identity());
    auto* player = playerObj->GetComponent<PlayerController>();
    driver->InSessionPlayersFunc(player);
    driver->playerController = player;
    AnimalAiController* bot = Bot("Far", {1.0f, 0, 0});
    world->Advance(0.5);
    ASSERT_EQ(player->inRangeController.get(), bot);
    player->Grabbing = true;  // carrying something else as it walks off: no exit is taken
    playerObj->transform().SetPosition({-5, 0.72f, 0});
    world->Advance(0.5);
    player->Grabbing = false;
    ASSERT_EQ(player->inRangeController.get(), bot);
    bot->GetHurt(100);
    world->Advance(1);
    EXPECT_FALSE(player->Grabbing);
    EXPECT_EQ(bot->currentState, CharacterStates::KnockDown);
}

// ------------------------------------------------------------------ emoji

class BotEmojiTest : public BotMatch {};

TEST_F(BotEmojiTest, AnEmojiShowsForTwoSecondsAndNotAtAllWhileSwitchedOff) {
    MessageManager* messages = driver->messageManager.get();
    ASSERT_NE(messages, nullptr);
    AnimalAiController* bot = Bot("Smiley", {0, 0, 0});
    engine::render::SpriteRenderer* r = bot->emojiRenderer.get();
    messages->canBeRandered = false;
    messages->RandomHappyemoji(r);
    EXPECT_FALSE(r->visible());
    messages->canBeRandered = true;
    messages->RandomSadEmoji(r);
    ASSERT_TRUE(r->visible());
    EXPECT_NE(std::find(messages->sadEmoji.begin(), messages->sadEmoji.end(), r->sprite),
              messages->sadEmoji.end());
    world->Advance(1.9);
    EXPECT_TRUE(r->visible());
    world->Advance(0.2);
    EXPECT_FALSE(r->visible());
}

TEST_F(BotEmojiTest, BotsShowRandomEmojisEveryFewSecondsAndABotWithoutARendererStopsTrying) {
    AnimalAiController* bot = Bot("Chatty", {0, 0, 0});
    int shown = 0;
    bool was = false;
    RunUntil(60, [&] {
        const bool now = bot->emojiRenderer->visible();
        shown += now && !was;
        was = now;
        return false;
    });
    // One try every 5 s, about half of them shown.
    EXPECT_GE(shown, 3);
    EXPECT_LE(shown, 11);

    AnimalAiController* mute = Bot("Mute", {3, 0, 0});
    mute->emojiRenderer = nullptr;
    world->Advance(7);  // past the first try
    EXPECT_FALSE(mute->IsInvoking("ShowRandomlyEmojis"));
    EXPECT_TRUE(bot->IsInvoking("ShowRandomlyEmojis"));
}

}  // namespace
