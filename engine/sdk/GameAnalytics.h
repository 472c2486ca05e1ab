#pragma once
// The game-analytics service: design, progression and ad events, and the remote
// configuration values it delivers. The game talks to the static front; the backend is a
// recording sink in tests and the profile's event store in the app.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ToString(ProgressionStatus s);

// The service's ad vocabulary; the error codes are the ones the service documents.
enum class GAAdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class GAAdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
enum class GAAdError {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6
};
const char* ToString(GAAdAction a);
const char* ToString(GAAdType t);

// Which service an event belongs to: the game-analytics one or the app-analytics one.
enum class AnalyticsService { Game, App };

struct AnalyticsEvent {
    std::string kind;  // "design", "progression", "ad", "app"
    std::string name;  // design event id, joined progression labels, ad action, app event name
    std::map<std::string, std::string> fields;
};
AnalyticsService ServiceOf(const AnalyticsEvent& e);

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
    // The service has been started: events held back for it may go out now, in order.
    virtual void Initialize(AnalyticsService) {}
};

class GameAnalytics {
public:
    static void SetBackend(std::shared_ptr<IGameAnalytics> backend);
    static IGameAnalytics* Backend();

    // Starts the service; a second call does nothing more than the first.
    static void Initialize();
    static bool IsInitialized();
    // Marks a service started and lets the backend send what was queued for it.
    static void StartService(AnalyticsService service);

    static void NewDesignEvent(const std::string& eventName);
    // With fields that say more (why an ad failed to load, ...).
    static void NewDesignEvent(const std::string& eventName, std::map<std::string, std::string> fields);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03,
                                    int score);
    static void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                           const std::string& adPlacement);
    static void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                           const std::string& adPlacement, GAAdError noAdReason);
    static void Send(const AnalyticsEvent& event);  // any other kind of event

    // Remote configuration. Values arrive from any thread (the delivery is asynchronous);
    // the game reads them on its own thread.
    static bool IsRemoteConfigsReady();
    static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);
    static void SetRemoteConfigs(std::map<std::string, std::string> values);  // also marks them ready
    static void ClearRemoteConfigs();                                         // not ready, no values
    // Called once when the values become ready (on the delivering thread).
    static void OnRemoteConfigsUpdated(std::function<void()> listener);

    // Forgets the started state and the remote values (tests, and a fresh run).
    static void Reset();
};

// Keeps every event in memory, for tests.
class RecordingAnalytics : public IGameAnalytics {
public:
    void Record(const AnalyticsEvent& e) override { events.push_back(e); }
    void Initialize(AnalyticsService s) override { initialized.push_back(s); }
    std::vector<std::string> DesignEvents() const;
    std::vector<AnalyticsEvent> OfKind(const std::string& kind) const;
    std::vector<AnalyticsEvent> events;
    std::vector<AnalyticsService> initialized;
};

}  // namespace engine::sdk
