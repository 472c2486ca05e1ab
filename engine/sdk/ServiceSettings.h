#pragma once
// The settings of the local services: the ad network's fill rate, latency and failure
// messages, network reachability, and the remote configuration file and its delay. Read from
// "services.json" in the profile, then from the environment (which wins).
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/sdk/Network.h"
#include "engine/sdk/OfflineAdNetwork.h"

namespace engine::sdk {

class ServiceSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServiceSettings {
    AdNetworkSettings ads;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::filesystem::path remoteConfigFile;  // the profile's remote_config.json unless set
    double remoteConfigDelaySeconds = 1.0;

    static constexpr const char* kFileName = "services.json";

    // Throws ServiceSettingsError naming the setting (and the file or variable it came from)
    // and what was expected. `getenv` is the environment lookup (tests pass their own).
    static ServiceSettings Load(const std::filesystem::path& dataDir,
                                const std::function<const char*(const char*)>& getenv);
    // The settings of the environment alone, for a profile that cannot be read: no
    // "services.json" and no remote configuration file unless the environment names one.
    static ServiceSettings FromEnvironment(const std::function<const char*(const char*)>& getenv);
};

}  // namespace engine::sdk
