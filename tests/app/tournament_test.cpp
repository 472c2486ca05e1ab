// `wobbleton tournament`: its table from the matches' lines, and a small seeded run of the
// program itself, against the same matches played one by one.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/TournamentTable.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

// A match line with the player at `rank` of `fighters`, out at `at` the way `out` says; the
// others are out by throws (one kill each for the winner) or survive.
std::string Line(int rank, int fighters, const std::string& out, double at) {
    // The ordered kind of JSON keeps keys in the order they are added, where the default kind
    // sorts them.
    nlohmann::ordered_json j;
    j["match"] = 1;
    nlohmann::ordered_json board = nlohmann::ordered_json::array();
    for (int r = 1; r <= fighters; ++r) {
        // Rank 1 is written as a survivor whatever `out` says. A bot of rank r is at 20 + r, so
        // with four fighters no bot is later than 24, and a player time above that sets the end of
        // the match.
        const bool player = r == rank;
        board.push_back({{"rank", r},
                         {"name", player ? "YOU" : "Bot" + std::to_string(r)},
                         {"player", player},
                         {"kills", r == 1 ? fighters - 1 : 0},
                         {"out", r == 1 ? "survivor" : (player ? out : "thrown")},
                         {"at", player ? at : 20.0 + r}});
    }
    j["leaderboard"] = board;
    return j.dump();
}

TEST(TournamentTable, WorksOutEachColumnFromTheMatchLines) {
    std::vector<TournamentMatch> matches = {
        {1, AutoplaySkill::Casual, 1, Line(1, 4, "survivor", 40.4), false, {}},  // won
        {1, AutoplaySkill::Casual, 2, Line(4, 4, "zone", 20.4), false, {}},      // first out
        {1, AutoplaySkill::Casual, 3, Line(2, 4, "shark", 30.4), false, {}},
        {1, AutoplaySkill::Casual, 4, std::nullopt, true, {}},  // never ended
        {2, AutoplaySkill::Casual, 1, Line(3, 5, "ground", 50.4), false, {}},
    };
    // The rows come in the order of the levels passed in, followed by the total over them.
    const auto rows = SummariseTournament(matches, {1, 2}, {AutoplaySkill::Casual});
    ASSERT_EQ(rows.size(), 3u);  // two levels and all of them
    const TournamentRow& one = rows[0];
    EXPECT_EQ(one.level, 1);
    // The match that never ended counts as played but not as finished, so the columns below divide
    // by different numbers: four for wins, three for ranks, kills and first exits.
    EXPECT_EQ(one.matches, 4);
    EXPECT_EQ(one.finished, 3);
    EXPECT_EQ(one.neverEnding, 1);
    EXPECT_DOUBLE_EQ(one.winPercent, 25);  // one of the four played
    EXPECT_DOUBLE_EQ(one.medianRank, 2);
    // The player's times are 40.4, 20.4 and 30.4, with median 30.4. Survival is counted from the
    // moment the fight is shown, while the match lengths below are not shifted.
    EXPECT_DOUBLE_EQ(one.medianSurvived, 30.4 - kFightShownAt);
    // The end of a match is its last exit: 40.4, 24, 30.4 -> median 30.4, longest 40.4.
    EXPECT_DOUBLE_EQ(one.medianLength, 30.4);
    EXPECT_DOUBLE_EQ(one.maxLength, 40.4);
    // Nine exits: seven thrown, one zone, one shark.
    EXPECT_NEAR(one.outPercent.at("thrown"), 100.0 * 7 / 9, 0.01);
    // Each finished match of four has three exits, as the survivor is not one: 3 * 3 = 9. The zone
    // took one of them, 11.1 percent.
    EXPECT_NEAR(one.outPercent.at("zone"), 100.0 / 9, 0.01);
    EXPECT_NEAR(one.outPercent.at("shark"), 100.0 / 9, 0.01);
    // No one left by the ground on this level, yet the entry must exist, since at() throws on a
    // missing key.
    EXPECT_DOUBLE_EQ(one.outPercent.at("ground"), 0);
    EXPECT_DOUBLE_EQ(one.killsPerMatch, 3);
    // The player has three kills in the match won and none in the other two: 3 / 3 = 1.
    EXPECT_NEAR(one.playerKillsPerMatch, 1, 1e-9);
    EXPECT_NEAR(one.firstOutPercent, 100.0 / 3, 0.01);
    // What pure chance would give: one fighter in four is first out.
    EXPECT_DOUBLE_EQ(one.firstOutChancePercent, 25);
    const TournamentRow& all = rows[2];
    EXPECT_FALSE(all.level);
    EXPECT_EQ(all.matches, 5);
    // With an even number of ranks the median is the mean of the middle two, 2 and 3.
    EXPECT_DOUBLE_EQ(all.medianRank, 2.5);  // 1, 2, 3, 4
    // Weighted by finished matches: three with four fighters at 25 percent and one with five at
    // 20, so 95 / 4 = 23.75.
    EXPECT_NEAR(all.firstOutChancePercent, (25.0 * 3 + 20) / 4, 0.01);

    // A broken line has to stop the summary instead of being left out of it. The JSON library's
    // own parse error is not a std::runtime_error, so it has to be turned into one.
    matches[0].line = "not a match";
    EXPECT_THROW(SummariseTournament(matches, {1, 2}, {AutoplaySkill::Casual}), std::runtime_error);
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Tournament, ASmallSeededRunGivesTheSameTableTwiceAndTheLinesOfTheMatchesPlayedOneByOne) {
    testing_support::TempDir dir;
    const std::string args = " tournament --levels 1,3 --seeds 2 --skill casual --skill bot";
    const auto first = testing_support::RunCommand(Wobbleton() + args + " --jobs 3 --json " +
                                                       (dir.path() / "a.json").string() + " --plot " +
                                                       (dir.path() / "a.png").string(),
                                                   dir.path());
    ASSERT_EQ(first.code, 0) << first.err;
    // The same matches with one job instead of three: neither the table nor the JSON may depend on
    // which match finishes first.
    const auto second = testing_support::RunCommand(
        Wobbleton() + args + " --jobs 1 --json " + (dir.path() / "b.json").string(), dir.path());
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(ReadAll(dir.path() / "a.json"), ReadAll(dir.path() / "b.json"));
    EXPECT_TRUE(first.err.empty()) << first.err;  // no progress bar without a terminal
    EXPECT_GT(std::filesystem::file_size(dir.path() / "a.png"), 1000u);

    const auto json = nlohmann::json::parse(ReadAll(dir.path() / "a.json"));
    // Two levels, two seeds and two skills: 2 * 2 * 2 = 8.
    ASSERT_EQ(json.at("matches").size(), 8u);
    std::vector<TournamentMatch> oneByOne;
    for (const auto& m : json.at("matches")) {
        const std::string skill = m.at("skill");
        const int level = m.at("level");
        const uint64_t seed = m.at("seed");
        // A fresh profile for each match, so nothing saved by one run can change the next.
        testing_support::TempDir profile;
        const auto run = testing_support::RunCommand(
            Wobbleton() + " --headless --autoplay-skill " + skill + " --matches 1 --json --level " +
                std::to_string(level) + " --seed " + std::to_string(seed) + " --data-dir " +
                (profile.path() / "p").string(),
            profile.path());
        ASSERT_EQ(run.code, 0) << run.err;
        // Keeps the first line of the output, which is the match's own line.
        const std::string line = run.out.substr(0, run.out.find('\n'));
        // The line can be null in the JSON, and reading null as a string would throw.
        ASSERT_FALSE(m.at("line").is_null());
        EXPECT_EQ(line, m.at("line").get<std::string>()) << skill << " level " << level << " seed " << seed;
        oneByOne.push_back({level, *AutoplaySkillNamed(skill), seed, line, false, {}});
    }
    // Levels and skills are passed in the order of the command's arguments, since the text must
    // equal the program's table to the last character.
    const auto rows = SummariseTournament(oneByOne, {1, 3}, {AutoplaySkill::Casual, AutoplaySkill::Bot});
    EXPECT_EQ(FormatTournamentTable(rows), first.out);
}

TEST(Tournament, ALevelPastTheLastIsAUsageError) {
    testing_support::TempDir dir;
    const auto run = testing_support::RunCommand(Wobbleton() + " tournament --levels 1-99", dir.path());
    EXPECT_EQ(run.code, 2);
    // The message is matched only up to the last level's number, so adding levels does not break
    // the test.
    EXPECT_NE(run.err.find("--levels must name gameplay levels from 1 to"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--seeds"), std::string::npos) << "the usage follows";
    // The refusal comes before any table is printed, so a script reading standard output gets
    // nothing.
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
