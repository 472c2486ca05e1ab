#include "app/GameSession.h"

#include "content/Content.h"
#include "content/fighters/AnimalBody.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ProfileLock.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/EventStore.h"
#include "game/Game.h"

namespace {

// The profile directory, created if need be; false (and said why) when nothing can be written there.
bool UsableProfile(const std::filesystem::path& dir) {
    try {
        engine::platform::EnsureWritableDir(dir);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warn(std::string(e.what()) +
                          "; the game goes on with what the profile holds, but keeps nothing of this run");
        return false;
    }
}

// The stored preferences as a copy in memory, or none when even reading fails (said once).
std::unique_ptr<engine::Prefs> StoredPreferences(const std::filesystem::path& file) {
    try {
        return engine::Prefs::Snapshot(file);
    } catch (const engine::PrefsError& e) {
        engine::Log::Warn(std::string(e.what()) + "; the game starts with default preferences");
        return engine::Prefs::InMemory();
    }
}

}  // namespace

bool GameSession::LockProfile() {
    try {
        lock_ = engine::platform::ProfileLock::Acquire(options_.dataDir);
        return true;
    } catch (const engine::platform::ProfileInUse&) {
        throw;
    } catch (const std::exception& e) {
        // Unlocked, this run's writes could be lost to another game's: it keeps none.
        engine::Log::Warn(std::string(e.what()) +
                          "; the game goes on with what the profile holds, but keeps nothing of this run");
        return false;
    }
}

GameSession::GameSession(const SessionOptions& options) : options_(options) {
    const auto& dir = options_.dataDir;
    if (const std::string why = engine::platform::WhyDirCannotBeSearched(dir); !why.empty()) {
        // Not even the stored preferences can be read: one message, and the defaults.
        profileReadable_ = false;
        engine::Log::Warn("the data directory " + dir.string() + " cannot be used: " + why +
                          (options_.readOnlyProfile
                               ? "; default preferences are used"
                               : "; the game plays with default preferences and keeps nothing of this run"));
        engine::Prefs::SetInstance(engine::Prefs::InMemory());
    } else if (options_.readOnlyProfile) {
        engine::Prefs::SetInstance(engine::Prefs::Snapshot(dir / "prefs.db"));
    } else if (!UsableProfile(dir) || !LockProfile()) {
        // Nothing can be written there: the game goes on with what the profile holds, once said.
        engine::Prefs::SetInstance(StoredPreferences(dir / "prefs.db"));
    } else {
        std::string notice;
        try {
            engine::Prefs::SetInstance(engine::Prefs::Open(dir / "prefs.db", &notice));
        } catch (const engine::PrefsError& e) {
            // A full disk, say: the stored progress stays as it is and this run's is not kept.
            engine::Log::Warn(std::string(e.what()) + "; the game goes on, but keeps no progress this run");
            engine::Prefs::SetInstance(StoredPreferences(dir / "prefs.db"));
        }
        if (!notice.empty()) engine::Log::Warn(notice);
        // The arenas' navigation meshes, baked once per geometry instead of at every launch.
        engine::nav::NavMeshSystem::KeepBakesIn(dir / "navmesh");
        try {
            notice.clear();
            events_ = std::make_shared<engine::sdk::EventStore>(dir / "events.db", &notice);
            if (!notice.empty()) engine::Log::Warn(notice);
            engine::sdk::GameAnalytics::SetBackend(events_);
        } catch (const std::exception& e) {
            engine::Log::Warn(std::string(e.what()) + "; analytics events are not kept this run");
        }
    }
    if (options_.seed) engine::Random::InitState(*options_.seed);
    content::RegisterAll();
    // Shared data assets are checked now, so a bad file stops the game before it starts.
    Game::LoadSharedAssets();
    content::LoadFighterAnimations();
}

GameSession::~GameSession() {
    engine::sdk::GameAnalytics::SetBackend(nullptr);
    events_.reset();
    // The next game may take the profile as soon as the lock goes: its stores are closed first.
    if (lock_) engine::Prefs::SetInstance(engine::Prefs::InMemory());
}
