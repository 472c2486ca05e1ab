#pragma once
// The local services of a run (ads network, remote configuration, reminders) and the
// commands that show what they stored in the profile.
#include <filesystem>
#include <memory>

#include "engine/sdk/ServiceSettings.h"

namespace engine::sdk {
class RemoteConfigSource;
}

// Reads "services.json" in the profile and the WOBBLETON_* environment variables. Throws
// engine::sdk::ServiceSettingsError naming the setting when a value is not acceptable.
engine::sdk::ServiceSettings LoadServiceSettings(const std::filesystem::path& dataDir);

// Starts the services for a run and stops them when destroyed. A profile that cannot hold
// the reminders gives one message on stderr and the run goes on without stored reminders.
class ServiceHost {
public:
    // `playerAtControls`: a person closes the ad view (windowed); otherwise ads play themselves out.
    ServiceHost(const std::filesystem::path& dataDir, const engine::sdk::ServiceSettings& settings,
                bool playerAtControls);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

private:
    std::unique_ptr<engine::sdk::RemoteConfigSource> remote_;
};

// `wobbleton events [--json]`: the analytics events of the profile, delivered then queued.
int RunEventsCommand(const std::filesystem::path& dataDir, bool json);
// `wobbleton notifications`: the notification channels and the scheduled reminders.
int RunNotificationsCommand(const std::filesystem::path& dataDir);
