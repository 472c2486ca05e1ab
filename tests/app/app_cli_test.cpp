// The wobbleton program as a player runs it: exit codes, messages and the headless transcript.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct Result {
    int code;
    std::string out;  // stdout and stderr together
};

Result RunGame(const std::string& args) {
    const std::string cmd = std::string(WOBBLETON_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(AppCli, BadArgumentsPrintUsageAndExitTwo) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    for (const std::string& args : std::vector<std::string>{"--bogus", "--seconds abc", "--seconds -3",
                                                            "prefs set TutorialLevel one" + data,
                                                            "prefs set OnlyKey" + data, "frobnicate"}) {
        SCOPED_TRACE(args);
        const Result r = RunGame(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
    }
}

TEST(AppCli, PrefsSetThenPrint) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    EXPECT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    EXPECT_EQ(RunGame("prefs set TotalCoins -5" + data).code, 0);
    const Result r = RunGame("prefs" + data);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "TotalCoins=-5\nTutorialLevel=1\n");
}

TEST(AppCli, UnusableDataDirectoryIsOneClearMessage) {
    testing_support::TempDir dir;
    const auto blocker = dir.path() / "not-a-dir";
    std::ofstream(blocker) << "file";
    const Result r = RunGame("prefs --data-dir " + (blocker / "profile").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find((blocker / "profile").string()), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(blocker / "profile"));
}

TEST(AppCli, CorruptPreferenceStoreIsKeptAndReported) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "prefs.db") << std::string(4096, 'x');
    const Result r = RunGame("prefs --data-dir " + dir.path().string());
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("corrupt"), std::string::npos) << r.out;
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        kept |= e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST(AppCli, BadDataAssetStopsTheGameNamingFileAndField) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(std::filesystem::path(WOBBLETON_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    std::ofstream(assets / "states" / "StateTable.json")
        << R"({"States": [{"state": "Sleeping", "nemesisStates": []}]})";
    const std::string cmd = "WOBBLETON_ASSETS=" + assets.string() + " ";
    FILE* p = popen((cmd + WOBBLETON_BINARY + " --headless --seconds 1 --data-dir " +
                     (dir.path() / "profile").string() + " 2>&1")
                        .c_str(),
                    "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find("StateTable.json"), std::string::npos) << out;
    EXPECT_NE(out.find("Sleeping"), std::string::npos) << out;
}

TEST(AppCli, HeadlessRunShowsTutorialThenGameplayCountDown) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    Result tutorial = RunGame("--headless --seconds 13 --seed 3" + data);
    EXPECT_EQ(tutorial.code, 0);
    EXPECT_NE(tutorial.out.find("design Tutorial:Start"), std::string::npos) << tutorial.out;
    EXPECT_EQ(tutorial.out.find("CountDownText"), std::string::npos) << tutorial.out;

    ASSERT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    Result match = RunGame("--headless --seconds 13 --seed 3" + data);
    EXPECT_EQ(match.code, 0);
    for (const char* line : {"design splash", "design gameplay:started", "CountDownText: 10",
                             "CountDownText: 1\n", "CountDownText: Fight!", "sound     countDown",
                             "sound     fight", "progression Wobbleton:Episode0:Mission0"})
        EXPECT_NE(match.out.find(line), std::string::npos) << line << "\n" << match.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "events.db"));
}

}  // namespace
