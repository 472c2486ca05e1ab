/*
 * Runs shell commands and a private Xvfb for tests, with plain files carrying the output of the
 * commands. A foreground command is waited for before its files are read; a background one is
 * forked, and its files are read afresh at each poll while it may still be writing. Once waitpid
 * has collected that child, ended_ is set, because the pid may then pass to another process;
 * signals and the destructor check it first. A display's name stays empty until the server reports
 * its number.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

// A missing or empty file gives an empty string, so polling can begin before the child has created
// its output.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Exit 3 gives 3, death by SIGKILL (9) gives 128 + 9 = 137, and a status that is neither gives -1.
int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

std::filesystem::path WriteInputScript(const std::filesystem::path& dir, const std::string& lines,
                                       const std::string& name) {
    const auto file = dir / name;
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // its path is returned.
    std::ofstream(file, std::ios::binary) << lines;
    return file;
}

GameResult RunCommand(const std::string& command, const std::filesystem::path& scratch) {
    const auto out = scratch / "run.stdout", err = scratch / "run.stderr";
    // The parentheses make the redirections cover a whole list such as "a; b", not just its last
    // command.
    const std::string line = "(" + command + ") > " + out.string() + " 2> " + err.string();
    const int status = std::system(line.c_str());
    GameResult r;
    r.code = ExitCodeOf(status);
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

bool HaveProgram(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

GameProcess::GameProcess(const std::string& command, const std::filesystem::path& scratch)
    : out_(scratch / "game.stdout"), err_(scratch / "game.stderr") {
    // env lets the command start with variables (DISPLAY=... program ...).
    const std::string line = "exec env " + command + " > " + out_.string() + " 2> " + err_.string();
    // Because of the exec, pid_ becomes the program's own pid, so signals reach it and not a shell
    // in between.
    pid_ = fork();
    if (pid_ == 0) {
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void GameProcess::Signal(int signal) const {
    if (pid_ > 0 && !ended_) kill(pid_, signal);
}

std::optional<int> GameProcess::WaitForExit(std::chrono::seconds limit) {
    if (pid_ <= 0 || ended_) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            return ExitCodeOf(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    ended_ = true;
    return std::nullopt;
}

bool GameProcess::WaitForText(const std::string& text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (out().find(text) != std::string::npos || err().find(text) != std::string::npos) return true;
        int status = 0;
        if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
        // Search once more: the text may have been written between the search above and the exit.
        if (ended_) return out().find(text) != std::string::npos || err().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string GameProcess::out() const {
    return Slurp(out_);
}
std::string GameProcess::err() const {
    return Slurp(err_);
}

PrivateDisplay::PrivateDisplay(int width, int height) {
    if (!HaveProgram("Xvfb")) {
        why_ = "Xvfb is not installed (scripts/setup.sh installs it)";
        return;
    }
    int ready[2];
    if (pipe(ready) != 0) {
        why_ = "no pipe for Xvfb";
        return;
    }
    server_ = fork();
    if (server_ == 0) {
        // Xvfb picks a free display number and writes it to the pipe once it takes clients.
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held a write end, the read below would see no end of file if Xvfb died.
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    // The 30 seconds apply to each byte. "99" and a newline give ":99"; a timeout or end of file
    // before any digit leaves number empty.
    while (poll(&p, 1, 30000) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        why_ = "Xvfb did not start";
        return;
    }
    name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

bool PrivateDisplay::Xdotool(const std::string& args, const std::string& windowName) const {
    if (!ok() || !HaveProgram("xdotool")) return false;
    // Without a window manager nobody gives the window the focus: take it first.
    const std::string command = "DISPLAY=" + name_ + " timeout 30 xdotool search --sync --name '" +
                                windowName + "' windowfocus --sync " + args + " > /dev/null 2>&1";
    // The search waits for the window to appear, so the game may still be starting; timeout ends
    // that wait with a non-zero status, hence false.
    return std::system(command.c_str()) == 0;
}

}  // namespace testing_support
