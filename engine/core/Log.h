#pragma once
// Developer log (stderr) and the transcript: what a player would see and hear, as text
// lines, for headless runs.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    enum class Level { Info, Warn, Error };
    static void Info(std::string_view msg);
    static void Warn(std::string_view msg);
    static void Error(std::string_view msg);
    // Tests capture lines; a null sink restores stderr.
    static void SetSink(std::function<void(Level, std::string_view)> sink);
    static void SetQuiet(bool quiet);  // drop Info lines
    // Lines on stderr read "NAME: message" (errors), "NAME: warning: message" and "NAME: message"
    // (info); the program sets its name at start.
    static void SetProgramName(std::string name);
};

class Transcript {
public:
    // `channel` says what kind of thing happened ("text", "sound", "analytics", ...).
    static void Say(std::string_view channel, std::string_view what);
    static bool enabled();
    static void SetEnabled(bool on);  // prints to stdout
    static void SetSink(std::function<void(std::string_view channel, std::string_view what)> sink);
};

}  // namespace engine
