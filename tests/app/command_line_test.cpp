// The command line as the program parses it: which texts each option takes, the largest game
// times, and what --help calls each value.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// What one parse gave back, with the texts the parser wrote to its two streams, so a test can
// check messages and exit codes without starting the program.
struct Parsed {
    ParsedCommandLine result;
    std::string out, err;
};

Parsed Parse(std::vector<std::string> args) {
    // A real argv starts with the program's name. Adding it here lets each test list only the
    // arguments that follow it.
    args.insert(args.begin(), "wobbleton");
    std::vector<const char*> argv;
    // The pointers lead into the strings of args, so the name has to be inserted before this loop,
    // and args must stay unchanged until the parser returns.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed p{ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), "", ""};
    p.out = out.str();
    p.err = err.str();
    return p;
}

// One integer option: the arguments around VALUE and where the parsed number lands.
struct IntegerOption {
    std::string name;
    // The value goes between these two lists. For a positional value such as the one of prefs set,
    // the words before it are the command and the key.
    std::vector<std::string> before, after;
    // Some readers dereference an optional field, so call this only on a line that parsed with the
    // option given.
    std::function<long long(const CommandLine&)> read;
};

// A screenshot command with its scene and output file in place, so the option added after it is
// the only thing a case varies.
const std::vector<std::string> kShot = {"screenshot", "--scene", "MainScene", "--out", "x.png"};

std::vector<IntegerOption> IntegerOptions() {
    // Takes the list by value, so the shared base arguments stay as they are for the next option.
    auto with = [](std::vector<std::string> a, const std::string& option) {
        a.push_back(option);
        return a;
    };
    return {
        {"--seed", {"--seed"}, {}, [](const CommandLine& l) { return static_cast<long long>(*l.seed); }},
        {"--level", {"--level"}, {}, [](const CommandLine& l) { return *l.level; }},
        {"--matches", {"--matches"}, {}, [](const CommandLine& l) { return *l.matches; }},
        {"--frames", with(kShot, "--frames"), {}, [](const CommandLine& l) { return l.shotFrames; }},
        {"--width", with(kShot, "--width"), {}, [](const CommandLine& l) { return l.shotWidth; }},
        {"--height", with(kShot, "--height"), {}, [](const CommandLine& l) { return l.shotHeight; }},
        {"prefs set VALUE",
         {"prefs", "set", "TotalCoins"},
         {},
         [](const CommandLine& l) { return l.prefValue; }},
    };
}

Parsed ParseOption(const IntegerOption& option, const std::string& value) {
    std::vector<std::string> args = option.before;
    args.push_back(value);
    args.insert(args.end(), option.after.begin(), option.after.end());
    return Parse(args);
}

// Crosses each of the seven options with three accepted and eight refused texts, 77 parses in all,
// so an option read by other rules than the rest shows up under its name.
TEST(CommandLine, EveryIntegerOptionTakesTheSameTexts) {
    // Decimal digits with one optional plus sign; no other base, no fraction, no second sign.
    const std::vector<std::pair<std::string, long long>> accepted = {
        {"100", 100}, {"+100", 100}, {"0100", 100}};
    // 0x64, 1e2 and 100.0 would all be 100 in another notation, so it is the spelling that is
    // refused, not the size. In the accepted list 0100 is 100, not octal 64: leading zeros do not
    // change the base.
    const std::vector<std::string> refused = {"0x64", "1e2", "100.0", "++100", "+-100", "+", " 100", "100 "};
    for (const auto& option : IntegerOptions()) {
        SCOPED_TRACE(option.name);
        for (const auto& [text, value] : accepted) {
            SCOPED_TRACE(text);
            const Parsed p = ParseOption(option, text);
            // An assertion that stops the test, because the next line dereferences the parsed
            // line.
            ASSERT_TRUE(p.result.line) << p.err;
            EXPECT_EQ(option.read(*p.result.line), value);
        }
        for (const auto& text : refused) {
            SCOPED_TRACE(text);
            const Parsed p = ParseOption(option, text);
            EXPECT_FALSE(p.result.line);
            EXPECT_EQ(p.result.exitCode, 2);
            // The same message shape for all of them: the option, what it takes, the text given.
            EXPECT_TRUE(std::regex_search(p.err, std::regex("^wobbleton: \\S.* must be .*, got \"")))
                << p.err;
        }
    }
}

// A day is 24 * 60 * 60 = 86400 seconds, and the limit itself is allowed. The same limit holds for
// the length of a run and for the times of a screenshot.
TEST(CommandLine, GameTimesEndWithinADay) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Puts the times last, because the trace in the loop shows only the last argument of a case.
    auto shotAt = [](const std::string& at) {
        auto a = kShot;
        a.insert(a.end(), {"--at", at});
        return a;
    };
    // In "1,86400.01" only the second time is too large, so the limit has to be checked beyond the
    // first item of the list.
    const std::vector<Case> cases = {
        {{"--seconds", "86400"}, true}, {{"--seconds", "+0.5"}, true}, {{"--seconds", "86400.5"}, false},
        {{"--seconds", "1e23"}, false}, {shotAt("0,86400"), true},     {shotAt("1,86400.01"), false},
        {shotAt("1e23"), false},        {shotAt("+1,+2"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 1]);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.result.line.has_value(), c.ok) << p.err;
        if (c.ok) continue;
        EXPECT_EQ(p.result.exitCode, 2);
        // The largest value allowed is in the message.
        EXPECT_NE(p.err.substr(0, p.err.find('\n')).find(" 86400"), std::string::npos) << p.err;
        EXPECT_NE(p.err.find("Usage"), std::string::npos) << p.err;
    }
    // Ties the 86400 written in the cases to the program's constant, so changing one without the
    // other fails here.
    EXPECT_EQ(Parse(shotAt("0,86400")).result.line->shotTimes.back(), kLongestRunSeconds);
}

TEST(CommandLine, HelpNamesEveryNumbersKindTheSameWay) {
    const Parsed p = Parse({"--help-all"});
    // Help yields no line to run, just as an error does. Only the exit code, 0 against 2, tells
    // them apart.
    ASSERT_FALSE(p.result.line);
    EXPECT_EQ(p.result.exitCode, 0);
    // VALUE belongs to a nested command, so that command's own help is joined to the full help
    // before the search.
    const Parsed set = Parse({"prefs", "set", "--help"});
    const std::string help = p.out + set.out;
    for (const char* shown : {"--seed N ", "--level N ", "--matches N ", "--frames N ", "--width N ",
                              "--height N ", "VALUE N ", "--seconds SECONDS ", "--at T1[,T2,...] "})
        EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
    // The parser's own words for kinds (INT, FLOAT, TEXT for a number) and its range checks do not show.
    EXPECT_FALSE(std::regex_search(help, std::regex("\\b(INT|FLOAT|UINT)\\b"))) << help;
    // The value of a preference may be shown as TEXT after its KEY. That pair is taken out first,
    // and a TEXT still left fails the test.
    EXPECT_EQ(std::regex_replace(help, std::regex("KEY TEXT"), "").find(" TEXT"), std::string::npos) << help;
}

TEST(CommandLine, AParsedLineCarriesTheUsageForLaterErrors) {
    const Parsed p = Parse({"--level", "13"});
    ASSERT_TRUE(p.result.line);
    EXPECT_EQ(*p.result.line->level, 13);
    // The usage comes with a successful parse too, so code that finds an error later can print it
    // without parsing again.
    EXPECT_NE(p.result.usage.find("Usage"), std::string::npos);
    EXPECT_NE(p.result.usage.find("--level N"), std::string::npos);
}

}  // namespace

TEST(CommandLine, TournamentAndAutoplaySkillArguments) {
    // The order of the cases matters: the second one is parsed again after the loop to check its
    // values.
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"tournament"}, true},
        {{"tournament", "--levels", "1,3,5-7", "--seeds", "4-9", "--skill", "novice", "--skill", "skilled",
          "--jobs", "3", "--json", "t.json", "--plot", "t.png"},
         true},
        {{"tournament", "--levels", "0"}, false},
        {{"tournament", "--levels", "5-2"}, false},
        {{"tournament", "--levels", "1,,2"}, false},
        {{"tournament", "--seeds", "0"}, false},
        {{"tournament", "--seeds", "9-4"}, false},
        {{"tournament", "--skill", "expert"}, false},
        {{"tournament", "--jobs", "0"}, false},
        {{"tournament", "--plot", ""}, false},
        {{"--autoplay-skill", "casual"}, true},
        {{"--autoplay-skill", "Casual"}, false},
    };
    for (const Case& c : cases) {
        // The whole command goes into the trace, since the last argument alone would not tell
        // cases apart: three of them end in 0.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.result.line.has_value(), c.ok) << p.err;
        if (!c.ok) {
            EXPECT_EQ(p.result.exitCode, 2);
            EXPECT_TRUE(
                std::regex_search(p.err, std::regex("^wobbleton: \\S.* (must|is out of range).*, got \"")))
                << p.err;
            EXPECT_NE(p.err.find("Usage"), std::string::npos) << p.err;
        }
    }
    // Copies the line out, because the parse result is a temporary that is gone after this
    // statement.
    const CommandLine line = *Parse(cases[1].args).result.line;
    EXPECT_EQ(line.command, Command::Tournament);
    // Single levels and ranges mix in one list, and a range includes both ends: 5-7 gives 5, 6 and
    // 7.
    EXPECT_EQ(line.tournamentLevels, (std::vector<int>{1, 3, 5, 6, 7}));
    // Seeds are kept as the two ends of a range, not as a list: 4-9 stands for six seeds.
    EXPECT_EQ(line.firstSeed, 4u);
    EXPECT_EQ(line.lastSeed, 9u);
    // A repeated --skill adds to the list, in the order given.
    EXPECT_EQ(line.tournamentSkills,
              (std::vector<AutoplaySkill>{AutoplaySkill::Novice, AutoplaySkill::Skilled}));
    EXPECT_EQ(line.jobs, 3);
    const CommandLine defaults = *Parse({"tournament"}).result.line;
    EXPECT_EQ(defaults.tournamentLevels.size(), 12u);
    EXPECT_EQ(defaults.tournamentSkills, std::vector<AutoplaySkill>{AutoplaySkill::Casual});
    // Without --jobs the field stays empty, which differs from any number the user could have
    // asked for.
    EXPECT_FALSE(defaults.jobs);
    const CommandLine skill = *Parse({"--autoplay-skill", "casual"}).result.line;
    // Naming a skill turns autoplay on by itself, while --autoplay alone plays as Bot.
    EXPECT_TRUE(skill.autoplay);
    EXPECT_EQ(skill.autoplaySkill, AutoplaySkill::Casual);
    EXPECT_EQ(Parse({"--autoplay"}).result.line->autoplaySkill, AutoplaySkill::Bot);
}
