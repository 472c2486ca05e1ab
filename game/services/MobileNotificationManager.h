#pragma once
// Schedules a week of daily reminders at every launch, after cancelling what the previous
// launch scheduled.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/Notifications.h"

class MobileNotificationManager : public engine::Behaviour {
public:
    static inline float timeToADD = 24;  // hours from now of the next reminder
    std::array<std::string, 7> showNotifications = {
        "It's time to win. Come and Win!",
        "Are You enemy? Come and beat them!",
        "New Player are leveling up.Check them and beat them!",
        "You deserves a win. Come and take it",
        "It's time to Win again!",
        "Are You scared of losing?. Prove them wrong",
        "It's time to Win again!",
    };
    engine::sdk::LocalTime dateFormat;

    // How the platform's culture writes a local date and time (strftime form).
    static inline std::string cultureDateFormat = "%Y-%m-%d %H:%M:%S";
    static inline std::string productName = "Wobbleton";

    void ShowNotifications();
    // `t` written as text in the culture's format and read back; absent when it does not
    // read back as the same second.
    static std::optional<engine::sdk::LocalTime> ThroughCultureText(engine::sdk::LocalTime t);

protected:
    void OnEnable() override;
    void Start() override;
};
