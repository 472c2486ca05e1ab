// A new player's first minutes, played through the game program with an input script as a
// player plays them: the tutorial's walk into the sea and back, a held direction that runs
// straight, the game held under the interstitial after a match, and punches that are counted.
// Each case is a bounded, seeded headless run; its transcript (with the player's place every
// quarter second, WOBBLETON_TRACE_PLAYER=1) is what the case reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testing_support::GameResult;
using testing_support::RunCommand;
using testing_support::TempDir;
using testing_support::WriteInputScript;

// One transcript line: "[   12.68] text      CountDownText: Fight!".
struct Line {
    double time = 0;
    std::string channel, what;
    std::string text() const { return channel + " " + what; }
};

std::vector<Line> Lines(const std::string& transcript) {
    static const std::regex line(R"(^\[ *([0-9.]+)\] (\S+) +(.*)$)");
    std::vector<Line> lines;
    std::istringstream in(transcript);
    for (std::string s; std::getline(in, s);) {
        std::smatch m;
        if (std::regex_match(s, m, line)) lines.push_back({std::stod(m[1]), m[2], m[3]});
    }
    return lines;
}

// The index of the first line from `from` on that says `text` (or starts so, `prefix`), if any.
std::optional<size_t> Find(const std::vector<Line>& lines, const std::string& text, size_t from = 0,
                           bool prefix = false) {
    for (size_t i = from; i < lines.size(); ++i)
        if (prefix ? lines[i].text().rfind(text, 0) == 0 : lines[i].text() == text) return i;
    return std::nullopt;
}

size_t Count(const std::vector<Line>& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text() == text; });
}

// The player's fighter at a time (seen from above: x and z).
struct Place {
    double time = 0;
    double x = 0, y = 0, z = 0;
};

std::vector<Place> Path(const std::vector<Line>& lines, double from, double to) {
    std::vector<Place> path;
    for (const Line& l : lines) {
        Place p{l.time};
        if (l.channel == "player" && l.time >= from - 1e-6 && l.time <= to + 1e-6 &&
            std::sscanf(l.what.c_str(), "at %lf %lf %lf", &p.x, &p.y, &p.z) == 3)
            path.push_back(p);
    }
    return path;
}

double Distance(const Place& a, const Place& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How far `p` lies beside the line through `a` and `b`.
double OffTheLine(const Place& p, const Place& a, const Place& b) {
    const double dx = b.x - a.x, dz = b.z - a.z;
    return std::abs(dx * (p.z - a.z) - dz * (p.x - a.x)) / std::hypot(dx, dz);
}

std::string Dump(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines)
        if (l.channel != "sound") s += "[" + std::to_string(l.time) + "] " + l.text() + "\n";
    return s;
}

struct Played {
    GameResult result;
    std::vector<Line> lines;
    std::filesystem::path profile;
};

struct Case {
    std::string name;
    bool gameplay;  // a gameplay match of level 1 (the tutorial done) rather than a fresh profile
    double seconds;
    std::string script;
    std::function<void(const Played&)> check;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Consent accepted with Enter, Play pressed with Enter.
const std::string kStart = "0.5 key Return\n2.0 key Return\n";
// In level 1's match with seed 3 "Fight!" comes at 12.68 s; the arena's shore is some 20 m
// from the start.
constexpr double kFight = 12.68;

void FightComesBefore(const std::vector<Line>& lines, double time) {
    const auto fight = Find(lines, "text CountDownText: Fight!");
    ASSERT_TRUE(fight.has_value()) << Dump(lines);
    ASSERT_LT(lines[*fight].time, time) << "the script moves before the fight\n" << Dump(lines);
}

// A fighter walked off the tutorial's island on purpose is put back on the start, in the
// lesson it was on, which it then completes.
void WalkIntoTheSeaAndBack(const Played& run) {
    const auto& lines = run.lines;
    ASSERT_EQ(Count(lines, "analytics design Tutorial:Start"), 1u) << Dump(lines);
    const auto away = Find(lines, "input keydown s");
    ASSERT_TRUE(away.has_value()) << Dump(lines);
    const auto out = Find(lines, "analytics design Gameplay:player:playerEliminated", *away);
    ASSERT_TRUE(out.has_value()) << "the walk back did not reach the sea\n" << Dump(lines);
    const auto back = Find(lines, "input keydown w", *out);
    ASSERT_TRUE(back.has_value()) << Dump(lines);
    // Standing on the start again (0, -6.5) before the walk to the marker.
    const auto before = Path(lines, lines[*back].time - 0.6, lines[*back].time);
    ASSERT_FALSE(before.empty()) << Dump(lines);
    for (const Place& p : before) {
        EXPECT_NEAR(p.x, 0, 0.3) << p.time << "\n" << Dump(lines);
        EXPECT_NEAR(p.z, -6.5, 0.3) << p.time << "\n" << Dump(lines);
        EXPECT_GT(p.y, 0.5) << "not standing at " << p.time;
    }
    // The same lesson, not a new tutorial: its first step was started once and now completes.
    EXPECT_EQ(Count(lines, "analytics design Tutorial:Step1:Start"), 1u) << Dump(lines);
    EXPECT_TRUE(Find(lines, "analytics design Tutorial:Step1:Complete", *back).has_value())
        << "the tutorial did not go on after the fighter was put back\n"
        << Dump(lines);
}

// While a direction is held the fighter runs in a straight line, however the camera follows.
void StraightWhileHeld(const Played& run, double down, double up) {
    const auto& lines = run.lines;
    FightComesBefore(lines, down);
    // From a quarter second after the press (it has got going) to the release.
    const auto path = Path(lines, down + 0.25, up);
    ASSERT_GE(path.size(), 6u) << Dump(lines);
    const Place& first = path.front();
    const Place& last = path.back();
    EXPECT_GT(Distance(first, last), 3.5 * (last.time - first.time)) << "it did not run\n" << Dump(lines);
    for (const Place& p : path) EXPECT_LT(OffTheLine(p, first, last), 0.3) << p.time << "\n" << Dump(lines);
}

// Next on the leaderboard shows the interstitial; under it the game's clock holds and the next
// match neither loads nor counts down, until the scripted Esc closes the ad.
void HeldUnderTheAd(const Played& run) {
    const auto& lines = run.lines;
    const auto next = Find(lines, "analytics design LevelComplete:NextTap");
    ASSERT_TRUE(next.has_value()) << "Next was not pressed\n" << Dump(lines);
    const auto shown = Find(lines, "ads interstitial on screen (", *next, true);  // and the network
    ASSERT_TRUE(shown.has_value()) << Dump(lines);
    const auto closed = Find(lines, "ads interstitial closed", *shown);
    ASSERT_TRUE(closed.has_value()) << Dump(lines);
    ASSERT_TRUE(*closed > 0 && lines[*closed - 1].text() == "input key Escape")
        << "the ad closed without the player\n"
        << Dump(lines);
    // The close button's count-down ran (on the clock that goes on under the ad) ...
    EXPECT_TRUE(Find(lines, "text Countdown: Close", *shown).value_or(lines.size()) < *closed) << Dump(lines);
    // ... and nothing of the game did: its clock stood still and the next match did not start.
    std::string underTheAd;
    for (size_t i = *shown; i <= *closed; ++i)
        if (lines[i].time != lines[*shown].time || lines[i].what.find("CountDownText") != std::string::npos ||
            lines[i].what.find("gameplay:started") != std::string::npos)
            underTheAd += "[" + std::to_string(lines[i].time) + "] " + lines[i].text() + "\n";
    EXPECT_EQ(underTheAd, "") << "the game went on under the ad";
    // Once it closed, the next match starts and counts down in full, a second a number.
    const auto started = Find(lines, "analytics design gameplay:started", *closed);
    ASSERT_TRUE(started.has_value()) << Dump(lines);
    const auto ten = Find(lines, "text CountDownText: 10", *started);
    const auto fight = Find(lines, "text CountDownText: Fight!", *started);
    ASSERT_TRUE(ten && fight) << Dump(lines);
    EXPECT_NEAR(lines[*fight].time - lines[*ten].time, 10, 0.05) << Dump(lines);
}

// Every press of the punch key that starts a punch is one "Gameplay:player:playerAttacked",
// in the transcript and kept in the profile's events.
void PunchesCounted(const Played& run, size_t presses, bool oneEach) {
    const auto& lines = run.lines;
    FightComesBefore(lines, 13.5);
    EXPECT_EQ(Count(lines, "input key j"), presses) << Dump(lines);
    const size_t attacks = Count(lines, "analytics design Gameplay:player:playerAttacked");
    if (oneEach) {
        EXPECT_EQ(attacks, presses) << Dump(lines);
        // Each in the frame after its press.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text() == "input key j") {
                const auto attack = Find(lines, "analytics design Gameplay:player:playerAttacked", i);
                ASSERT_TRUE(attack.has_value()) << Dump(lines);
                EXPECT_NEAR(lines[*attack].time, lines[i].time, 0.021) << Dump(lines);
            }
    } else {
        // Presses faster than a punch: one already playing is not started again, nor counted.
        EXPECT_GE(attacks, 1u) << Dump(lines);
        EXPECT_LT(attacks, presses) << Dump(lines);
    }
    const auto events = RunCommand(Wobbleton() + " events --data-dir " + run.profile.string(), run.profile);
    ASSERT_EQ(events.code, 0) << events.err;
    size_t stored = 0;
    for (size_t at = 0;
         (at = events.out.find("design Gameplay:player:playerAttacked\n", at)) != std::string::npos; ++at)
        ++stored;
    EXPECT_EQ(stored, attacks) << events.out;
}

std::string Punches(double from, double every, int count) {
    std::ostringstream s;
    for (int i = 0; i < count; ++i) s << from + i * every << " key j\n";
    return s.str();
}

const std::vector<Case> kCases = {
    {"TutorialWalkIntoTheSeaAndBack", false, 14,
     kStart + "4.0 keydown s\n6.5 keyup s\n9.0 keydown w\n12.0 keyup w\n", WalkIntoTheSeaAndBack},
    {"HeldRightRunsStraight", true, 16.6, kStart + "13.5 keydown d\n16.5 keyup d\n",
     [](const Played& r) { StraightWhileHeld(r, 13.5, 16.5); }},
    {"HeldDiagonalRunsStraight", true, 15.6,
     kStart + "13.5 keydown w\n13.5 keydown d\n15.5 keyup w\n15.5 keyup d\n",
     [](const Played& r) { StraightWhileHeld(r, 13.5, 15.5); }},
    // Into the sea to end the match, Next on the leaderboard, the ad closed ten seconds later.
    {"NothingMovesUnderTheAd", true, 37,
     kStart + "13.5 keydown d\n17.5 keyup d\n24 key Return\n34 key Escape\n", HeldUnderTheAd},
    {"PunchesAreLogged", true, 17.5, kStart + Punches(13.5, 0.75, 4),
     [](const Played& r) { PunchesCounted(r, 4, true); }},
    {"APunchPlayingIsNotLoggedAgain", true, 14.5, kStart + Punches(13.5, 0.1, 6),
     [](const Played& r) { PunchesCounted(r, 6, false); }},
};

class FirstMinutes : public testing::TestWithParam<Case> {
protected:
    Played Play(const Case& c) {
        Played run;
        run.profile = dir_.path() / ("profile" + std::to_string(runs_++));
        if (c.gameplay) {
            const auto set = RunCommand(
                Wobbleton() + " prefs set TutorialLevel 1 --data-dir " + run.profile.string(), dir_.path());
            EXPECT_EQ(set.code, 0) << set.err;
        }
        const auto script = WriteInputScript(dir_.path(), c.script);
        std::ostringstream seconds;
        seconds << c.seconds;
        run.result = RunCommand(std::string("WOBBLETON_TRACE_PLAYER=1 ") + Wobbleton() +
                                    " --headless --seed 3 --seconds " + seconds.str() +
                                    (c.gameplay ? " --level 1" : "") + " --input-script " + script.string() +
                                    " --data-dir " + run.profile.string(),
                                dir_.path());
        run.lines = Lines(run.result.out);
        return run;
    }

    TempDir dir_;
    int runs_ = 0;
};

TEST_P(FirstMinutes, PlaysAsTheScriptPlaysIt) {
    const Case& c = GetParam();
    const Played run = Play(c);
    ASSERT_EQ(run.result.code, 0) << run.result.err;
    c.check(run);
}

INSTANTIATE_TEST_SUITE_P(AppFirstMinutes, FirstMinutes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The player's place is only added to the transcript: without it the run is the same, line for line.
TEST(AppFirstMinutes, TracingThePlayerChangesNothingElse) {
    const Case& c = kCases[1];
    TempDir dir;
    std::string transcripts[2];
    for (int trace = 0; trace < 2; ++trace) {
        const auto profile = dir.path() / ("profile" + std::to_string(trace));
        ASSERT_EQ(
            RunCommand(Wobbleton() + " prefs set TutorialLevel 1 --data-dir " + profile.string(), dir.path())
                .code,
            0);
        const auto script = WriteInputScript(dir.path(), c.script);
        const auto r = RunCommand(std::string(trace ? "WOBBLETON_TRACE_PLAYER=1 " : "") + Wobbleton() +
                                      " --headless --seed 3 --seconds 16.6 --level 1 --input-script " +
                                      script.string() + " --data-dir " + profile.string(),
                                  dir.path());
        ASSERT_EQ(r.code, 0) << r.err;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            if (line.find("] player    at ") == std::string::npos) transcripts[trace] += line + "\n";
        }
        if (trace) {
            EXPECT_NE(r.out.find("] player    at "), std::string::npos) << r.out;
        }
    }
    EXPECT_EQ(transcripts[0], transcripts[1]);
}

}  // namespace
