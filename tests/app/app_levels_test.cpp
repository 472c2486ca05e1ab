// `wobbleton levels`, `--level N` and a bad arena asset, as a player meets them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Paths.h"
#include "support/TempDir.h"

namespace {

// code is the process's exit status, or -1 when the pipe could not be opened or the process did
// not exit normally. out holds standard output and standard error merged in one string.
struct Result {
    int code;
    std::string out;
};

// Runs one shell line through popen. The prefix is glued straight onto the binary's path, so it
// must be empty or end in a space, and it can be an environment assignment or a "cd ... &&".
// Nothing is quoted, so paths put into prefix or args must hold no spaces or shell characters.
Result RunWith(const std::string& prefix, const std::string& args) {
    const std::string cmd = prefix + std::string(WOBBLETON_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // The pipe is read to its end before this. Closing it earlier would lose the rest of the
    // output and could kill a child still writing with SIGPIPE.
    const int status = pclose(p);
    // pclose gives a wait status, not an exit code, so it has to be decoded before it can be
    // compared with 0, 1 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(AppLevels, ListsEveryLevelWithItsArenaBotsTrapSetAndTraps) {
    testing_support::TempDir dir;
    const Result text = RunWith("", "levels --data-dir " + dir.path().string());
    ASSERT_EQ(text.code, 0) << text.out;
    // "Gamplay" is how the trap set's path is spelled in the expected output, so tidying it here
    // alone would fail the match.
    EXPECT_NE(text.out.find("gameplay 1  Meadow Warm-up  environment One, 2 bots, trap set "
                            "\"Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 1\": Bouncer 1"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("tutorial 0"), std::string::npos);
    const Result json = RunWith("", "levels --json --data-dir " + dir.path().string());
    ASSERT_EQ(json.code, 0) << json.out;
    // Counts one "list" tag per gameplay level. A change in the number of levels must also reach
    // the out-of-range cases below, which refuse 13 and quote the limit 12.
    EXPECT_EQ(Count(json.out, "\"list\": \"gameplay\""), 12u) << json.out;
    EXPECT_NE(json.out.find("\"trapSet\": \"Levels/LevelsTraps/TutorialLevelsTraps/LevelTrap 1\""),
              std::string::npos);
    EXPECT_NE(json.out.find("\"GroundPunchers\": 5"), std::string::npos) << json.out;
}

TEST(AppLevels, LevelOutOfRangeIsAUsageError) {
    testing_support::TempDir dir;
    // Below 1 the command line itself refuses it; past the last level the level list does.
    struct Case {
        const char* level;
        const char* message;
    };
    for (const Case& c : {Case{"0", "--level is out of range"}, Case{"-2", "--level is out of range"},
                          Case{"13", "--level must be a gameplay level from 1 to 12"}}) {
        SCOPED_TRACE(c.level);
        const Result r = RunWith("", std::string("--headless --seconds 1 --level ") + c.level +
                                         " --data-dir " + dir.path().string());
        // Status 2 marks a wrong command line; a bad asset file ends with status 1 instead.
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// The match's line names the level asked for and the arena it stands in, not the player's progress.
TEST(AppLevels, ChosenLevelIsTheOneReported) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + (dir.path() / "profile").string();
    // Written to the same data folder the next run reads. It puts the profile past the tutorial,
    // at the start of the gameplay levels, so a reported 4 can only come from --level.
    ASSERT_EQ(RunWith("", "prefs set TutorialLevel 1" + data).code, 0);
    const Result r =
        RunWith("", "--headless --autoplay --level 4 --matches 1 --json --seconds 600 --seed 2" + data);
    ASSERT_EQ(r.code, 0) << r.out;
    // Compared as raw text, so key order and the lack of spaces matter. On failure only the last
    // 3000 characters are shown: an output of 5000 is printed from position 2000.
    EXPECT_NE(r.out.find("{\"match\":1,\"tutorial\":false,\"level\":4,\"environment\":4,"), std::string::npos)
        << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
}

// A file that cannot be opened yields an empty string and no error, so the caller has to check
// that the text it wants is there.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every command that reads the level list (checking `--level` reads it too) stops on a bad level
// or arena file with the file's one message and status 1, as a plain run does.
TEST(AppLevels, ABadLevelOrArenaFileStopsEveryCommandWithItsMessage) {
    struct Spoil {
        const char* file;
        std::string from, to;
        std::string says;
    };
    // Only the first occurrence of from is replaced, which is why the first message names
    // gameplayLevels[0]. The second edit puts a new point ahead of the existing ones, so the bad
    // one has index 0 and the rest of the array still closes the JSON.
    const Spoil spoils[] = {
        {"levels/Levels.json", "\"numberOfBots\": 2", "\"numberOfBots\": 99",
         "Levels.json: field \"gameplayLevels[0].numberOfBots\": expected an integer from 0 to 7, found 99"},
        {"arenas/EnvironmentThree.json", "\"spawnPoints\": [", "\"spawnPoints\": [[40, 0, 2], ",
         "EnvironmentThree.json: field \"spawnPoints[0]\""},
    };
    // The screenshot command ends in "--out " because its path is only known inside the loop,
    // where it is appended.
    const char* commands[] = {"--headless --seconds 1", "--headless --seconds 1 --level 2", "levels",
                              "levels --json", "screenshot --scene MainScene --level 2 --out "};
    for (const Spoil& s : spoils) {
        // A fresh copy for each spoil keeps the first bad file from causing the second one's
        // failure.
        testing_support::TempDir dir;
        const auto assets = dir.path() / "assets";
        std::filesystem::copy(engine::platform::AssetsDir(), assets,
                              std::filesystem::copy_options::recursive);
        std::string text = ReadText(assets / s.file);
        // Must come before the replace, which throws when given npos as its position.
        ASSERT_NE(text.find(s.from), std::string::npos) << s.file;
        text.replace(text.find(s.from), s.from.size(), s.to);
        // The temporary stream is closed at the end of this statement, so the spoiled file is
        // complete on disk before the game starts.
        std::ofstream(assets / s.file) << text;
        for (const std::string command : commands) {
            SCOPED_TRACE(std::string(s.file) + ": " + command);
            // rfind with position 0 can only match at the start, so this is a "starts with" check.
            const std::string shot =
                command.rfind("screenshot", 0) == 0 ? (dir.path() / "shot.png").string() : "";
            const Result r = RunWith("WOBBLETON_ASSETS=" + assets.string() + " ",
                                     command + shot + " --data-dir " + (dir.path() / "profile").string());
            EXPECT_EQ(r.code, 1) << r.out;
            EXPECT_EQ(r.out.rfind("wobbleton: ", 0), 0u) << r.out;
            EXPECT_NE(r.out.find(s.says), std::string::npos) << r.out;
            // With the prefix check above, a single newline means nothing was printed before the
            // message and no second line followed it.
            EXPECT_EQ(Count(r.out, "\n"), 1u) << "one message: " << r.out;
        }
    }
}

// A game that finds no assets says so once, whichever command asked for them.
TEST(AppLevels, CommandsThatFindNoAssetsSaySoAndExitOne) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + (dir.path() / "profile").string();
    for (const char* command : {"levels", "--headless --seconds 1 --level 2"}) {
        SCOPED_TRACE(command);
        const Result given =
            RunWith("WOBBLETON_ASSETS=" + (dir.path() / "nothing").string() + " ", command + data);
        EXPECT_EQ(given.code, 1) << given.out;
        EXPECT_EQ(given.out.rfind("wobbleton: " + (dir.path() / "nothing").string(), 0), 0u) << given.out;
    }
    // A copy of the game with no assets beside it, and none given.
    const auto alone = dir.path() / "bin" / "wobbleton";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(WOBBLETON_BINARY, alone);
    // RunWith always starts the binary at its built path, so this copy needs its own popen. "env
    // -u" drops any WOBBLETON_ASSETS inherited from the caller, which would otherwise supply a
    // folder.
    const std::string cmd = "env -u WOBBLETON_ASSETS " + alone.string() + " levels" + data + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_EQ(out.rfind("wobbleton: cannot find the game's data assets", 0), 0u) << out;
}

// An assets folder given relative to where the game starts is the same folder for every file in
// it, the clips the fighters name included.
TEST(AppLevels, ARelativeAssetsFolderIsFoundForEveryFile) {
    testing_support::TempDir dir;
    std::filesystem::copy(engine::platform::AssetsDir(), dir.path() / "assets",
                          std::filesystem::copy_options::recursive);
    // The cd happens in the shell popen starts, so "assets" resolves inside the temporary folder
    // while the test process keeps its own working directory.
    const Result r = RunWith("cd " + dir.path().string() + " && WOBBLETON_ASSETS=assets ",
                             "--headless --autoplay --matches 1 --seconds 30 --json --seed 1 --data-dir " +
                                 (dir.path() / "profile").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("cannot be read"), std::string::npos) << r.out;
}

TEST(AppLevels, BadArenaAssetStopsAtStartNamingFileAndField) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(engine::platform::AssetsDir(), assets, std::filesystem::copy_options::recursive);
    const auto file = assets / "arenas" / "EnvironmentThree.json";
    std::ifstream in(file);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function, not a string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // 16 is the length of the text searched for, from the opening quote through the "[". The two
    // must change together.
    text.replace(text.find("\"spawnPoints\": ["), 16, "\"spawnPoints\": [[40, 0, 2], ");
    std::ofstream(file) << text;
    const Result r = RunWith("WOBBLETON_ASSETS=" + assets.string() + " ",
                             "--headless --seconds 1 --data-dir " + (dir.path() / "profile").string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("EnvironmentThree.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("spawnPoints[0]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("40"), std::string::npos) << r.out;
}

}  // namespace

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Changes the first occurrence only. A missing from is recorded as a failure and the text comes
// back unchanged; EXPECT is used because ASSERT can't return from a function that yields a value.
std::string Swapped(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// An arena is a file: a sixth one (the first with a red top) and a level played on it are two data
// edits, and a seeded match is played there.
TEST(AppLevels, AnArenaFileAndALevelThatUsesItArePlayedWithoutAnyOtherChange) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(engine::platform::AssetsDir(), assets, std::filesystem::copy_options::recursive);
    std::string six = ReadAll(assets / "arenas" / "EnvironmentOne.json");
    six = Swapped(six, "\"environment\": \"One\"", "\"environment\": \"Six\"");
    six = Swapped(six, "\"number\": 1,", "\"number\": 6,");
    // The pattern includes the line breaks and indentation of EnvironmentOne.json, so reformatting
    // that file breaks this edit.
    six = Swapped(six, "\"top\": [\n   0.42,\n   0.8,\n   0.3\n  ]", "\"top\": [0.8, 0.2, 0.2]");
    std::ofstream(assets / "arenas" / "EnvironmentSix.json") << six;
    // The anchor is the end of the gameplay array. The new level goes in before it, led by a
    // comma, and the anchor is then written back, so the level becomes the last one, number 13.
    const std::string levels =
        Swapped(ReadAll(assets / "levels" / "Levels.json"), "\n ],\n \"tutorialLevels\"",
                R"(, {"name": "Red Meadow", "environmentNumber": "Six", "numberOfBots": 3,
              "trapSet": "Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 13",
              "traps": [{"kind": "Bouncer", "at": [0, 0, -5]}]})"
                "\n ],\n \"tutorialLevels\"");
    std::ofstream(assets / "levels" / "Levels.json") << levels;
    const std::string env = "WOBBLETON_ASSETS=" + assets.string() + " ";
    const std::string data = " --data-dir " + (dir.path() / "profile").string();

    const Result list = RunWith(env, "levels" + data);
    ASSERT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("gameplay 13  Red Meadow  environment Six, 3 bots"), std::string::npos)
        << list.out;
    // Level 13 is refused with the shipped twelve levels, so its acceptance here shows that the
    // limit follows the level file.
    const Result match = RunWith(env, "--headless --autoplay --matches 1 --json --seed 3 --level 13" + data);
    ASSERT_EQ(match.code, 0) << match.out;
    // No TutorialLevel was stored in this new profile, so "tutorial":false also shows that --level
    // goes straight to a gameplay match.
    EXPECT_NE(match.out.find(R"({"match":1,"tutorial":false,"level":13,"environment":6,"seed":3,)"),
              std::string::npos)
        << match.out;
}

}  // namespace
