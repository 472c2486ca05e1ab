#pragma once
// The wobbleton program run by end-to-end tests as a player runs it: with an input script of
// timed key, mouse and touch events (the README's format), headless or in a window on a
// private X server, in the foreground or in the background (to be stopped with a signal).
//
//     testing_support::TempDir dir;
//     const auto script = testing_support::WriteInputScript(dir.path(), "0.5 key Return\n4 keydown w\n");
//     auto run = testing_support::RunGame("--headless --seconds 8 --seed 3 --input-script " +
//                                         script.string() + " --data-dir " + dir.path().string(),
//                                         dir.path());
//     EXPECT_NE(run.out.find("input     keydown w"), std::string::npos);
//
//     testing_support::PrivateDisplay display;  // Xvfb
//     if (!display.ok()) GTEST_SKIP() << display.why();
//     testing_support::GameProcess game(display.Env() + Wobbleton() + " --json ...", dir.path());
//     game.WaitForText("GDPRpopup:show");
//     display.Xdotool("key Return");
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct GameResult {
    int code = -1;  // exit code; 128 + N when killed by signal N
    std::string out, err;
};

// Writes `lines` as an input script file in `dir` and returns its path.
std::filesystem::path WriteInputScript(const std::filesystem::path& dir, const std::string& lines,
                                       const std::string& name = "input.txt");

// Runs `command` through the shell, its standard output and error kept apart (in files in `scratch`).
GameResult RunCommand(const std::string& command, const std::filesystem::path& scratch);

// True when `program` is on the PATH.
bool HaveProgram(const std::string& program);

// A command started in the background (through the shell, replaced by it with exec), its
// output going to files in `scratch`. Killed with the object if still running.
class GameProcess {
public:
    GameProcess(const std::string& command, const std::filesystem::path& scratch);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    void Signal(int signal) const;
    // The exit code once it has ended, or nothing after `limit` (then it is killed): a limit
    // against hangs, not a measure of speed.
    std::optional<int> WaitForExit(std::chrono::seconds limit = std::chrono::seconds(120));
    // Waits until its standard output or error holds `text`; false after `limit` or when it
    // ended without printing it.
    bool WaitForText(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(120));
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    std::filesystem::path out_, err_;
};

// A private X server (Xvfb) on a free display number, for windowed runs in tests. Without
// Xvfb it is not ok() and why() says so (a test then skips).
class PrivateDisplay {
public:
    explicit PrivateDisplay(int width = 1280, int height = 720);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }  // ":N"
    // A command prefix that puts a program on this display. Sanitizer builds do not check the
    // leaks of the window system's libraries there (they keep allocations for the process).
    std::string Env() const { return "DISPLAY=" + name_ + " ASAN_OPTIONS=detect_leaks=0 "; }
    // Real X input to the game's window (found by its title, focused first): e.g. "key F11",
    // "mousemove 640 360 click 1". Needs xdotool; false when it failed.
    bool Xdotool(const std::string& args, const std::string& windowName = "Wobbleton") const;

private:
    pid_t server_ = -1;
    std::string name_, why_;
};

}  // namespace testing_support

#ifdef WOBBLETON_BINARY
// The game program of this build.
inline std::string Wobbleton() {
    return WOBBLETON_BINARY;
}
#endif
