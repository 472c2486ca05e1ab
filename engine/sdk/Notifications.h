#pragma once
// Local notifications: channels and notifications scheduled for a fire time, and cancelling
// everything this application scheduled. The game talks to the static front; the backend is
// the profile's notification store in the app and an in-memory one otherwise.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    Importance importance = Importance::Default;
};

using LocalTime = std::chrono::system_clock::time_point;

struct Notification {
    std::string Title;
    std::string Text;
    LocalTime FireTime;
    std::string SmallIcon;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Returns the notification's id (0 when it could not be scheduled).
    virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

// Keeps everything in memory (tests, and runs without a profile).
class MemoryNotifications : public INotificationService {
public:
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

class Notifications {
public:
    static void SetService(std::shared_ptr<INotificationService> service);
    static INotificationService& Service();  // an in-memory one when none was set

    // The local wall clock (tests set their own).
    static LocalTime Now();
    static void SetClock(std::function<LocalTime()> clock);
};

}  // namespace engine::sdk
