/*
 * Sets up the local services of a run and prints what earlier runs stored. The settings are loaded
 * first, with the command line's remote configuration file laid over them, and handed to the host,
 * which installs the services in process-wide slots and empties those slots again on destruction.
 * In a headless run a hook called each frame moves the services' clocks to the world's unscaled
 * time. The two printing commands need no host: they open the databases for reading, and treat a
 * store that is not there as an empty result, not an error.
 */
#include "app/ServiceCommands.h"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/AdViewSystem.h"
#include "engine/sdk/EventStore.h"
#include "engine/sdk/MainThreadSystem.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/Network.h"
#include "engine/sdk/NotificationStore.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/OfflineAdNetwork.h"
#include "engine/sdk/RemoteConfigSource.h"

namespace {

// Shown in the machine's time zone. `localtime_r` fills the caller's own struct, where `localtime`
// would share one static buffer.
std::string LocalText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream o;
    o << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return o.str();
}

// The cast drops the fraction of a second: 99.9 prints as second 99. The JSON form keeps the full
// value.
std::string TimeText(double secondsSinceEpoch) {
    return LocalText(static_cast<std::time_t>(secondsSinceEpoch));
}

// The prefix goes before each line; it is what tells queued events from delivered ones in the text
// output.
void PrintText(const std::vector<engine::sdk::StoredEvent>& events, const char* prefix) {
    for (const auto& e : events) {
        std::cout << prefix << TimeText(e.time) << " " << e.session << " " << e.event.kind << " "
                  << e.event.name;
        for (const auto& [k, v] : e.event.fields) std::cout << " " << k << "=" << v;
        std::cout << "\n";
    }
}

// Starts from an explicit array, so that no events give [] and not null.
nlohmann::json ToJson(const std::vector<engine::sdk::StoredEvent>& events) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : events)
        out.push_back({{"id", e.id},
                       {"time", e.time},
                       {"session", e.session},
                       {"kind", e.event.kind},
                       {"name", e.event.name},
                       {"fields", e.event.fields}});
    return out;
}

}  // namespace

engine::sdk::ServiceSettings LoadServiceSettings(const std::filesystem::path& dataDir,
                                                 const std::optional<std::filesystem::path>& remoteConfig,
                                                 bool profileReadable) {
    const auto getenv = [](const char* name) { return std::getenv(name); };
    // With an unreadable profile the file is not tried at all, and the settings come from the
    // environment alone.
    auto settings = profileReadable ? engine::sdk::ServiceSettings::Load(dataDir, getenv)
                                    : engine::sdk::ServiceSettings::FromEnvironment(getenv);
    if (remoteConfig) {
        // A file the player named must be there; only the default one may be missing.
        std::error_code ec;
        // The overloads with an error code report a failed lookup through `ec` instead of
        // throwing, so the player gets the message below: a directory gives "not a file", a
        // missing path "no such file".
        if (!std::filesystem::is_regular_file(*remoteConfig, ec))
            throw engine::sdk::ServiceSettingsError(
                "--remote-config " + remoteConfig->string() + ": " +
                (std::filesystem::exists(*remoteConfig, ec) ? "not a file" : "no such file"));
        // Assigned after loading, so that the command line wins over the file and the environment.
        settings.remoteConfigFile = *remoteConfig;
    }
    return settings;
}

ServiceHost::ServiceHost(const std::filesystem::path& dataDir, engine::sdk::ServiceSettings settings,
                         bool headless, bool keepInProfile, bool scriptPlays) {
    engine::sdk::Network::SetReachability(settings.reachability);
    // Only a headless run without a script has nobody to close an ad, so only there does the view
    // play itself to the end.
    engine::sdk::AdViewSystem::SetAutopilot(headless && !scriptPlays
                                                ? engine::sdk::AdViewSystem::Autopilot::WatchToEnd
                                                : engine::sdk::AdViewSystem::Autopilot::None);
    // Must be set before the ad network is built from these settings. They were passed by value,
    // so the caller's own are not changed.
    settings.ads.gameClock = headless;
    ads_ = std::make_shared<engine::sdk::OfflineAdNetwork>(settings.ads);
    engine::sdk::MobileAds::SetService(ads_);
    // A profile the run cannot keep anything in was reported by the session already.
    if (!keepInProfile) {
        engine::sdk::Notifications::SetService(std::make_shared<engine::sdk::MemoryNotifications>());
    } else {
        try {
            std::string notice;
            // The store can open and still have something to say, which it leaves in `notice`; a
            // store that cannot open throws, and the reminders then live in memory for this run.
            engine::sdk::Notifications::SetService(
                std::make_shared<engine::sdk::NotificationStore>(dataDir / "notifications.db", &notice));
            if (!notice.empty()) engine::Log::Warn(notice);
        } catch (const std::exception& e) {
            engine::Log::Warn(std::string(e.what()) + "; reminders are not kept this run");
            engine::sdk::Notifications::SetService(std::make_shared<engine::sdk::MemoryNotifications>());
        }
    }
    remote_ = std::make_shared<engine::sdk::RemoteConfigSource>(settings.remoteConfigFile,
                                                                settings.remoteConfigDelaySeconds, headless);
    remote_->Start();
    if (headless) {
        // Each frame, before the service callbacks run, the services catch up with the game clock.
        std::weak_ptr<engine::sdk::OfflineAdNetwork> ads = ads_;
        std::weak_ptr<engine::sdk::RemoteConfigSource> remote = remote_;
        engine::sdk::MainThreadSystem::SetBeforeCallbacks([ads, remote](engine::World& world) {
            if (auto r = remote.lock()) r->AdvanceTo(world.unscaledTime());
            if (auto a = ads.lock()) a->AdvanceTo(world.unscaledTime());
        });
    }
}

// The frame hook goes first, before the services it reaches for. The ad and notification slots are
// emptied last.
ServiceHost::~ServiceHost() {
    engine::sdk::MainThreadSystem::SetBeforeCallbacks(nullptr);
    remote_.reset();
    ads_.reset();
    engine::sdk::MobileAds::SetService(nullptr);
    engine::sdk::Notifications::SetService(nullptr);
}

int RunEventsCommand(const std::filesystem::path& dataDir, bool json) {
    const auto file = dataDir / "events.db";
    std::vector<engine::sdk::StoredEvent> delivered, queued;
    try {
        // Without a store both lists stay empty, and the command still succeeds.
        if (auto store = engine::sdk::EventStore::OpenForReading(file)) {
            delivered = store->All();
            queued = store->Pending();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    // Comes before the check for empty lists, so that a reader of the JSON gets both keys, with
    // empty arrays, even when there are no events.
    if (json) {
        std::cout << nlohmann::json{{"events", ToJson(delivered)}, {"queued", ToJson(queued)}}.dump(2)
                  << "\n";
        return 0;
    }
    if (delivered.empty() && queued.empty()) {
        std::cout << "no analytics events in " << dataDir.string() << "\n";
        return 0;
    }
    PrintText(delivered, "");
    PrintText(queued, "queued ");
    return 0;
}

int RunNotificationsCommand(const std::filesystem::path& dataDir) {
    try {
        const auto store = engine::sdk::NotificationStore::OpenForReading(dataDir / "notifications.db");
        // No store and a store without reminders are told apart: the first names the folder and
        // ends here, the second still lists its channels. Both exit with 0.
        if (!store) {
            std::cout << "no notifications scheduled in " << dataDir.string() << "\n";
            return 0;
        }
        for (const auto& c : store->Channels())
            std::cout << "channel " << c.Id << " \"" << c.Name << "\": " << c.Description << " (importance "
                      << static_cast<int>(c.importance) << ")\n";
        const auto scheduled = store->Scheduled();
        if (scheduled.empty()) std::cout << "no notifications scheduled\n";
        for (const auto& s : scheduled)
            std::cout << LocalText(std::chrono::system_clock::to_time_t(s.notification.FireTime)) << " ["
                      << s.channelId << "] " << s.notification.Title << ": " << s.notification.Text << "\n";
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    return 0;
}
