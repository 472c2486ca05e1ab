/*
 * Sends developer messages to a sink or to stderr, and transcript lines to a sink, to stdout or to
 * both. The three log levels meet in Write, which holds one mutex while it picks the target and
 * formats the line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/World.h"

namespace engine {

namespace {
// Function-local statics are built on first use, so logging works even from the initialisers of
// other static objects.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::function<void(Log::Level, std::string_view)>& LogSink() {
    static std::function<void(Log::Level, std::string_view)> s;
    return s;
}
bool quiet = false;
std::string& ProgramName() {
    static std::string name;
    return name;
}
bool transcriptOn = false;
std::function<void(std::string_view, std::string_view)>& TranscriptSink() {
    static std::function<void(std::string_view, std::string_view)> s;
    return s;
}

void Write(Log::Level level, std::string_view msg) {
    std::lock_guard lock(LogMutex());
    // The sink runs with the mutex held, so it must not log or replace the sink itself. It also
    // gets Info lines when quiet is set.
    if (LogSink()) {
        LogSink()(level, msg);
        return;
    }
    if (level == Log::Level::Info && quiet) return;
    // With the name "game" an error reads "game: x" and a warning "game: warning: x"; with no name
    // the error reads "error: x".
    std::string prefix = ProgramName().empty() ? "" : ProgramName() + ": ";
    if (level == Log::Level::Warn) prefix += "warning: ";
    if (level == Log::Level::Error && ProgramName().empty()) prefix += "error: ";
    std::fprintf(stderr, "%s%.*s\n", prefix.c_str(), static_cast<int>(msg.size()), msg.data());
}
}  // namespace

void Log::Info(std::string_view m) {
    Write(Level::Info, m);
}
void Log::Warn(std::string_view m) {
    Write(Level::Warn, m);
}
void Log::Error(std::string_view m) {
    Write(Level::Error, m);
}
void Log::SetSink(std::function<void(Level, std::string_view)> s) {
    std::lock_guard lock(LogMutex());
    LogSink() = std::move(s);
}
void Log::SetQuiet(bool q) {
    quiet = q;
}
void Log::SetProgramName(std::string name) {
    std::lock_guard lock(LogMutex());
    ProgramName() = std::move(name);
}

void Transcript::Say(std::string_view channel, std::string_view what) {
    if (TranscriptSink()) TranscriptSink()(channel, what);
    if (!transcriptOn) return;
    // Lines spoken before a world exists are stamped 0.
    const World* w = World::CurrentOrNull();
    std::printf("[%8.2f] %-9.*s %.*s\n", w ? w->time() : 0.0, static_cast<int>(channel.size()),
                channel.data(), static_cast<int>(what.size()), what.data());
    // Flushing each line keeps the output current when stdout is a pipe or a file.
    std::fflush(stdout);
}
bool Transcript::enabled() {
    return transcriptOn || static_cast<bool>(TranscriptSink());
}
void Transcript::SetEnabled(bool on) {
    transcriptOn = on;
}
void Transcript::SetSink(std::function<void(std::string_view, std::string_view)> s) {
    TranscriptSink() = std::move(s);
}

}  // namespace engine
