/*
 * Turns the program's arguments into a checked CommandLine. CLI11 splits the arguments and hands
 * numbers and lists over as plain text; the helpers here convert that text, so numbers are read
 * and refused in one way. A helper that meets a bad value throws UsageError through Usage, and
 * ParseCommandLine catches it, prints the message with a help text and returns exit code 2, so
 * such helpers must run inside its try block. The chosen subcommand's values are checked first,
 * then the options shared by the whole program, and the first error ends the parse.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>
#include <system_error>

#include "engine/core/ReadNumber.h"
#include "game/Game.h"

namespace {

// A usage error: the message names the argument and what it must be.
struct UsageError {
    std::string message;
};

// Does not return, so callers carry on after a failed check without an else branch. The thrown
// type does not derive from std::exception, so a handler for that type would not stop it.
[[noreturn]] void Usage(const std::string& message) {
    throw UsageError{message};
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Where the digits of a number start: every number may carry one leading "+" ("+7", "+1.5"),
// which from_chars does not take.
const char* AfterPlus(const std::string& text) {
    const char* begin = text.data();
    // Skips the plus only when no second sign follows: "+7" is read from the 7, while "+", "++7"
    // and "+-7" keep their plus and are refused because of it. Without the test for "-", the text
    // "+-7" would pass as -7.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') ++begin;
    return begin;
}

// A finite number; every other text (nan, inf, 1e999, "3s") is a usage error.
double FiniteNumber(const std::string& option, const std::string& text, const std::string& expected) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = engine::ReadDouble(AfterPlus(text), end, v);
    if (text.empty() || ec == std::errc::result_out_of_range)
        Usage(option + " must be " + expected + ", got " + Quoted(text));
    // The reader must have reached the end of the text, or a tail would be dropped in silence:
    // "3s" stops at the s. The isfinite test is for words such as "inf" that can be read as a
    // valid double.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        Usage(option + " must be " + expected + ", got " + Quoted(text));
    return v;
}

// An integer in [lo, hi], written in decimal digits with an optional sign; every integer option
// and value goes through here, so that they all take the same texts.
template <class Int>
Int Integer(const std::string& option, const std::string& text, Int lo, Int hi, const std::string& expected) {
    Int v = 0;
    // from_chars takes no sign for unsigned types: "-1" must not pass as a huge seed.
    const char* begin = AfterPlus(text);
    const char* end = text.data() + text.size();
    // For a number too large for Int, from_chars still moves ptr past the digits and leaves v at
    // 0. Overflow is therefore let through the first check and refused by the second.
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // Separates two messages: "12x" stops at the x and is no number at all, while "99999999999"
    // for a 32-bit int reaches the end of the text and is reported as out of range. An empty text
    // is caught by begin == end.
    if (begin == end || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        Usage(option + " must be " + expected + ", got " + Quoted(text));
    if (ec == std::errc::result_out_of_range || v < lo || v > hi)
        Usage(option + " is out of range: " + expected + ", got " + Quoted(text));
    return v;
}

std::string LongestRunText() {
    // The cast drops the decimals: std::to_string of the double itself would give "86400.000000".
    return std::to_string(static_cast<int>(kLongestRunSeconds));
}

// Needs each time to be above the one before: "1,1.5,2" gives three times, "1,1" and "2,1" are
// refused. An empty item, as in "1,,2", fails in FiniteNumber. An item that is no number is quoted
// alone, a wrong order or range with the whole list.
std::vector<double> ScreenshotTimes(const std::string& text) {
    const std::string expected =
        "a list of increasing times in seconds, from 0 to " + LongestRunText() + " (e.g. 1,1.5,2)";
    std::vector<double> times;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const double t = FiniteNumber("--at", item, expected);
        if (t < 0 || t > kLongestRunSeconds || (!times.empty() && t <= times.back()))
            Usage("--at must be " + expected + ", got " + Quoted(text));
        times.push_back(t);
    }
    // getline yields no last item after a closing comma, so "1,2," would pass as two times without
    // the test on the last character. The test for an empty list comes first because back() must
    // not be called on an empty string.
    if (times.empty() || text.back() == ',') Usage("--at must be " + expected + ", got " + Quoted(text));
    return times;
}

// "1-12", "3" or "1,4,7-9": each level 1 or more; their upper bound is the level list's.
std::vector<int> LevelList(const std::string& text) {
    const std::string expected = "levels from 1, as N, A-B or a list of them (e.g. 1-12 or 1,3,5-7)";
    // Keeps the order of the text and drops repeats: "3,1-4" gives 3, 1, 2, 4.
    std::vector<int> levels;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // The search starts at the second character, so a leading minus is left to Integer: "-3"
        // is read as a number and refused as below 1, not split at its sign. An empty item has no
        // dash and fails in Integer as well.
        const size_t dash = item.find('-', 1);
        const int from = Integer<int>("--levels", item.substr(0, dash), 1, INT32_MAX, expected);
        const int to = dash == std::string::npos
                           ? from
                           : Integer<int>("--levels", item.substr(dash + 1), 1, INT32_MAX, expected);
        if (to < from) Usage("--levels must be " + expected + ", got " + Quoted(text));
        for (int l = from; l <= to && levels.size() < 10000; ++l)
            if (std::find(levels.begin(), levels.end(), l) == levels.end()) levels.push_back(l);
    }
    // As in ScreenshotTimes, the closing comma of "1,3," leaves no item behind and has to be
    // looked for in the text.
    if (levels.empty() || text.back() == ',') Usage("--levels must be " + expected + ", got " + Quoted(text));
    return levels;
}

std::string KeyList() {
    std::string names;
    for (const auto& k : KnownPreferenceKeys()) names += (names.empty() ? "" : ", ") + k;
    return names;
}

}  // namespace

const std::vector<std::string>& KnownPreferenceKeys() {
    return Game::PreferenceKeys();
}

std::vector<std::filesystem::path> ScreenshotFileNames(const std::filesystem::path& out, size_t count) {
    // One picture keeps the given name; a count of 0 goes on to return an empty list.
    if (count == 1) return {out};
    std::vector<std::filesystem::path> names;
    for (size_t i = 1; i <= count; ++i) {
        std::filesystem::path p = out;
        // Only the last part of the path changes, so the directory stays: "shots/a.png" with a
        // count of 2 gives "shots/a-1.png" and "shots/a-2.png".
        p.replace_filename(out.stem().string() + "-" + std::to_string(i) + out.extension().string());
        names.push_back(p);
    }
    return names;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Wobbleton: a party brawler. Without a subcommand the game starts."};
    app.set_help_all_flag("--help-all", "Show every subcommand's options");
    CommandLine line;
    // Values that need checking are taken as text, so that the helpers above decide what passes
    // and word the errors. CLI11 keeps references to these strings and writes to them in parse, so
    // they must live until then.
    std::string seconds, seed, level, dataDir, remoteConfig, matches, frames, width, height, inputScript,
        skill;
    app.add_flag("--headless", line.headless, "Run without window and sound, printing what happens as text");
    auto* secondsOpt = app.add_option("--seconds", seconds,
                                      "Stop after this many seconds of game time (at most 86400, a day)")
                           ->type_name("SECONDS");
    auto* seedOpt =
        app.add_option("--seed", seed, "Seed of the random generator (0 to 2^64-1), for repeatable runs")
            ->type_name("N");
    auto* levelOpt =
        app.add_option("--level", level, "Gameplay level to play (1 is the first)")->type_name("N");
    app.add_flag("--autoplay", line.autoplay, "Play the game by itself, as a player would");
    app.add_flag("--autoplay-double", line.autoplayDouble,
                 "Autoplay, also taking the doubled reward whenever the leaderboard offers it");
    auto* skillOpt =
        app.add_option("--autoplay-skill", skill,
                       "Autoplay, the matches played by: bot (the default: sees the whole arena, answers at "
                       "once), or a person who sees only the screen: novice, casual or skilled")
            ->type_name("SKILL");
    auto* matchesOpt =
        app.add_option("--matches", matches, "Stop once this many matches have ended (the tutorial counts)")
            ->type_name("N");
    // The subcommands events, levels and tournament declare a --json of their own, which is
    // matched first after the subcommand's name; this one belongs to a run of the game.
    app.add_flag("--json", line.json,
                 "Print one JSON object per finished match on standard output (the transcript goes to "
                 "standard error)");
    app.add_flag(
        "--profile", line.profile,
        "At exit, print the share of wall time per system and the slowest frames (F3 shows it live)");
    auto* dataDirOpt =
        app.add_option("--data-dir", dataDir,
                       "Profile directory (default: $XDG_DATA_HOME/wobbleton, else "
                       "$HOME/.local/share/wobbleton, else .wobbleton in the current directory)")
            ->type_name("DIR");
    auto* remoteOpt = app.add_option("--remote-config", remoteConfig, "Remote-configuration file (JSON)")
                          ->type_name("FILE");
    auto* scriptOpt =
        app.add_option("--input-script", inputScript,
                       "Feed the timed key, mouse and touch events of FILE to the game, as if from the "
                       "devices (format in the README)")
            ->type_name("FILE");

    auto* prefs = app.add_subcommand("prefs", "Print every stored preference as KEY=VALUE");
    auto* prefsSet = prefs->add_subcommand("set", "Store an integer preference of the game");
    std::string valueText;
    prefsSet->add_option("KEY", line.prefKey, "Preference key (" + KeyList() + ")")->required();
    prefsSet->add_option("VALUE", valueText, "Integer value")->required()->type_name("N");
    auto* events =
        app.add_subcommand("events", "Print the profile's analytics events (delivered, then queued)");
    events->add_flag("--json", line.eventsJson, "Print them as JSON");
    auto* notifications =
        app.add_subcommand("notifications", "Print the notification channel and the scheduled reminders");
    auto* screenshot = app.add_subcommand("screenshot", "Render frames of a scene to PNG files");
    // The default goes through ScreenshotTimes like a given value, so without --at there is one
    // shot, at time 0.
    std::string shotAt = "0", shotOut;
    screenshot->add_option("--scene", line.shotScene, "Scene name (e.g. MainScene)")
        ->required()
        ->type_name("NAME");
    screenshot
        ->add_option("--at", shotAt,
                     "Seconds of game time (0 to 86400) before the frame is taken; several times "
                     "(1,1.5,2) give numbered files")
        ->type_name("T1[,T2,...]");
    screenshot->add_option("--out", shotOut, "Output PNG file")->required()->type_name("FILE.png");
    screenshot->add_flag("--stats", line.shotStats, "Print draw calls, triangles and CPU frame time");
    auto* framesOpt =
        screenshot
            ->add_option("--frames", frames,
                         "Draw this many frames (1 to 100000, default 1) up to each shot; --stats "
                         "then also gives the mean and the slowest whole frame's CPU time over them")
            ->type_name("N");
    auto* widthOpt =
        screenshot->add_option("--width", width, "Picture width in pixels (64 to 4096, default 1280)")
            ->type_name("N");
    auto* heightOpt =
        screenshot->add_option("--height", height, "Picture height in pixels (64 to 4096, default 720)")
            ->type_name("N");
    auto* levels = app.add_subcommand("levels", "List the levels: environment, bots, trap set and traps");
    levels->add_flag("--json", line.levelsJson, "Print them as JSON");
    auto* tournament = app.add_subcommand(
        "tournament", "Play many seeded headless matches on all cores and print a table per level and skill");
    // Defaults as text, read by the same code as given values: "10" becomes the seeds 1 to 10. The
    // three without a default are read only when their option was given.
    std::string tLevels = "1-12", tSeeds = "10", tJobs, tJson, tPlot;
    std::vector<std::string> tSkills;
    tournament->add_option("--levels", tLevels, "Levels to play: N, A-B or a list (default 1-12)")
        ->type_name("LIST");
    tournament
        ->add_option("--seeds", tSeeds, "Seeds per level and skill: N (seeds 1 to N, default 10) or A-B")
        ->type_name("N|A-B");
    tournament
        ->add_option(
            "--skill", tSkills,
            "Who plays the player: novice, casual, skilled or bot; repeat for several (default casual)")
        ->type_name("SKILL");
    auto* jobsOpt =
        tournament->add_option("--jobs", tJobs, "Matches played at a time (default: the number of cores)")
            ->type_name("N");
    auto* tJsonOpt =
        tournament->add_option("--json", tJson, "Also write the table and every match as JSON to FILE")
            ->type_name("FILE");
    auto* tPlotOpt =
        tournament
            ->add_option("--plot", tPlot, "Also draw the win share per level, a line per skill, as a PNG")
            ->type_name("FILE.png");
    // Lets the program's own options stand after a subcommand too, as in "wobbleton screenshot
    // --data-dir DIR": an option the subcommand does not know is passed up to its parent. "prefs
    // set" needs this on both levels, from set to prefs and from prefs to the app.
    for (auto* sub : {events, notifications, screenshot, levels, tournament}) sub->fallthrough();
    app.require_subcommand(0, 1);
    prefs->fallthrough();
    prefsSet->fallthrough();

    // The app whose help is asked for after a UsageError. It has to be moved to a subcommand
    // before the first check of that subcommand's values, since any of them may throw.
    const CLI::App* usage = &app;
    try {
        app.parse(argc, argv);
        // Tested before prefs, because "prefs set" marks both as parsed; the other way round it
        // would only print the preferences.
        if (*prefsSet) {
            usage = prefsSet;
            line.command = Command::SetPref;
            const auto& keys = KnownPreferenceKeys();
            if (std::find(keys.begin(), keys.end(), line.prefKey) == keys.end())
                Usage("KEY must be one of the game's preference keys (" + KeyList() + "), got " +
                      Quoted(line.prefKey));
            line.prefValue = Integer<int32_t>("VALUE", valueText, INT32_MIN, INT32_MAX,
                                              "an integer from -2147483648 to 2147483647");
        } else if (*prefs) {
            line.command = Command::PrintPrefs;
        } else if (*events) {
            line.command = Command::Events;
        } else if (*notifications) {
            line.command = Command::Notifications;
        } else if (*levels) {
            line.command = Command::Levels;
        } else if (*tournament) {
            usage = tournament;
            line.command = Command::Tournament;
            line.tournamentLevels = LevelList(tLevels);
            const std::string seedsExpected = "a number of seeds, 1 or more, or a range A-B of seeds";
            // A dash makes the text a range, in which 0 is a valid seed: "5-8" gives the seeds 5
            // to 8. A bare number is a count instead, so it must be 1 or more and the seeds start
            // from 1.
            if (const size_t dash = tSeeds.find('-', 1); dash != std::string::npos) {
                line.firstSeed =
                    Integer<uint64_t>("--seeds", tSeeds.substr(0, dash), 0, UINT64_MAX, seedsExpected);
                line.lastSeed =
                    Integer<uint64_t>("--seeds", tSeeds.substr(dash + 1), 0, UINT64_MAX, seedsExpected);
                // The order is tested first, since the unsigned difference of a falling range
                // would wrap to a huge number. The difference is one less than the count: 0-999999
                // gives the full million, 0-1000000 is refused.
                if (line.lastSeed < line.firstSeed || line.lastSeed - line.firstSeed >= 1000000)
                    Usage("--seeds must be " + seedsExpected + " (at most a million), got " + Quoted(tSeeds));
            } else {
                line.firstSeed = 1;
                line.lastSeed =
                    Integer<uint64_t>("--seeds", tSeeds, 1, 1000000, seedsExpected + " (at most a million)");
            }
            // A skill named twice is kept once, in the place of its first mention.
            for (const auto& name : tSkills) {
                const auto named = AutoplaySkillNamed(name);
                if (!named) Usage("--skill must be novice, casual, skilled or bot, got " + Quoted(name));
                if (std::find(line.tournamentSkills.begin(), line.tournamentSkills.end(), *named) ==
                    line.tournamentSkills.end())
                    line.tournamentSkills.push_back(*named);
            }
            // Added only after the loop, so that naming a skill replaces casual instead of adding
            // to it.
            if (line.tournamentSkills.empty()) line.tournamentSkills.push_back(AutoplaySkill::Casual);
            if (*jobsOpt)
                line.jobs = Integer<int>("--jobs", tJobs, 1, 1024, "a number of jobs from 1 to 1024");
            if (*tJsonOpt) {
                // An option given with an empty text still counts as given, so the empty name has
                // to be refused here.
                if (tJson.empty()) Usage("--json must name a file, got \"\"");
                line.tournamentJson = tJson;
            }
            if (*tPlotOpt) {
                if (tPlot.empty()) Usage("--plot must name a file, got \"\"");
                line.tournamentPlot = tPlot;
            }
        } else if (*screenshot) {
            usage = screenshot;
            line.command = Command::Screenshot;
            if (line.shotScene.empty()) Usage("--scene must name a scene, got \"\"");
            line.shotTimes = ScreenshotTimes(shotAt);
            line.shotOut = shotOut;
            if (shotOut.empty()) Usage("--out must name a file, got \"\"");
            // Only given values are converted; otherwise the defaults in CommandLine stand.
            // Reading the empty text of an option that was left out would be a usage error.
            if (*framesOpt)
                line.shotFrames =
                    Integer<int>("--frames", frames, 1, 100000, "a number of frames from 1 to 100000");
            if (*widthOpt)
                line.shotWidth =
                    Integer<int>("--width", width, 64, 4096, "a width in pixels from 64 to 4096");
            if (*heightOpt)
                line.shotHeight =
                    Integer<int>("--height", height, 64, 4096, "a height in pixels from 64 to 4096");
            usage = &app;
        }
        if (*secondsOpt) {
            // A run longer than a day of game time would not end in any sensible time.
            const std::string expected = "a number of seconds above 0, at most " + LongestRunText();
            const double s = FiniteNumber("--seconds", seconds, expected);
            // FiniteNumber has already refused nan, which would slip through both of these
            // comparisons.
            if (s <= 0 || s > kLongestRunSeconds)
                Usage("--seconds must be " + expected + ", got " + Quoted(seconds));
            line.seconds = s;
        }
        if (*seedOpt)
            line.seed =
                Integer<uint64_t>("--seed", seed, 0, UINT64_MAX, "an integer from 0 to 18446744073709551615");
        if (*matchesOpt)
            line.matches = Integer<int>("--matches", matches, 1, INT32_MAX, "a number of matches, 1 or more");
        // This flag and --autoplay-skill each turn autoplay on by themselves, even with the skill
        // "bot".
        if (line.autoplayDouble) line.autoplay = true;
        if (*skillOpt) {
            const auto named = AutoplaySkillNamed(skill);
            if (!named)
                Usage("--autoplay-skill must be bot, novice, casual or skilled, got " + Quoted(skill));
            line.autoplaySkill = *named;
            line.autoplay = true;
        }
        if (*levelOpt) line.level = Integer<int>("--level", level, 1, INT32_MAX, "a level number, 1 or more");
        if (*dataDirOpt) {
            if (dataDir.empty()) Usage("--data-dir must name a directory, got \"\"");
            line.dataDir = dataDir;
        }
        if (*remoteOpt) {
            if (remoteConfig.empty()) Usage("--remote-config must name a file, got \"\"");
            line.remoteConfig = remoteConfig;
        }
        if (*scriptOpt) {
            if (inputScript.empty()) Usage("--input-script must name a file, got \"\"");
            line.inputScript = inputScript;
        }
    } catch (const CLI::CallForHelp& e) {
        // CLI11 reports a request for help as an exception as well. Both help types derive from
        // ParseError, so their handlers must stand before the one for it, or asking for help would
        // end as an error with code 2.
        return {std::nullopt, app.exit(e, out, err)};
    } catch (const CLI::CallForAllHelp& e) {
        return {std::nullopt, app.exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        err << "wobbleton: " << e.what() << "\n\n" << app.help();
        return {std::nullopt, 2};
    } catch (const UsageError& e) {
        err << "wobbleton: " << e.message << "\n\n" << usage->help();
        return {std::nullopt, 2};
    }
    return {line, 0, app.help()};
}
