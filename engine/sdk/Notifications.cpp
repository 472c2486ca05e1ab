/*
 * Gives access to the installed notification service, or to an in-memory one when none is set, and
 * to a replaceable clock. The in-memory service holds one entry per channel Id and lists
 * notifications in sending order, not by fire time.
 */
#include "engine/sdk/Notifications.h"

#include <algorithm>

namespace engine::sdk {

namespace {
std::shared_ptr<INotificationService>& Current() {
    static std::shared_ptr<INotificationService> s;
    return s;
}
std::function<LocalTime()>& Clock() {
    static std::function<LocalTime()> c;
    return c;
}
}  // namespace

void MemoryNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.Id == channel.Id; });
    // A known Id is overwritten in place, so the channel keeps its position in the list.
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
}

int MemoryNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
    scheduled_.push_back(ScheduledNotification{nextId_, channelId, notification});
    // Cancelling does not reset the counter, so ids are not reused; starting at 1 leaves 0 free
    // for failure.
    return nextId_++;
}

void MemoryNotifications::CancelAllScheduledNotifications() {
    scheduled_.clear();
}

void Notifications::SetService(std::shared_ptr<INotificationService> service) {
    Current() = std::move(service);
}

INotificationService& Notifications::Service() {
    // The fallback is stored, so later calls see the same channels and notifications. Setting a
    // null service makes the next call create an empty one.
    if (!Current()) Current() = std::make_shared<MemoryNotifications>();
    return *Current();
}

LocalTime Notifications::Now() {
    // Setting an empty function brings the system clock back.
    return Clock() ? Clock()() : std::chrono::system_clock::now();
}
void Notifications::SetClock(std::function<LocalTime()> clock) {
    Clock() = std::move(clock);
}

}  // namespace engine::sdk
