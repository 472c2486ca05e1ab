#pragma once
// Analytics events persisted in the profile's SQLite database, one committed row each.
// Events of a service that has not been started yet wait in a queue table, in order, and
// move to the delivered events in one transaction when it starts (in this run or a later one).
#include <filesystem>
#include <memory>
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
    // Throws std::runtime_error naming the file when it cannot be opened or written. A corrupt
    // file is moved aside with a time stamp and a fresh store started; `notice` then says so.
    explicit EventStore(const std::filesystem::path& file, std::string* notice = nullptr);
    // For reading only (`wobbleton events`): creates, moves and changes nothing. Null when the
    // file does not exist; throws std::runtime_error naming the file when it cannot be read.
    static std::unique_ptr<EventStore> OpenForReading(const std::filesystem::path& file);
    ~EventStore() override;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    void Record(const AnalyticsEvent& e) override;
    void Initialize(AnalyticsService service) override;
    bool IsInitialized(AnalyticsService service) const;

    std::vector<StoredEvent> All() const;      // delivered events, oldest first
    std::vector<StoredEvent> Pending() const;  // queued events of services not started yet
    const std::string& session() const { return session_; }
    const std::filesystem::path& path() const { return path_; }
    // False after a write failed (full or read-only disk); the failure was logged once.
    bool healthy() const;

private:
    EventStore() = default;
    bool Insert(const char* table, const AnalyticsEvent& e, const char* service);
    std::vector<StoredEvent> Query(const char* sql) const;
    void ReportFailure(const std::string& what);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::string session_;
    mutable std::mutex mutex_;
    bool started_[2] = {false, false};
    bool failed_ = false;
};

}  // namespace engine::sdk
