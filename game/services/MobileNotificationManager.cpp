#include "game/services/MobileNotificationManager.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "game/shared/Constant.h"

namespace {
const char* const kChannelId = "channel_id";
}

void MobileNotificationManager::OnEnable() {
    engine::sdk::Notifications::Service().CancelAllScheduledNotifications();
    timeToADD = 24;
}

void MobileNotificationManager::Start() {
    engine::sdk::Notifications::Service().RegisterNotificationChannel(
        {kChannelId, "Default Channel", "Generic notifications", engine::sdk::Importance::Default});
    const auto parsed = ThroughCultureText(engine::sdk::Notifications::Now());
    if (!parsed) {
        Logger::Log("Failed to Convert Date Into a Current Culture Format");
        return;
    }
    dateFormat = *parsed;
    ShowNotifications();
}

void MobileNotificationManager::ShowNotifications() {
    for (int i = 0; i < 7; ++i) {
        engine::sdk::Notification n;
        n.Title = productName;
        n.Text = showNotifications[i];
        n.FireTime = dateFormat + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                      std::chrono::duration<double, std::ratio<3600>>(timeToADD));
        n.SmallIcon = "custom_icon";
        engine::sdk::Notifications::Service().SendNotification(n, kChannelId);
        timeToADD += 24;
    }
}

std::optional<engine::sdk::LocalTime> MobileNotificationManager::ThroughCultureText(
    engine::sdk::LocalTime t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    if (!localtime_r(&secs, &local)) return std::nullopt;
    std::ostringstream out;
    out << std::put_time(&local, cultureDateFormat.c_str());
    std::tm back{};
    std::istringstream in(out.str());
    in >> std::get_time(&back, cultureDateFormat.c_str());
    if (in.fail()) return std::nullopt;
    // The text carries no daylight-saving flag: take the one of the moment it was written at,
    // so that the repeated hour in autumn reads back as itself.
    back.tm_isdst = local.tm_isdst;
    const std::time_t again = std::mktime(&back);
    // A format that loses more than the fraction of a second does not read back.
    if (again == static_cast<std::time_t>(-1) || again != secs) return std::nullopt;
    return std::chrono::system_clock::from_time_t(again);
}
