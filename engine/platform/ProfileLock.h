#pragma once
// One game at a time on a profile: two processes writing the same stores would each keep only
// their own progress (the last writer wins). The lock is a flock() on a file in the profile
// directory, so the kernel drops it when its process ends, however it ends: a killed game never
// blocks the next start.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace engine::platform {

// Another process holds the profile. The message names the directory and that process.
class ProfileInUse : public std::runtime_error {
public:
    ProfileInUse(const std::filesystem::path& dir, pid_t holder);
    pid_t holder() const { return holder_; }

private:
    pid_t holder_;
};

class ProfileLock {
public:
    static constexpr const char* kFileName = "profile.lock";

    // Takes the profile for this process and writes its pid into the lock file (for the message
    // another start gives). Throws ProfileInUse when another process holds it, and
    // std::runtime_error naming the directory when the lock file cannot be made or locked (a
    // profile that cannot be written). The directory must exist. Two locks of one process on the
    // same profile refuse each other too.
    static std::unique_ptr<ProfileLock> Acquire(const std::filesystem::path& dir);
    // Releases the profile.
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine::platform
