/*
 * Starts an Xvfb child process and waits for it to report its display number through a pipe. Start
 * forks, the child turns into the server, and the parent reads the number until a newline, then
 * exports it as DISPLAY. The returned object holds the child's pid, and its destructor terminates
 * and reaps that child. DISPLAY is set only after a number has arrived, so code that opens a
 * display has to run after Start returns.
 */
#include "engine/render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine::render {

bool VirtualDisplay::HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(std::string& error, int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe's write end across exec, so its descriptor number can be passed
    // as plain text.
    const std::string fdText = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        // The server goes when this process goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        // -displayfd: the server takes the first free display and writes its number.
        execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 tells the parent that the program could not be run.
        _exit(127);
    }
    // The parent must drop its own write end; otherwise a server that dies early would not produce
    // end of file, and the read loop would sit out its timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (;;) {
        // The 15 seconds apply to each wait for a byte, not to the whole number. Reading "99" and
        // a newline gives the name ":99".
        const int r = poll(&p, 1, 15000);
        if (r <= 0) break;
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        int status = 0;
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        error = WIFEXITED(status) && WEXITSTATUS(status) == 127
                    ? "Xvfb is not installed (Debian package xvfb, installed by scripts/setup.sh)"
                    : "Xvfb did not start a display";
        return nullptr;
    }
    std::unique_ptr<VirtualDisplay> d(new VirtualDisplay());
    d->pid_ = pid;
    d->name_ = ":" + number;
    setenv("DISPLAY", d->name_.c_str(), 1);
    return d;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

}  // namespace engine::render
