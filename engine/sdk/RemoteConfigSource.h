#pragma once
// The remote configuration of this machine: the values of a JSON file (an object of keys to
// strings, numbers or booleans), delivered to GameAnalytics on a thread of their own after a
// readiness delay, as a remote service would. A file that is missing delivers no values; a
// file that is not valid JSON is reported by name and delivers none either, so the game's
// defaults stand.
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine::sdk {

class RemoteConfigSource {
public:
    // With `gameClock` the delay runs on the game's clock, moved on by AdvanceTo (repeatable
    // headless runs); otherwise on real time from Start().
    RemoteConfigSource(std::filesystem::path file, double readinessDelaySeconds, bool gameClock = false);
    ~RemoteConfigSource();  // stops a delivery that has not happened yet
    RemoteConfigSource(const RemoteConfigSource&) = delete;
    RemoteConfigSource& operator=(const RemoteConfigSource&) = delete;

    void Start();
    // Game clock: moves it to `seconds`; once the delay has passed, waits for the delivery.
    void AdvanceTo(double seconds);
    // Blocks until the delivery has happened (tests).
    void WaitDelivered();
    bool delivered() const;
    // The problem with the file, if it had one ("" when fine or absent).
    std::string problem() const;

    // Reads a file; throws std::runtime_error naming the file, and what was expected, when it
    // is not valid. An absent file gives no values.
    static std::map<std::string, std::string> ReadFile(const std::filesystem::path& file);

private:
    void Deliver();

    std::filesystem::path file_;
    double delay_;
    bool gameClock_;
    double gameNow_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    bool delivered_ = false;
    std::string problem_;
    std::thread thread_;
};

}  // namespace engine::sdk
