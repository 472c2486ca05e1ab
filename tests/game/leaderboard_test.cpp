#include "game/match/LeaderBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/fighters/Controller.h"
#include "game/fighters/EliminationCause.h"
#include "game/match/LeaderBoardUIObject.h"
#include "game/match/MatchReport.h"
#include "game/shared/Constant.h"
#include "support/GameFixture.h"

namespace {

class LeaderBoardTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The menu keeps the match from starting, so only the table's own events are seen.
        engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(LeaderBoard::instance);
        board = LeaderBoard::instance.get();
    }
    // The records as the match driver writes them: the first out first (largest rank), then
    // the survivors; `playerOut` is the position (0-based) at which "YOU" left, -1 for a win.
    void Records(int fighters, int playerOut) {
        int bot = 1;
        for (int i = 0; i < fighters; ++i) {
            const int rank = fighters - i;
            const bool player = playerOut >= 0 ? i == playerOut : rank == 1;
            board->playersDataArray.push_back({rank, player ? "YOU" : "Bot" + std::to_string(bot++)});
        }
    }
    int Coins() const { return engine::Prefs::Instance().GetInt("TotalCoins", 1000); }
    bool LeaderBoardSound() {
        for (const auto& p : world->GetSystem<engine::audio::AudioSystem>().played())
            if (p.clip == "LeaderBoardShown") return true;
        return false;
    }

    LeaderBoard* board = nullptr;
};

TEST_F(LeaderBoardTest, PlayerWinsOfSixThenDoublesTheReward) {
    Records(6, -1);
    board->DataRetrievingforLeaderBoardCanavs();
    ASSERT_EQ(board->leaderBoardUIObjectsList.size(), 6u);
    LeaderBoardUIObject& first = *board->leaderBoardUIObjectsList[0];
    EXPECT_EQ(first.rank->text(), "1");
    EXPECT_EQ(first.playerName->text(), "YOU");
    EXPECT_EQ(first.coins->text(), "100");
    EXPECT_EQ(Coins(), 1100);
    EXPECT_EQ(board->coinsText->text(), "1100");
    EXPECT_TRUE(LeaderBoardSound());
    auto prog = Progressions();
    ASSERT_EQ(prog.size(), 1u);
    EXPECT_EQ(prog[0].fields["status"], "Complete");
    EXPECT_EQ(prog[0].fields["score"], "100");
    EXPECT_EQ(DesignEvents().back(), "gameplay:ended:leaderboardshown");
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TotalSessionPlayed"), 1);

    // No ad manager in this scene: the button pays at once, and only once.
    ASSERT_TRUE(board->twoXRewardBtn);
    board->twoXRewardBtn->Click();
    EXPECT_EQ(Coins(), 1200);
    EXPECT_EQ(board->coinsText->text(), "1200");
    EXPECT_FALSE(board->twoXRewardBtn->interactable);
    EXPECT_FALSE(Constant::canInterstitalPlay);
    EXPECT_TRUE(MatchReport::current().doubled);
    board->twoXRewardBtn->Click();
    EXPECT_EQ(Coins(), 1200);
}

TEST_F(LeaderBoardTest, PlayerThirdOutOfEightIsSixthAndStillPaid) {
    Records(8, 2);  // two bots out before it: six were in play when it left
    board->DataRetrievingforLeaderBoardCanavs();
    ASSERT_EQ(board->leaderBoardUIObjectsList.size(), 8u);
    LeaderBoardUIObject& row = *board->leaderBoardUIObjectsList[5];
    EXPECT_EQ(row.playerName->text(), "YOU");
    EXPECT_EQ(row.rank->text(), "6");
    EXPECT_EQ(row.coins->text(), "20");
    EXPECT_EQ(Coins(), 1020);
    EXPECT_FALSE(LeaderBoardSound());
    auto prog = Progressions();
    ASSERT_EQ(prog.size(), 1u);
    EXPECT_EQ(prog[0].fields["status"], "Fail");
    EXPECT_EQ(prog[0].fields["score"], "0");
    board->twoXRewardBtn->Click();
    EXPECT_EQ(Coins(), 1040);
    // Ranks run 1 to 8 down the table; the fifth row on pays the last prize.
    const std::vector<std::string> coins{"100", "80", "60", "40", "20", "20", "20", "20"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(board->leaderBoardUIObjectsList[i]->rank->text(), std::to_string(i + 1));
        EXPECT_EQ(board->leaderBoardUIObjectsList[i]->coins->text(), coins[i]);
    }
}

TEST_F(LeaderBoardTest, RowBackgroundsWinnerDecorationAndNoSecondBuild) {
    Records(7, 3);
    board->DataRetrievingforLeaderBoardCanavs();
    ASSERT_EQ(board->leaderBoardUIObjectsList.size(), 7u);
    const std::vector<int> backgrounds{0, 1, 2, 3, 4, 3, 4};
    for (size_t i = 0; i < 7; ++i) {
        LeaderBoardUIObject& row = *board->leaderBoardUIObjectsList[i];
        EXPECT_EQ(row.rankBgIndex, backgrounds[i]) << "row " << i;
        EXPECT_EQ(row.rankBg->color, row.rankBgList[static_cast<size_t>(backgrounds[i])].color);
        // Only the winner's row shows its decoration (first child of the first child).
        const bool decorated = row.transform().children()[0]->children()[0]->gameObject().activeSelf();
        EXPECT_EQ(decorated, i == 0) << "row " << i;
    }
    EXPECT_EQ(board->LeaderBoardFirstObj.get(), &board->leaderBoardUIObjectsList[0]->gameObject());
    EXPECT_TRUE(board->leaderBoardUIMainObject->activeSelf());
    // The rows grow in from flat over a second.
    world->Advance(1.1);
    EXPECT_FLOAT_EQ(board->leaderBoardUIObjectsList[6]->transform().localScale().z, 1.0f);

    const int coins = Coins();
    const size_t events = DesignEvents().size();
    board->DataRetrievingforLeaderBoardCanavs();
    EXPECT_EQ(board->leaderBoardUIObjectsList.size(), 7u);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(DesignEvents().size(), events);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TotalSessionPlayed"), 1);
}

}  // namespace

// Bots may be the player's own animal: the player's row is marked (its frame shown, its name in
// its own colour) wherever it ranks, and no other row is.
TEST_F(LeaderBoardTest, ThePlayersRowIsHighlightedWhereverItRanks) {
    for (int playerOut : {-1, 2, 4}) {
        SCOPED_TRACE(playerOut);
        world->LoadSceneNow("MainScene");
        board = LeaderBoard::instance.get();
        Records(5, playerOut);
        board->DataRetrievingforLeaderBoardCanavs();
        ASSERT_EQ(board->leaderBoardUIObjectsList.size(), 5u);
        int marked = 0;
        for (const auto& rowRef : board->leaderBoardUIObjectsList) {
            LeaderBoardUIObject& row = *rowRef;
            const bool you = row.playerName->text() == "YOU";
            ASSERT_TRUE(row.playerHighlight);
            EXPECT_FALSE(row.playerNameColor == row.nameColor);  // the two names read apart
            EXPECT_EQ(row.playerHighlight->activeSelf(), you) << row.playerName->text();
            EXPECT_EQ(row.playerName->color, you ? row.playerNameColor : row.nameColor)
                << row.playerName->text();
            marked += row.playerHighlight->activeSelf();
        }
        EXPECT_EQ(marked, 1);
    }
}

// A player out early still sees a result: under each name, whether that fighter is still
// standing or how it went out, and its kills, with the written ranks left as they are.
TEST_F(LeaderBoardTest, APlayerOutEarlySeesWhoIsStillStandingAndTheKillsOfEach) {
    auto fighter = [&](const std::string& name, int kills, EliminationCause cause) {
        auto* c = world->CreateGameObject(name)->AddComponent<Controller>();
        c->myPlayerType = name == "YOU" ? PlayerType::Player : PlayerType::Bot;
        c->noOfKills = kills;
        c->eliminationCause = cause;
        return c;
    };
    // Bot1 is thrown out by Bot3, then the player dies outside the zone; three bots are left.
    MatchReport::Begin(false, 1, world->time());
    MatchReport::Out(*fighter("Bot1", 0, EliminationCause::ThrownOut), 5, world->time());
    MatchReport::Out(*fighter("YOU", 0, EliminationCause::Zone), 4, world->time());
    MatchReport::Survivor(*fighter("Bot2", 0, EliminationCause::None), 3, world->time());
    MatchReport::Survivor(*fighter("Bot3", 1, EliminationCause::None), 2, world->time());
    MatchReport::Survivor(*fighter("Bot4", 2, EliminationCause::None), 1, world->time());
    board->playersDataArray = {{5, "Bot1"}, {4, "YOU"}, {3, "Bot2"}, {2, "Bot3"}, {1, "Bot4"}};
    board->DataRetrievingforLeaderBoardCanavs();
    ASSERT_EQ(board->leaderBoardUIObjectsList.size(), 5u);
    const struct {
        std::string rank, name, standing;
        bool inPlay;
    } expected[] = {
        {"1", "Bot4", "still standing, 2 kills", true},
        {"2", "Bot3", "still standing, 1 kill", true},
        {"3", "Bot2", "still standing, no kills", true},
        {"4", "YOU", "caught outside the zone, no kills", false},
        {"5", "Bot1", "thrown out, no kills", false},
    };
    for (size_t i = 0; i < 5; ++i) {
        const LeaderBoardUIObject& row = *board->leaderBoardUIObjectsList[i];
        EXPECT_EQ(row.rank->text(), expected[i].rank);
        EXPECT_EQ(row.playerName->text(), expected[i].name);
        ASSERT_TRUE(row.standing);
        EXPECT_EQ(row.standing->text(), expected[i].standing);
        EXPECT_EQ(row.standing->color, expected[i].inPlay ? row.standingColor : row.outColor)
            << expected[i].name;
    }
}
