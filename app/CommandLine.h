#pragma once
// The wobbleton command line: what the player asked for, checked before anything runs. Every
// malformed argument (unknown option, a number that is not finite or out of range, an unknown
// preference key) is a usage error: one message, the usage, exit code 2.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"

enum class Command { Play, PrintPrefs, SetPref, Events, Notifications, Screenshot, Levels, Tournament };

struct CommandLine {
    Command command = Command::Play;
    // The game and screenshots.
    bool headless = false;
    std::optional<double> seconds;  // game time of a bounded run, up to kLongestRunSeconds
    std::optional<uint64_t> seed;
    bool autoplay = false;
    bool autoplayDouble = false;  // autoplay, and take the doubled reward when offered
    // Who plays the matches under autoplay: the plain autopilot or a person of some skill.
    AutoplaySkill autoplaySkill = AutoplaySkill::Bot;
    std::optional<int> matches;  // stop once this many matches have ended (1 or more)
    bool json = false;           // one JSON line per finished match on stdout
    // Print where the wall time went (per system, slowest frames) at exit.
    bool profile = false;
    std::optional<int> level;  // 1-based gameplay level
    // Where the profile lives; empty: the default data directory.
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> remoteConfig;
    // Timed keyboard, mouse and touch events fed to the game as if from the devices.
    std::optional<std::filesystem::path> inputScript;
    // prefs set KEY VALUE
    std::string prefKey;
    int prefValue = 0;
    // events --json
    bool eventsJson = false;
    // screenshot
    std::string shotScene;
    std::vector<double> shotTimes;  // increasing, from 0 to kLongestRunSeconds
    std::filesystem::path shotOut;
    bool shotStats = false;
    int shotFrames = 1;                      // drawn up to each shot, 1 to 100000
    int shotWidth = 1280, shotHeight = 720;  // 64 to 4096 each
    // levels --json
    bool levelsJson = false;
    // tournament: levels in the order given (checked against the level list when it runs), the
    // seeds firstSeed..lastSeed, the skills in the order given, the processes at a time.
    std::vector<int> tournamentLevels;
    uint64_t firstSeed = 1, lastSeed = 10;
    std::vector<AutoplaySkill> tournamentSkills;
    std::optional<int> jobs;
    std::optional<std::filesystem::path> tournamentJson, tournamentPlot;
};

struct ParsedCommandLine {
    std::optional<CommandLine> line;  // absent: stop with `exitCode` (help printed, or a usage error)
    int exitCode = 0;
    // With a line: the usage, for a usage error found later (a level past the last one).
    std::string usage;
};

// The most game time a run (`--seconds`) or a screenshot (`--at`) may ask for: a day, far
// longer than any match, and still a run that ends.
inline constexpr double kLongestRunSeconds = 86400;

// Parses the arguments; prints help to `out` and usage errors (with the usage) to `err`.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The preference keys the game itself reads and writes; `prefs set` accepts only these.
const std::vector<std::string>& KnownPreferenceKeys();

// The file names of a screenshot series: `out` itself for one time, else NAME-1.EXT, NAME-2.EXT, ...
std::vector<std::filesystem::path> ScreenshotFileNames(const std::filesystem::path& out, size_t count);
