/*
 * Runs a one-shot delivery: Start launches a thread that waits out the delay on cv_, then Deliver
 * reads the file, hands the values to GameAnalytics and marks the source delivered. The same
 * condition variable works in both directions: it wakes the thread for a stop or a clock step, and
 * wakes callers once the delivery is done. mutex_ guards the stop flag, the game clock, the
 * delivered flag and the problem text, while the file is read and the values are handed over
 * outside it.
 */
#include "engine/sdk/RemoteConfigSource.h"

#include <algorithm>
#include <stdexcept>

#include "engine/asset/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/sdk/GameAnalytics.h"

namespace engine::sdk {

RemoteConfigSource::RemoteConfigSource(std::filesystem::path file, double readinessDelaySeconds,
                                       bool gameClock)
    : file_(std::move(file)),
      delay_(readinessDelaySeconds < 0 ? 0 : readinessDelaySeconds),
      gameClock_(gameClock) {}

RemoteConfigSource::~RemoteConfigSource() {
    {
        // Setting the flag under the lock keeps the thread from missing it between testing its
        // predicate and going to sleep. A delivery already past its wait runs to its end before
        // the join returns.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RemoteConfigSource::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        {
            std::unique_lock lock(mutex_);
            if (gameClock_)
                cv_.wait(lock, [this] { return stop_ || gameNow_ >= delay_; });
            else
                cv_.wait_for(lock, std::chrono::duration<double>(delay_), [this] { return stop_; });
            if (stop_) return;
        }
        Deliver();
    });
}

std::map<std::string, std::string> RemoteConfigSource::ReadFile(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::error_code ec;
    // A lookup that fails for a reason other than absence sets ec and falls through to the error
    // below.
    if (!std::filesystem::exists(file, ec) && !ec) return values;
    const std::string where = "remote configuration " + file.string();
    if (!std::filesystem::is_regular_file(file, ec))
        throw std::runtime_error(where + ": cannot be read: not a file");
    try {
        const asset::Node root = asset::Node::Load(file);
        if (!root.IsObject())
            throw std::runtime_error(where + ": expected an object of keys to values at the top level");
        for (const auto& [key, v] : root.Members()) {
            if (v.IsString())
                values[key] = v.String();
            else if (v.IsBool())
                values[key] = v.Bool() ? "true" : "false";
            else if (v.IsNumber())
                values[key] = v.Shown();
            else
                v.Fail("a string, a number or a boolean");
        }
    } catch (const asset::AssetError& e) {
        throw std::runtime_error("remote configuration " + std::string(e.what()));
    }
    return values;
}

void RemoteConfigSource::Deliver() {
    std::map<std::string, std::string> values;
    std::string problem;
    try {
        values = ReadFile(file_);
    } catch (const std::exception& e) {
        problem = e.what();
        Log::Error(problem + "; the built-in defaults stand");
    }
    // A broken file delivers nothing: the service never reports ready, as when it is unreachable.
    if (problem.empty()) GameAnalytics::SetRemoteConfigs(std::move(values));
    {
        // Marked after the hand-over, so a caller released by WaitDelivered finds the values in
        // place. A broken file is marked too, or that caller would keep waiting.
        std::lock_guard lock(mutex_);
        problem_ = problem;
        delivered_ = true;
    }
    cv_.notify_all();
}

void RemoteConfigSource::AdvanceTo(double seconds) {
    bool due = false;
    {
        std::lock_guard lock(mutex_);
        if (!gameClock_ || delivered_) return;
        // The clock never runs backwards: 3 followed by 2 stays at 3.
        gameNow_ = std::max(gameNow_, seconds);
        // Before Start there is no thread to deliver, so waiting here would block the game's
        // frame.
        due = gameNow_ >= delay_ && thread_.joinable();
    }
    cv_.notify_all();
    if (due) WaitDelivered();
}

void RemoteConfigSource::WaitDelivered() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return delivered_ || stop_; });
}

bool RemoteConfigSource::delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

std::string RemoteConfigSource::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

}  // namespace engine::sdk
