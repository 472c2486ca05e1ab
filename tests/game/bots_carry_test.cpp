// A bot picking up the knocked-down player: the player's side of being carried, and each way the
// carry ends (the player wakes up, the early-release button, the throw).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "content/dev/TestFighterTemplate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots_support.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"

using namespace engine;

namespace {

class BotCarriesPlayerTest : public testing_support::BotMatch {
protected:
    void SetUp() override {
        BotMatch::SetUp();
        // What the fighters ask of the player's camera, in order.
        followed = Listen<CameraFollow>(
            [this](const CameraFollow& e) { follows.emplace_back(e.target, e.canRotate); });
        holder = Bot("Holder", {3, 0, 0});
        GameObject* g = world->Instantiate(content::kTestPlayerPath, {4.2f, 0.72f, 0}, math::Identity());
        g->name = "YOU";
        player = g->GetComponent<PlayerController>();
        driver->playerController = player;
        driver->InSessionPlayersFunc(player);
        Bot("Bystander", {-8, 0, -8});  // the match goes on whatever happens to the player
        world->Advance(0.5);
        player->healthSystem->regenDelay = 60;  // stays down until a test wakes it
        player->GetHurt(100);
        ASSERT_TRUE(player->isKnockDown);
        holder->inRangeController = player;
        holder->GrabPlayer();
        ASSERT_EQ(holder->currentState, CharacterStates::Grabbing);
        ASSERT_EQ(player->grabByOther.get(), holder);
    }
    void TearDown() override {
        followed.Disconnect();
        BotMatch::TearDown();
    }

    std::vector<std::pair<Transform*, bool>> follows;
    Connection followed;
    AnimalAiController* holder = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(BotCarriesPlayerTest, TheHeldPlayerRidesTheHolderKinematicWithTheCameraOnTheHolder) {
    EXPECT_TRUE(player->GrabbedByOthers);
    EXPECT_TRUE(player->transform().IsChildOf(holder->transform()));
    EXPECT_TRUE(player->rigidBody->isKinematic()) << "carried by the hold point, not by physics";
    EXPECT_FALSE(player->bodyCollider->enabled());
    ASSERT_FALSE(follows.empty());
    EXPECT_EQ(follows.back().first, &holder->transform()) << "the camera follows the bot";
    EXPECT_FALSE(follows.back().second) << "and the player may not orbit it";
    world->Advance(1);
    EXPECT_TRUE(player->rigidBody->isKinematic());
    EXPECT_TRUE(player->transform().IsChildOf(holder->transform()));
}

TEST_F(BotCarriesPlayerTest, ASecondBotDoesNotTakeAPlayerAlreadyHeld) {
    AnimalAiController* other = Bot("Other", holder->transform().position() + Vector3(0, 0, 1.2f));
    world->AdvanceFrames(1);
    other->inRangeController = player;
    other->ActionCheckPlayer();
    EXPECT_NE(other->currentState, CharacterStates::Grabbing);
    EXPECT_EQ(player->grabByOther.get(), holder);
    EXPECT_TRUE(player->transform().IsChildOf(holder->transform()));
}

// The player waking up on the bot's shoulders gets free and tells the bot, which stops carrying
// and is blind for a moment.
TEST_F(BotCarriesPlayerTest, APlayerWakingUpInTheBotsHandsGetsFreeAndTheBotKnowsIt) {
    player->healthSystem->Revived();
    world->Advance(0.5);
    EXPECT_FALSE(player->GrabbedByOthers);
    EXPECT_EQ(player->grabByOther.get(), nullptr);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_FALSE(player->rigidBody->isKinematic());
    EXPECT_EQ(follows.back().first, &player->transform());
    EXPECT_TRUE(follows.back().second);
    EXPECT_EQ(holder->currentState, CharacterStates::Searching) << "told of the escape";
    EXPECT_FALSE(holder->animalInteractionCollider->enabled()) << "blind for a while after it";
}

TEST_F(BotCarriesPlayerTest, TheEarlyReleaseDropsThePlayerAndGivesItTheCameraBack) {
    player->UnGrabBeforeHealthRevival();
    EXPECT_FALSE(player->GrabbedByOthers);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_FALSE(player->rigidBody->isKinematic());
    ASSERT_FALSE(follows.empty());
    EXPECT_EQ(follows.back().first, &player->transform());
    EXPECT_TRUE(follows.back().second);
    // The revival it starts gets the player up once its health is back.
    player->healthSystem->Revived();
    world->Advance(0.5);
    EXPECT_FALSE(player->isKnockDown);
    EXPECT_EQ(holder->currentState, CharacterStates::Searching);
}

// A catch that leaves the match in the bot's hands (the zone finishes it) is put down: a bot
// that is carrying takes no blows, so one holding on to nothing to throw would stall the match.
TEST_F(BotCarriesPlayerTest, ACatchThatIsOutOfTheMatchIsPutDownAndTheBotGoesOn) {
    world->Advance(1.5);
    ASSERT_EQ(holder->currentState, CharacterStates::Grabbing) << "still carrying while the catch is in";
    player->isAlreadyLeaderBoardListUpdated = true;  // what its report to the match driver sets
    world->Advance(1.5);
    EXPECT_NE(holder->currentState, CharacterStates::Grabbing);
    EXPECT_FALSE(player->transform().IsChildOf(holder->transform()));
    EXPECT_EQ(player->grabByOther.get(), nullptr);
    EXPECT_EQ(holder->noOfKills, 0) << "putting it down is no throw";
}

TEST_F(BotCarriesPlayerTest, ThePlayerThrownOutByTheBotIsEliminated) {
    EXPECT_FALSE(player->SharkHasToSpawn());
    holder->TakeDecisionForThrowPlayer();
    EXPECT_TRUE(player->isEliminated);
    EXPECT_TRUE(player->SharkHasToSpawn()) << "the shark may take it now";
    EXPECT_TRUE(player->isAlreadyLeaderBoardListUpdated);
    EXPECT_EQ(holder->noOfKills, 1);
    EXPECT_EQ(player->transform().parent(), nullptr);
}

}  // namespace
