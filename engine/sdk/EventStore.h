#pragma once
// Analytics events persisted in the profile's SQLite database, one committed row each.
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/sdk/GameAnalytics.h"

struct sqlite3;

namespace engine::sdk {

struct StoredEvent {
    long long id = 0;
    double time = 0;  // seconds since the epoch
    std::string session;
    AnalyticsEvent event;
};

class EventStore : public IGameAnalytics {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or written.
    explicit EventStore(const std::filesystem::path& file);
    ~EventStore() override;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    void Record(const AnalyticsEvent& e) override;
    std::vector<StoredEvent> All() const;
    const std::string& session() const { return session_; }

private:
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::string session_;
    mutable std::mutex mutex_;
    bool failed_ = false;
};

}  // namespace engine::sdk
