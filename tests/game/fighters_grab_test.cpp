// The player's grab of a knocked-down bot and the throw out of the arena, on real bots.

#include <gtest/gtest.h>

#include "content/dev/TestFighterTemplate.h"
#include "game/bots_support.h"
#include "game/fighters/PlayerController.h"

using namespace engine;

namespace {

class PlayerGrabTest : public testing_support::BotMatch {
protected:
    PlayerController* Player(Vector3 at) {
        GameObject* g = world->Instantiate(content::kTestPlayerPath, {at.x, 0.72f, at.z}, math::Identity());
        g->name = "YOU";
        auto* p = g->GetComponent<PlayerController>();
        driver->playerController = p;
        driver->InSessionPlayersFunc(p);
        return p;
    }
    int RecordsOf(const std::string& name) const {
        int n = 0;
        for (const auto& r : LeaderBoard::instance->playersDataArray) n += r.playerName == name ? 1 : 0;
        return n;
    }
};

TEST_F(PlayerGrabTest, TouchingAKnockedDownBotHangsItAtTheHoldPointAndAThrowPointThrowsItOut) {
    struct Case {
        const char* path;
        const char* holdPoint;
    };
    for (const Case c :
         {Case{content::kBotDinoPath, "DinoGrabbedPos"}, Case{content::kBotPandaPath, "PandaGrabbedPos"},
          Case{content::kBotPenguinPath, "PenguinGrabbedPos"}}) {
        SCOPED_TRACE(c.path);
        TearDown();
        SetUp();
        AnimalAiController* bot = Bot("Rex", {3, 0, 0}, 0, c.path);
        PlayerController* player = Player({-3, 0, 0});
        world->Advance(0.5);
        // Standing next to a bot that is on its feet only marks it as in reach.
        player->transform().SetPosition(bot->transform().position() - Vector3(1.0f, 0, 0));
        world->Advance(0.3);
        EXPECT_EQ(player->inRangeController.get(), bot);
        EXPECT_FALSE(player->Grabbing);
        player->transform().SetPosition({-3, 0.72f, 0});
        world->Advance(0.3);
        EXPECT_FALSE(player->inRangeController);

        bot->GetHurt(100);
        ASSERT_EQ(bot->currentState, CharacterStates::KnockDown);
        player->transform().SetPosition(bot->transform().position() - Vector3(1.0f, 0, 0));
        world->Advance(0.3);
        ASSERT_TRUE(player->Grabbing);
        EXPECT_EQ(player->_GrabbedOpponent.get(), &bot->gameObject());
        EXPECT_EQ(bot->currentState, CharacterStates::GrabbedByOthers);
        EXPECT_EQ(bot->grabByOther.get(), player);
        engine::Transform* hold = player->transform().Find(c.holdPoint);
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(bot->transform().parent(), hold);
        world->Advance(1);
        EXPECT_LT(math::Distance(bot->transform().position(), hold->position()), 1e-3f);

        Ref<GameObject> thrown(&bot->gameObject());
        player->ThrowGrabbedPlayer({0, 90, 0});
        world->Advance(0.3);
        EXPECT_EQ(bot->currentState, CharacterStates::Eliminated);
        EXPECT_EQ(RecordsOf("Rex"), 1);
        EXPECT_EQ(player->noOfKills, 1);
        world->Advance(2.5);
        ASSERT_TRUE(thrown);
        EXPECT_LT(bot->transform().position().y, -1) << "out of the arena";
        bot->Dead();
        EXPECT_EQ(RecordsOf("Rex"), 1);
        world->Advance(3);
        EXPECT_FALSE(thrown);
    }
}

// A bot knocked down with its catch on its shoulders is thrown out: the catch, down for good (a
// trap stopped its revival), drops, stays in the match and is the player's to throw, which ends it.
TEST_F(PlayerGrabTest, ThrowingOutACarrierDropsItsCatchForThePlayerToThrow) {
    AnimalAiController* carrier = Bot("Puddles", {3, 0, 0});
    AnimalAiController* caught = Bot("Mac", {4, 0, 0}, 0, content::kBotPandaPath);
    PlayerController* player = Player({-3, 0, 0});
    world->Advance(0.5);
    caught->GetHurt(100);
    ASSERT_EQ(caught->currentState, CharacterStates::KnockDown);
    caught->StopAllRoutines();
    caught->healthSystem->StopHealthSystemRoutines();
    carrier->inRangeController = caught;
    carrier->GrabPlayer();
    ASSERT_EQ(caught->grabByOther.get(), carrier);
    ASSERT_TRUE(caught->transform().IsChildOf(carrier->transform()));

    player->inRangeController = carrier;
    player->GrabPlayer();
    ASSERT_TRUE(player->Grabbing);
    player->ThrowGrabbedPlayer({0, 90, 0});
    world->Advance(0.3);
    ASSERT_EQ(carrier->currentState, CharacterStates::Eliminated);
    EXPECT_EQ(caught->transform().parent(), nullptr);
    EXPECT_FALSE(caught->grabByOther);
    EXPECT_EQ(caught->currentState, CharacterStates::KnockDown);
    world->Advance(6);  // the carrier is gone by now
    ASSERT_TRUE(caught->gameObject().activeInHierarchy());
    EXPECT_EQ(RecordsOf("Mac"), 0);
    EXPECT_GT(caught->transform().position().y, -1) << "still in the arena";
    EXPECT_TRUE(caught->healthSystem->isNeutral);

    player->transform().SetPosition(caught->transform().position() - Vector3(1.0f, 0, 0));
    world->Advance(0.3);
    ASSERT_TRUE(player->Grabbing);
    EXPECT_EQ(player->_GrabbedOpponent.get(), &caught->gameObject());
    player->ThrowGrabbedPlayer({0, 90, 0});
    world->Advance(0.3);
    EXPECT_EQ(RecordsOf("Mac"), 1);
    EXPECT_EQ(driver->inSessionNoOfPlayer, 1);
}

// Out by any other way (a trap's landing, the zone) with a catch on its shoulders: the catch stays.
TEST_F(PlayerGrabTest, ACarrierOutOfTheMatchDropsItsCatch) {
    AnimalAiController* carrier = Bot("John", {3, 0, 0});
    AnimalAiController* caught = Bot("Aleena", {4, 0, 0}, 0, content::kBotPandaPath);
    Player({-6, 0, 0});  // the match goes on
    world->Advance(0.5);
    caught->GetHurt(100);
    ASSERT_EQ(caught->currentState, CharacterStates::KnockDown);
    carrier->inRangeController = caught;
    carrier->GrabPlayer();
    ASSERT_TRUE(caught->transform().IsChildOf(carrier->transform()));
    carrier->Dead();
    EXPECT_EQ(RecordsOf("John"), 1);
    EXPECT_EQ(caught->transform().parent(), nullptr);
    EXPECT_FALSE(caught->grabByOther);
    EXPECT_EQ(caught->currentState, CharacterStates::KnockDown);
    EXPECT_EQ(RecordsOf("Aleena"), 0) << "still in the match";
}

// A carried bot can be destroyed in the player's hands (one a trap had launched is removed when it
// comes down on the ground); the player's hands were then marked full for ever, and no knocked-down
// fighter could be picked up again: the match never ended.
TEST_F(PlayerGrabTest, APlayerWhoseCatchIsDestroyedInItsHandsCanPickUpTheNextOne) {
    AnimalAiController* first = Bot("Rex", {3, 0, 0});
    AnimalAiController* next = Bot("Aleena", {-3, 0, 3}, 0, content::kBotPandaPath);
    PlayerController* player = Player({-3, 0, 0});
    world->Advance(0.5);
    first->GetHurt(100);
    player->transform().SetPosition(first->transform().position() - Vector3(1.0f, 0, 0));
    world->Advance(0.3);
    ASSERT_TRUE(player->Grabbing);
    engine::Destroy(&first->gameObject());
    world->Advance(0.1);
    EXPECT_FALSE(player->Grabbing);
    world->Advance(1.5);
    next->GetHurt(100);
    ASSERT_EQ(next->currentState, CharacterStates::KnockDown);
    player->transform().SetPosition(next->transform().position() - Vector3(1.0f, 0, 0));
    world->Advance(0.3);
    EXPECT_TRUE(player->Grabbing);
    EXPECT_EQ(player->_GrabbedOpponent.get(), &next->gameObject());
}

}  // namespace
