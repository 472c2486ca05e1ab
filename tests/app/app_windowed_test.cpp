// The game in a window on a private X server, as a player runs it: stopped with Ctrl+C or
// SIGTERM, playing itself, driven by an input script and by real X key presses, fullscreen
// toggled with F11 where no window manager honours it.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testing_support::GameProcess;
using testing_support::PrivateDisplay;
using testing_support::RunCommand;
using testing_support::TempDir;
using testing_support::WriteInputScript;

// The sizes the game laid out and drew at, from its "window" transcript lines.
std::vector<std::string> LayoutSizes(const std::string& transcript) {
    std::vector<std::string> sizes;
    const std::regex line("\\] window +([^\n]*)");
    for (std::sregex_iterator it(transcript.begin(), transcript.end(), line), end; it != end; ++it)
        sizes.push_back((*it)[1]);
    return sizes;
}

bool Walked(const std::string& transcript) {
    return transcript.find("design Tutorial:Step1:Complete") != std::string::npos ||
           transcript.find("design Gameplay:player:playerEliminated") != std::string::npos;
}

TEST(AppWindowed, CtrlCAndSigtermEndAWindowedGameWithCode130AndTheProfileIntact) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        PrivateDisplay display;
        if (!display.ok()) GTEST_SKIP() << display.why();
        TempDir dir;
        const auto profile = dir.path() / "profile";
        GameProcess game(display.Env() + Wobbleton() + " --autoplay --json --data-dir " + profile.string(),
                         dir.path());
        // Autoplay has accepted the consent pop-up and pressed Play: the profile holds both.
        ASSERT_TRUE(game.WaitForText("design Tutorial:Start")) << game.err();
        game.Signal(signal);
        const auto code = game.WaitForExit();
        ASSERT_TRUE(code.has_value()) << "still running after the signal\n" << game.err();
        EXPECT_EQ(*code, 130) << game.err();
        const auto prefs = RunCommand(Wobbleton() + " prefs --data-dir " + profile.string(), dir.path());
        EXPECT_EQ(prefs.code, 0) << prefs.err;
        EXPECT_NE(prefs.out.find("GDPR=1\n"), std::string::npos) << prefs.out;
        const auto events = RunCommand(Wobbleton() + " events --data-dir " + profile.string(), dir.path());
        EXPECT_EQ(events.code, 0) << events.err;
        EXPECT_NE(events.out.find("Tutorial:Start"), std::string::npos) << events.out;
    }
}

TEST(AppWindowed, AutoplayMatchesAndJsonWorkInAWindowAsHeadless) {
    PrivateDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.why();
    TempDir dir;
    const auto profile = dir.path() / "profile";
    // A gameplay match: the zone ends it whatever the autopilot does with the frame times of a
    // busy machine.
    ASSERT_EQ(
        RunCommand(Wobbleton() + " prefs set TutorialLevel 1 --data-dir " + profile.string(), dir.path())
            .code,
        0);
    const auto r = RunCommand(
        display.Env() + Wobbleton() +
            " --autoplay --matches 1 --json --level 1 --seed 5 --seconds 240 --data-dir " + profile.string(),
        dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // The run ended with its match, before its 240 s. Standard output holds the match line and
    // nothing else; the transcript is on standard error.
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> matches;
    for (std::string line; std::getline(lines, line);) matches.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(matches.size(), 1u) << r.out << r.err;
    EXPECT_EQ(matches[0]["match"], 1);
    EXPECT_EQ(matches[0]["tutorial"], false);
    EXPECT_EQ(matches[0]["level"], 1);
    EXPECT_NE(r.err.find("autoplay  press AcceptButton"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("text      CountDownText: Fight!"), std::string::npos) << r.err;
}

TEST(AppWindowed, AScriptPlaysInAWindowAndF11WithoutAWindowManagerKeepsTheLayoutInTheWindow) {
    // A screen larger than the window, and no window manager to make the window fullscreen.
    PrivateDisplay display(1920, 1080);
    if (!display.ok()) GTEST_SKIP() << display.why();
    TempDir dir;
    const auto script = WriteInputScript(dir.path(),
                                         "0.5 key F11\n"
                                         "1.0 click 640 472   # Accept\n"
                                         "1.5 key F11\n"
                                         "2.0 key F11\n"
                                         "2.5 key Return      # Play\n"
                                         "4.0 keydown w\n"
                                         "8.0 keyup w\n");
    const auto r = RunCommand(display.Env() + Wobbleton() + " --json --seconds 9 --seed 3 --input-script " +
                                  script.string() + " --data-dir " + (dir.path() / "profile").string(),
                              dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    const auto sizes = LayoutSizes(r.err);
    ASSERT_FALSE(sizes.empty()) << r.err;
    for (const auto& size : sizes) EXPECT_EQ(size, "1280x720 points, 1280x720 pixels") << r.err;
    EXPECT_NE(r.err.find("input     key F11"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("design GDPRpopup:accepted"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("design Tutorial:Start"), std::string::npos) << r.err;
    const auto walk = r.err.find("input     keydown w");
    ASSERT_NE(walk, std::string::npos) << r.err;
    EXPECT_TRUE(Walked(r.err.substr(walk))) << "the player did not move:\n" << r.err;
}

TEST(AppWindowed, RealKeyPressesReachTheGameAndF11KeepsTheLayoutInTheWindow) {
    if (!testing_support::HaveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";
    PrivateDisplay display(1920, 1080);
    if (!display.ok()) GTEST_SKIP() << display.why();
    TempDir dir;
    GameProcess game(display.Env() + Wobbleton() + " --json --data-dir " + (dir.path() / "profile").string(),
                     dir.path());
    ASSERT_TRUE(game.WaitForText("design GDPRpopup:show")) << game.err();
    // X delivers the keys in order: F11 is handled in the frame of the Return or before it.
    ASSERT_TRUE(display.Xdotool("key F11"));
    ASSERT_TRUE(display.Xdotool("key Return"));
    ASSERT_TRUE(game.WaitForText("design GDPRpopup:accepted")) << game.err();
    ASSERT_TRUE(game.WaitForText("text      NameLabel")) << game.err();  // the menu is up
    ASSERT_TRUE(display.Xdotool("key Return"));
    ASSERT_TRUE(game.WaitForText("design mainmenu:play:pressed")) << game.err();
    game.Signal(SIGTERM);
    const auto code = game.WaitForExit();
    ASSERT_TRUE(code.has_value()) << game.err();
    EXPECT_EQ(*code, 130) << game.err();
    const auto sizes = LayoutSizes(game.err());
    ASSERT_FALSE(sizes.empty()) << game.err();
    for (const auto& size : sizes) EXPECT_EQ(size, "1280x720 points, 1280x720 pixels") << game.err();
}

}  // namespace
