// --input-script: timed key, mouse and touch events played into the game as a player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testing_support::RunCommand;
using testing_support::TempDir;
using testing_support::WriteInputScript;

TEST(AppInputScript, ABadScriptIsOneMessageNamingFileAndLineAndNothingRuns) {
    struct Case {
        std::string script;  // "" no file at all; "/" a directory
        std::string says;    // after "wobbleton: FILE"
    };
    const std::vector<Case> cases = {
        {"0.5 key Return\n1 jump\n", ":2: unknown event \"jump\""},
        {"2 keydown w\n1 keyup w\n",
         ":2: time 1 is before the previous event's: times must not go backwards"},
        {"# first\n\n1 key Enter\n", ":3: unknown key name \"Enter\""},
        {"1 click 640 half\n", ":1: y must be a whole number of window points"},
        {"1,5 key w\n", ":1: the time must be a number of seconds, 0 or more, got \"1,5\""},
        {"1 touchdown 1 0.5 2\n", ":1: y must be a number from 0 to 1"},
        {"", ": no such file"},
        {"/", ": is a directory, not an input script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        auto script = dir.path() / "missing.txt";
        if (c.script == "/") {
            script = dir.path() / "folder";
            std::filesystem::create_directory(script);
        } else if (!c.script.empty()) {
            script = WriteInputScript(dir.path(), c.script);
        }
        const auto profile = dir.path() / "profile";
        const auto r = RunCommand(Wobbleton() + " --headless --seconds 5 --input-script " + script.string() +
                                      " --data-dir " + profile.string(),
                                  dir.path());
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.err.rfind("wobbleton: " + script.string() + c.says, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(profile)) << "the game ran";
    }
    TempDir dir;
    const auto r = RunCommand(Wobbleton() + " --headless --input-script \"\"", dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("wobbleton: --input-script must name a file"), std::string::npos) << r.err;
}

// What a new player does, through each device: accept the consent pop-up, press Play (the
// tutorial starts), then walk for four seconds.
struct Walk {
    std::string device;
    std::string script;
};
const std::vector<Walk> kWalks = {
    {"keyboard", "0.5 key Return\n2.0 key Return\n4.0 keydown w\n8.0 keyup w\n"},
    // The Accept button's middle in a 1280x720 window; a finger on the joystick, pushed up.
    {"mouse and finger",
     "0.5 click 640 472\n2.0 key Return\n4.0 touchdown 3 0.155 0.72\n4.1 touchmove 3 0.155 0.64\n"
     "4.2 touchmove 3 0.155 0.55\n8.0 touchup 3\n"},
};

// The player walked: to the first marker, or (on an arena's edge) off the island.
bool Walked(const std::string& transcript) {
    return transcript.find("design Tutorial:Step1:Complete") != std::string::npos ||
           transcript.find("design Gameplay:player:playerEliminated") != std::string::npos;
}

TEST(AppInputScript, KeysMouseAndFingersFromAScriptPlayTheGameAndASeededRunRepeatsByteForByte) {
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE(walk.device);
        TempDir dir;
        const auto script = WriteInputScript(dir.path(), walk.script);
        std::vector<std::string> transcripts;
        for (int run = 0; run < 2; ++run) {
            const auto profile = dir.path() / ("profile" + std::to_string(run));
            const auto r = RunCommand(Wobbleton() + " --headless --seconds 10 --seed 3 --input-script " +
                                          script.string() + " --data-dir " + profile.string(),
                                      dir.path());
            ASSERT_EQ(r.code, 0) << r.err;
            transcripts.push_back(r.out);
        }
        const std::string& out = transcripts[0];
        EXPECT_EQ(transcripts[0], transcripts[1]) << "the same seed and script gave another run";
        // Every scripted line is in the transcript at its time, and the game answered it.
        EXPECT_NE(out.find("[    0.50] input     "), std::string::npos) << out;
        EXPECT_NE(out.find("design GDPRpopup:accepted"), std::string::npos) << out;
        EXPECT_NE(out.find("design Tutorial:Start"), std::string::npos) << out;
        EXPECT_TRUE(Walked(out.substr(out.find("[    4.00] input")))) << "the player did not move:\n" << out;
    }
    // Without the walk the player stands at the start all along.
    TempDir dir;
    const auto still = WriteInputScript(dir.path(), "0.5 key Return\n2.0 key Return\n");
    const auto r = RunCommand(Wobbleton() + " --headless --seconds 10 --seed 3 --input-script " +
                                  still.string() + " --data-dir " + (dir.path() / "p").string(),
                              dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("design Tutorial:Start"), std::string::npos) << r.out;
    EXPECT_FALSE(Walked(r.out)) << r.out;
}

}  // namespace
