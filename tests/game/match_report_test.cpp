#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/Game.h"
#include "game/match/MatchReport.h"

namespace {

// The headless run stops on a match that outlasts the limit; it learns how long the match in
// progress has lasted from the report, which must forget a match once it has ended.
TEST(MatchReportTest, RunningTimeIsKnownOnlyWhileAMatchIsOn) {
    engine::World world;
    EXPECT_EQ(MatchReport::finishedCount(), 0);
    MatchReport::Begin(false, 3, 100.0);
    ASSERT_TRUE(MatchReport::RunningFor(100.0));
    EXPECT_DOUBLE_EQ(*MatchReport::RunningFor(100.0 + MatchReport::matchTimeLimit + 1),
                     MatchReport::matchTimeLimit + 1);
    MatchReport::Finish(160.0, 20, false, 20);
    EXPECT_FALSE(MatchReport::RunningFor(170.0));
    EXPECT_EQ(MatchReport::finishedCount(), 1);
    EXPECT_DOUBLE_EQ(MatchReport::current().gameSeconds, 60.0);
    MatchReport::Begin(false, 4, 200.0);
    EXPECT_DOUBLE_EQ(*MatchReport::RunningFor(230.0), 30.0);
}

// What a session sets and what its matches record live in its world: the next world starts
// afresh, with no match under way, none finished, and the defaults of the options.
TEST(MatchReportTest, TheRecordAndTheSessionsOptionsGoWithTheirWorld) {
    {
        engine::World world;
        GameOptions options;
        options.seed = 77;
        options.autoplay = true;
        options.level = 2;
        const Game game(world, std::move(options));
        MatchReport::Begin(false, 3, 10.0);
        EXPECT_EQ(MatchReport::current().seed, 77u);
        MatchReport::Finish(20.0, 0, false, 0);
        MatchReport::Begin(false, 3, 30.0);
        EXPECT_EQ(game.finishedMatches(), 1);
        EXPECT_EQ(MatchReport::current().match, 2);
    }
    engine::World next;
    EXPECT_EQ(MatchReport::finishedCount(), 0);
    EXPECT_FALSE(MatchReport::RunningFor(40.0));
    EXPECT_FALSE(GameOptions::Current().autoplay);
    EXPECT_FALSE(GameOptions::Current().level);
    MatchReport::Begin(true, 0, 0.0);
    EXPECT_EQ(MatchReport::current().match, 1);
    EXPECT_EQ(MatchReport::current().seed, 0u);
}

}  // namespace
