#pragma once
// Everything a run of the game needs besides the frame loop: the profile directory, the
// preference store and the analytics store, opened in that order.
#include <filesystem>
#include <memory>
#include <string>

namespace engine::sdk {
class EventStore;
}

struct SessionOptions {
    std::filesystem::path dataDir;
    bool haveSeed = false;
    unsigned long long seed = 0;
};

class GameSession {
public:
    // Throws std::runtime_error with a message for the player when the profile is unusable.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::shared_ptr<engine::sdk::EventStore> events() const { return events_; }

private:
    std::filesystem::path dataDir_;
    std::shared_ptr<engine::sdk::EventStore> events_;
};
