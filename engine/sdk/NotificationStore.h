#pragma once
// Local notifications persisted in the profile's SQLite database, so that what one launch
// scheduled is still there for the next one (and for `wobbleton notifications`).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdk/Notifications.h"

struct sqlite3;

namespace engine::sdk {

class NotificationStore : public INotificationService {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or written. A corrupt
    // file is moved aside with a time stamp and a fresh store started; `notice` then says so.
    explicit NotificationStore(const std::filesystem::path& file, std::string* notice = nullptr);
    // For reading only (`wobbleton notifications`): creates, moves and changes nothing. Null when
    // the file does not exist; throws std::runtime_error naming the file when it cannot be read.
    static std::unique_ptr<NotificationStore> OpenForReading(const std::filesystem::path& file);
    ~NotificationStore() override;
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;
    std::vector<NotificationChannel> Channels() const override;
    std::vector<ScheduledNotification> Scheduled() const override;

private:
    NotificationStore() = default;
    bool Exec(const char* sql);
    void ReportFailure();

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    bool failed_ = false;
};

}  // namespace engine::sdk
