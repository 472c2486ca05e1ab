// The command line: one argument per line of the input. ParseCommandLine must answer every
// argument list with a checked command line or an exit code (usage errors print a message),
// never an exception.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "tests/fuzz/FuzzTarget.h"

// Splits the input at newlines into an argument list, puts the program name in front and hands it
// to ParseCommandLine. The answer then goes one of two ways: without a command line only the exit
// code and the error text are judged, with one each option that was set is held to its range.
// Screenshot options get the closest look, since times and file names must also agree with each
// other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::vector<std::string> args{"wobbleton"};
    // At most 63 lines join the program name; the rest of the input is dropped. An empty line
    // becomes an empty argument, but a final newline adds none: "a\n" leaves at == 2, the size,
    // and the loop ends.
    for (size_t at = 0; at < text.size() && args.size() < 64;) {
        size_t end = text.find('\n', at);
        // Without this, end + 1 would wrap round to 0 and the text would be split again from its
        // start.
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char*> argv;
    // These pointers lead into args, which must not change from here on. A zero byte inside a line
    // ends that argument early for a reader of C strings.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    ParsedCommandLine parsed;
    // With no refusal types listed, the test in Expect is false for every exception, so each one
    // is a finding and the empty check is never called.
    fuzz::Expect<>([&] { parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err); },
                   [](const std::exception&) {});
    if (!parsed.line) {
        fuzz::Require(parsed.exitCode == 0 || parsed.exitCode == 2,
                      "exit code " + std::to_string(parsed.exitCode) + " for a command line");
        fuzz::Require(parsed.exitCode == 0 || !err.str().empty(), "a usage error without a message");
        return 0;
    }
    const CommandLine& line = *parsed.line;
    fuzz::Require(parsed.exitCode == 0 && err.str().empty(), "an accepted command line with a message");
    if (line.seconds)
        fuzz::Require(
            std::isfinite(*line.seconds) && *line.seconds > 0 && *line.seconds <= kLongestRunSeconds,
            "bad --seconds accepted");
    if (line.level) fuzz::Require(*line.level >= 1, "bad --level accepted");
    if (line.remoteConfig) fuzz::Require(!line.remoteConfig->empty(), "empty --remote-config accepted");
    if (line.command == Command::SetPref) {
        const auto& keys = KnownPreferenceKeys();
        fuzz::Require(std::find(keys.begin(), keys.end(), line.prefKey) != keys.end(),
                      "unknown key accepted");
    }
    if (line.command == Command::Screenshot) {
        fuzz::Require(!line.shotTimes.empty() && !line.shotOut.empty() && !line.shotScene.empty(),
                      "an incomplete screenshot accepted");
        // Times must strictly rise: 1, 2, 2 fails at i == 2.
        for (size_t i = 0; i < line.shotTimes.size(); ++i)
            fuzz::Require(std::isfinite(line.shotTimes[i]) && line.shotTimes[i] >= 0 &&
                              line.shotTimes[i] <= kLongestRunSeconds &&
                              (i == 0 || line.shotTimes[i] > line.shotTimes[i - 1]),
                          "bad --at accepted");
        fuzz::Require(line.shotFrames >= 1 && line.shotFrames <= 100000, "bad --frames accepted");
        fuzz::Require(line.shotWidth >= 64 && line.shotWidth <= 4096 && line.shotHeight >= 64 &&
                          line.shotHeight <= 4096,
                      "bad --width or --height accepted");
        const auto files = ScreenshotFileNames(line.shotOut, line.shotTimes.size());
        fuzz::Require(files.size() == line.shotTimes.size(), "not one file per time");
        // Looks for files[i] among the names before it; getting back the end of that range means
        // it is new.
        for (size_t i = 1; i < files.size(); ++i)
            fuzz::Require(std::find(files.begin(), files.begin() + static_cast<long>(i), files[i]) ==
                              files.begin() + static_cast<long>(i),
                          "two screenshots of one series share a file");
    }
    return 0;
}
