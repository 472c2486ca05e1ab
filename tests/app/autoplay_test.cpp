// Whole games played headless by autoplay, as a player who presses what is on screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct GameRun {
    int code;
    std::string out, err;
};

std::string Slurp(const std::filesystem::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game with `args`: its standard output and standard error apart.
GameRun Game(const std::string& args, const std::filesystem::path& scratch) {
    const auto out = scratch / "stdout", err = scratch / "stderr";
    const std::string cmd =
        std::string(WOBBLETON_BINARY) + " " + args + " > " + out.string() + " 2> " + err.string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::map<std::string, int> Prefs(const std::filesystem::path& profile, const std::filesystem::path& scratch) {
    std::map<std::string, int> prefs;
    std::istringstream in(Game("prefs --data-dir " + profile.string(), scratch).out);
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            prefs[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    return prefs;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Autoplay, MatchCountMustBeOneOrMore) {
    testing_support::TempDir dir;
    for (const char* bad : {"0", "-2", "two"}) {
        SCOPED_TRACE(bad);
        const GameRun r = Game(std::string("--headless --autoplay --matches ") + bad + " --data-dir " +
                                   (dir.path() / "p").string(),
                               dir.path());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("--matches"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("a number of matches, 1 or more"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "p"));
    }
}

TEST(Autoplay, WithoutAutoplayAHeadlessRunWaitsAndSaysWhereOnce) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + (dir.path() / "p").string();
    GameRun r = Game("--headless --seconds 3" + data, dir.path());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Count(r.err, "waiting at the consent pop-up"), 1u) << r.err;
    EXPECT_EQ(r.out.find("design splash"), std::string::npos) << r.out;
    Game("prefs set GDPR 1" + data, dir.path());
    r = Game("--headless --seconds 4" + data, dir.path());
    EXPECT_EQ(Count(r.err, "waiting in the main menu"), 1u) << r.err;
    EXPECT_EQ(r.out.find("gameplay:started"), std::string::npos) << r.out;
}

// From a new profile past its tutorial: consent, the menu and a character, then two matches.
// (--seconds only keeps a stalled match from hanging the test.)
TEST(Autoplay, TwoMatchesAsJsonLinesRepeatableByTheSeed) {
    testing_support::TempDir dir;
    std::vector<std::string> outputs;
    for (const char* name : {"a", "b"}) {
        const auto profile = dir.path() / name;
        const std::string data = " --data-dir " + profile.string();
        ASSERT_EQ(Game("prefs set TutorialLevel 1" + data, dir.path()).code, 0);
        const GameRun r =
            Game("--headless --autoplay --matches 2 --json --seed 7 --seconds 900" + data, dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        outputs.push_back(r.out);

        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        for (size_t m = 0; m < 2; ++m) {
            const auto& j = lines[m];
            EXPECT_EQ(j["match"], m + 1);
            EXPECT_EQ(j["tutorial"], false);
            EXPECT_EQ(j["level"], m + 1);        // gameplay levels 1 and 2 in turn,
            EXPECT_EQ(j["environment"], m + 1);  // in arenas One and Two
            EXPECT_EQ(j["seed"], 7);
            const auto& rows = j["leaderboard"];
            ASSERT_GE(rows.size(), 2u);
            // Those still in when the match ended (the winner, and everyone left when the player
            // went out) rank above everyone who went out before.
            EXPECT_EQ(rows[0]["out"], "survivor") << rows[0];
            bool survivors = true;
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i]["rank"], i + 1);
                if (rows[i]["out"] != "survivor") survivors = false;
                EXPECT_TRUE(survivors || rows[i]["out"] != "survivor") << rows[i];
                EXPECT_TRUE(rows[i]["by"].is_null() || rows[i]["by"].is_string());
                EXPECT_LE(rows[i]["at"].get<double>(), j["gameSeconds"].get<double>());
            }
            EXPECT_EQ(j["coins"]["doubled"], false);
        }
        EXPECT_EQ(lines[1]["coins"]["total"].get<int>(),
                  1000 + lines[0]["coins"]["prize"].get<int>() + lines[1]["coins"]["prize"].get<int>());
        // The transcript went to standard error, in the order a player pressed.
        const size_t accept = r.err.find("press AcceptButton"), select = r.err.find("press SelectButton"),
                     play = r.err.find("press PlayButton");
        EXPECT_LT(accept, select);
        EXPECT_LT(select, play);
        EXPECT_NE(play, std::string::npos) << r.err;

        auto prefs = Prefs(profile, dir.path());
        EXPECT_EQ(prefs["GDPR"], 1);
        EXPECT_EQ(prefs["LevelUnlock"], 2);
        EXPECT_EQ(prefs["TotalSessionPlayed"], 2);
        EXPECT_EQ(prefs["mainMenuEnabler"], 1);
        EXPECT_GE(prefs["selectedCharacter"], 0);
        EXPECT_LE(prefs["selectedCharacter"], 2);
        // Never paid anything: the balance is still the default, not stored.
        const int coins = prefs.count("TotalCoins") ? prefs["TotalCoins"] : 1000;
        EXPECT_EQ(coins, lines[1]["coins"]["total"].get<int>());
        const std::string events = Game("events" + data, dir.path()).out;
        for (const char* e : {"GDPRpopup:show", "GDPRpopup:accepted", "splash", "mainmenu:play:pressed",
                              "gameplay:ended:leaderboardshown"})
            EXPECT_NE(events.find(e), std::string::npos) << e;
        EXPECT_EQ(Count(events, "design gameplay:started"), 2u) << events;
        // Next was pressed after the first match; the run ended on the second's leaderboard.
        EXPECT_EQ(Count(events, "design LevelComplete:NextTap"), 1u) << events;
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

// A new profile all the way: consent, the menu, the tutorial's lessons, then two gameplay matches.
// (--seconds only makes a stalled lesson or match fail instead of hanging the test.)
TEST(Autoplay, NewProfilePlaysTheTutorialThenTwoMatches) {
    // Seed 42: the match's autopilot, switched off as the tutorial began, let go of the stick the
    // front-end player was holding, and the fighter stood still until the zone took it.
    for (const char* seed : {"11", "5", "42"}) {
        SCOPED_TRACE(seed);
        testing_support::TempDir dir;
        const auto profile = dir.path() / "p";
        const std::string data = " --data-dir " + profile.string();
        const GameRun r =
            Game(std::string("--headless --autoplay --matches 3 --json --seconds 900 --seed ") + seed + data,
                 dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
        EXPECT_EQ(lines[0]["tutorial"], true);
        EXPECT_EQ(lines[0]["level"], 0);
        EXPECT_EQ(lines[0]["environment"], 1);
        for (size_t m = 1; m < 3; ++m) {
            EXPECT_EQ(lines[m]["match"], m + 1);
            EXPECT_EQ(lines[m]["tutorial"], false);
            EXPECT_EQ(lines[m]["level"], m);  // gameplay levels 1 and 2 after the tutorial
        }
        // The throw lesson's dummy went out by the player's throw, the one kill of the tutorial.
        ASSERT_EQ(lines[0]["leaderboard"].size(), 1u);
        EXPECT_EQ(lines[0]["leaderboard"][0]["player"], true);
        EXPECT_EQ(lines[0]["leaderboard"][0]["kills"], 1);
        // Every lesson was passed, in order, before the first gameplay match started: the walk,
        // the camera, the attack, the ending point, the throw of the dummy, then Next.
        size_t at = 0;
        for (const char* step :
             {"press AcceptButton", "press PlayButton", "Tutorial:Step1:Complete", "Tutorial1:Step2:Complete",
              "Tutorial:Step3:Complete", "Tutorial:Step4:Complete", "Tutorial:Step5:Complete",
              "InstructionPanel: Punch the dummy", "InstructionPanel: Carry it", "design Tutorial:End",
              "status=Complete", "press NextButton", "gameplay:started"}) {
            const size_t next = r.err.find(step, at);
            ASSERT_NE(next, std::string::npos) << step;
            at = next;
        }
        // The tutorial ends once, by the throw: no end point of its own completes it.
        EXPECT_EQ(Count(r.err, "design Tutorial:End"), 1u);
        EXPECT_EQ(Count(r.err, "Tutorial1:Step3:Complete"), 0u);
        auto prefs = Prefs(profile, dir.path());
        EXPECT_EQ(prefs["TutorialLevel"], 1);
        EXPECT_EQ(prefs["LevelUnlock"], 2);
        // The tutorial counts as a played match.
        EXPECT_EQ(prefs["TotalSessionPlayed"], 3);
        const std::string events = Game("events" + data, dir.path()).out;
        EXPECT_EQ(Count(events, "design Tutorial:End"), 1u) << events;
        EXPECT_EQ(Count(events, "design gameplay:started"), 2u) << events;
        const int coins = prefs.count("TotalCoins") ? prefs["TotalCoins"] : 1000;
        EXPECT_EQ(coins, lines[2]["coins"]["total"].get<int>());
        EXPECT_EQ(coins,
                  1000 + lines[1]["coins"]["prize"].get<int>() + lines[2]["coins"]["prize"].get<int>());
    }
}

TEST(Autoplay, DoubleTakesTheRewardedAdvertisement) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + (dir.path() / "p").string();
    ASSERT_EQ(Game("prefs set TutorialLevel 1" + data, dir.path()).code, 0);
    const GameRun r =
        Game("--headless --autoplay-double --matches 1 --json --seed 7 --seconds 900" + data, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["coins"]["doubled"], true);
    EXPECT_EQ(lines[0]["coins"]["total"].get<int>(), 1000 + 2 * lines[0]["coins"]["prize"].get<int>());
    EXPECT_NE(r.err.find("press TwoXRewardButton"), std::string::npos) << r.err;
}

}  // namespace
