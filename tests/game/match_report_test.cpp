#include <gtest/gtest.h>

#include "game/match/MatchReport.h"

namespace {

// The headless run stops on a match that outlasts the limit; it learns how long the match in
// progress has lasted from the report, which must forget a match once it has ended.
TEST(MatchReportTest, RunningTimeIsKnownOnlyWhileAMatchIsOn) {
    const int before = MatchReport::finishedCount();
    MatchReport::Begin(false, 3, 100.0);
    ASSERT_TRUE(MatchReport::RunningFor(100.0));
    EXPECT_DOUBLE_EQ(*MatchReport::RunningFor(100.0 + MatchReport::matchTimeLimit + 1),
                     MatchReport::matchTimeLimit + 1);
    MatchReport::Finish(160.0, 20, false, 20);
    EXPECT_FALSE(MatchReport::RunningFor(170.0));
    EXPECT_EQ(MatchReport::finishedCount(), before + 1);
    EXPECT_DOUBLE_EQ(MatchReport::current().gameSeconds, 60.0);
    MatchReport::Begin(false, 4, 200.0);
    EXPECT_DOUBLE_EQ(*MatchReport::RunningFor(230.0), 30.0);
}

}  // namespace
