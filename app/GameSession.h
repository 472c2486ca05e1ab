#pragma once
// Everything a run of the game needs besides the frame loop: the profile directory, the
// preference store and the analytics store, opened in that order, and the options of the run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/interface/PlayerLikeAutopilot.h"

namespace engine::sdk {
class EventStore;
}
namespace engine::platform {
class ProfileLock;
}

struct SessionOptions {
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    // The game plays itself through what a player can press.
    bool autoplay = false;
    AutoplaySkill autoplaySkill = AutoplaySkill::Bot;
    // 1-based gameplay level to play; the game checks it against its levels.
    std::optional<int> level;
    // A screenshot looks at the profile but never changes it: the preferences are a copy in
    // memory and there is no analytics store.
    bool readOnlyProfile = false;
};

class GameSession {
public:
    // Takes the profile for the run, unless the run only reads it (a screenshot). Throws
    // engine::platform::ProfileInUse, touching nothing, when another game has it, and
    // std::runtime_error with a message for the player when the data assets are unusable. A
    // profile that cannot be written (or even read) is said once and the game plays on.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    const SessionOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    std::shared_ptr<engine::sdk::EventStore> events() const { return events_; }
    // False when nothing in the profile can be looked up: its other files are not read either.
    bool profileReadable() const { return profileReadable_; }
    // True when this run holds the profile and keeps what it does there.
    bool holdsProfile() const { return lock_ != nullptr; }

private:
    bool LockProfile();

    SessionOptions options_;
    bool profileReadable_ = true;
    // Released last, after the stores are closed.
    std::unique_ptr<engine::platform::ProfileLock> lock_;
    std::shared_ptr<engine::sdk::EventStore> events_;
};
