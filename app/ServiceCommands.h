#pragma once
// The local services of a run (ads network, remote configuration, reminders) and the
// commands that show what they stored in the profile.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/sdk/ServiceSettings.h"

namespace engine::sdk {
class OfflineAdNetwork;
class RemoteConfigSource;
}  // namespace engine::sdk

// Reads "services.json" in the profile (unless the profile cannot be read, which was said
// already) and the WOBBLETON_* environment variables; an explicit `remoteConfig`
// (--remote-config) wins and must exist. Throws engine::sdk::ServiceSettingsError naming the
// setting when a value is not acceptable.
engine::sdk::ServiceSettings LoadServiceSettings(const std::filesystem::path& dataDir,
                                                 const std::optional<std::filesystem::path>& remoteConfig,
                                                 bool profileReadable = true);

// Starts the services for a run and stops them when destroyed. A profile that cannot hold
// the reminders gives one message on stderr and the run goes on without stored reminders.
class ServiceHost {
public:
    // Headless runs: ads play themselves out, and the ad network and the remote configuration
    // answer on the game's clock so that a seeded run repeats exactly. Windowed runs: the player
    // closes the ad view, and the services answer on real time. A headless run played by an
    // input script (`scriptPlays`) leaves the closing to the script, as a window does.
    // The reminders are kept in the profile only when `keepInProfile` (the run holds it).
    ServiceHost(const std::filesystem::path& dataDir, engine::sdk::ServiceSettings settings, bool headless,
                bool keepInProfile, bool scriptPlays = false);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

private:
    std::shared_ptr<engine::sdk::OfflineAdNetwork> ads_;
    std::shared_ptr<engine::sdk::RemoteConfigSource> remote_;
};

// `wobbleton events [--json]`: the analytics events of the profile, delivered then queued.
int RunEventsCommand(const std::filesystem::path& dataDir, bool json);
// `wobbleton notifications`: the notification channels and the scheduled reminders.
int RunNotificationsCommand(const std::filesystem::path& dataDir);
