#pragma once
// Local notifications persisted in the profile's SQLite database, so that what one launch
// scheduled is still there for the next one (and for `wobbleton notifications`).
#include <filesystem>

#include "engine/sdk/Notifications.h"

struct sqlite3;

namespace engine::sdk {

class NotificationStore : public INotificationService {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or written.
    explicit NotificationStore(const std::filesystem::path& file);
    ~NotificationStore() override;
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;
    std::vector<NotificationChannel> Channels() const override;
    std::vector<ScheduledNotification> Scheduled() const override;

private:
    bool Exec(const char* sql);
    void ReportFailure();

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    bool failed_ = false;
};

}  // namespace engine::sdk
