#include "engine/platform/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/platform/Product.h"

namespace engine::platform {

namespace {

pid_t WrittenPid(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// The pid in a held lock file. The holder writes it right after taking the lock, so a start that
// comes in between waits the moment it takes.
pid_t HolderPid(int fd) {
    for (int i = 0; i < 100; ++i) {
        if (const pid_t pid = WrittenPid(fd)) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

std::runtime_error CannotLock(const std::filesystem::path& dir, int error) {
    return std::runtime_error("cannot lock the profile " + dir.string() + ": " + std::strerror(error));
}

}  // namespace

ProfileInUse::ProfileInUse(const std::filesystem::path& dir, pid_t holder)
    : std::runtime_error("the profile " + dir.string() + " is in use by another " + CurrentProduct().name +
                         (holder > 0 ? " (pid " + std::to_string(holder) + ")" : std::string())),
      holder_(holder) {}

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::filesystem::path& dir) {
    const int fd = ::open((dir / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw CannotLock(dir, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            ::close(fd);
            throw CannotLock(dir, error);
        }
        const pid_t holder = HolderPid(fd);
        ::close(fd);
        throw ProfileInUse(dir, holder);
    }
    // Only for the message of a second start: a full disk may refuse it, and the lock holds anyway.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool written = ::ftruncate(fd, 0) == 0 &&
                         ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(written);
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() {
    ::close(fd_);  // the last descriptor of the lock's open file: the lock goes with it
}

}  // namespace engine::platform
