#pragma once
// Everything a run of the game needs besides the frame loop: the profile directory, the
// preference store and the analytics store, opened in that order, and the options of the run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::sdk {
class EventStore;
}

struct SessionOptions {
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    // The game plays itself through what a player can press.
    bool autoplay = false;
    // 1-based gameplay level to play; the game checks it against its levels.
    std::optional<int> level;
    // A screenshot looks at the profile but never changes it: the preferences are a copy in
    // memory and there is no analytics store.
    bool readOnlyProfile = false;
};

class GameSession {
public:
    // Throws std::runtime_error with a message for the player when the profile is unusable.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    const SessionOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    std::shared_ptr<engine::sdk::EventStore> events() const { return events_; }

private:
    SessionOptions options_;
    std::shared_ptr<engine::sdk::EventStore> events_;
};
