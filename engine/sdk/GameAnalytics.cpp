/*
 * Front door for analytics: builds events of several kinds, writes them to the transcript and
 * hands them to the installed backend. The New...Event calls all end in Send, which works with or
 * without a backend. Which services have started is remembered here rather than in the backend, so
 * SetBackend can pass it on to one installed later. Remote config values are a separate store
 * behind their own mutex, with one listener for updates.
 */
#include "engine/sdk/GameAnalytics.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
// A function-local static is created on first use, so static initialisers elsewhere can call in
// without depending on initialisation order.
std::shared_ptr<IGameAnalytics>& Current() {
    static std::shared_ptr<IGameAnalytics> b;
    return b;
}
bool initialized = false;
bool appStarted = false;

// The remote values are written by the delivery thread and read by the game thread.
struct RemoteState {
    std::mutex mutex;
    bool ready = false;
    std::map<std::string, std::string> values;
    std::function<void()> listener;
};
RemoteState& Remote() {
    static RemoteState r;
    return r;
}
}  // namespace

const char* ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        default:
            return "Undefined";
    }
}

const char* ToString(GAAdAction a) {
    switch (a) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
        case GAAdAction::Request:
            return "Request";
        case GAAdAction::Loaded:
            return "Loaded";
        default:
            return "Undefined";
    }
}

const char* ToString(GAAdType t) {
    switch (t) {
        case GAAdType::Video:
            return "Video";
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Playable:
            return "Playable";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::OfferWall:
            return "OfferWall";
        case GAAdType::Banner:
            return "Banner";
        default:
            return "Undefined";
    }
}

// Anything that is not exactly "app" belongs to the game service, including design, progression
// and ad events.
AnalyticsService ServiceOf(const AnalyticsEvent& e) {
    return e.kind == "app" ? AnalyticsService::App : AnalyticsService::Game;
}

// Replaces the backend; null removes it while the started flags stay, so the next backend is
// initialised for the same services.
void GameAnalytics::SetBackend(std::shared_ptr<IGameAnalytics> backend) {
    Current() = std::move(backend);
    // A backend opened after a service started still has to deliver that service's queue.
    if (!Current()) return;
    if (initialized) Current()->Initialize(AnalyticsService::Game);
    if (appStarted) Current()->Initialize(AnalyticsService::App);
}

void GameAnalytics::StartService(AnalyticsService service) {
    // The flag is recorded even without a backend, and SetBackend delivers the start later.
    // Repeated calls reach the backend again.
    if (service == AnalyticsService::App)
        appStarted = true;
    else
        initialized = true;
    if (Current()) Current()->Initialize(service);
}
// The pointer is borrowed: the shared pointer held here keeps ownership, and replacing the backend
// can leave it dangling.
IGameAnalytics* GameAnalytics::Backend() {
    return Current().get();
}

void GameAnalytics::Initialize() {
    // Checked before StartService sets the flag, so repeated calls announce the start only once.
    if (!initialized) Transcript::Say("analytics", "game analytics started");
    StartService(AnalyticsService::Game);
}

bool GameAnalytics::IsInitialized() {
    return initialized;
}

void GameAnalytics::Send(const AnalyticsEvent& e) {
    // The line is built only when the transcript is on. An event such as design "level:start" with
    // the field n=2 reads "design level:start n=2".
    if (Transcript::enabled()) {
        std::string line = e.kind + " " + e.name;
        for (auto& [k, v] : e.fields) line += " " + k + "=" + v;
        Transcript::Say("analytics", line);
    }
    if (Current()) Current()->Record(e);
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) {
    Send(AnalyticsEvent{"design", eventName, {}});
}

void GameAnalytics::NewDesignEvent(const std::string& eventName, std::map<std::string, std::string> fields) {
    Send(AnalyticsEvent{"design", eventName, std::move(fields)});
}

// The event name joins the three parts with colons, and empty parts keep theirs: "world1", "" and
// "" give "world1::". The parts are also stored separately, so readers need not split the name.
void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& p1,
                                        const std::string& p2, const std::string& p3, int score) {
    Send(AnalyticsEvent{"progression",
                        p1 + ":" + p2 + ":" + p3,
                        {{"status", ToString(status)},
                         {"progression01", p1},
                         {"progression02", p2},
                         {"progression03", p3},
                         {"score", std::to_string(score)}}});
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement) {
    // The action doubles as the event name, so ad events can be told apart by name without looking
    // at the fields.
    Send(AnalyticsEvent{"ad",
                        ToString(action),
                        {{"action", ToString(action)},
                         {"adType", ToString(adType)},
                         {"adSdkName", adSdkName},
                         {"adPlacement", adPlacement}}});
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement, GAAdError noAdReason) {
    // Same event as the overload above plus the reason, stored as the enum's number; renumbering
    // GAAdError would change what stored events mean.
    Send(AnalyticsEvent{"ad",
                        ToString(action),
                        {{"action", ToString(action)},
                         {"adType", ToString(adType)},
                         {"adSdkName", adSdkName},
                         {"adPlacement", adPlacement},
                         {"noAdReason", std::to_string(static_cast<int>(noAdReason))}}});
}

bool GameAnalytics::IsRemoteConfigsReady() {
    std::lock_guard lock(Remote().mutex);
    return Remote().ready;
}

// Falls back to the default for a missing key, which includes every key before the first values
// arrive. It returns a copy, so the result stays valid when the values are replaced.
std::string GameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                         const std::string& defaultValue) {
    std::lock_guard lock(Remote().mutex);
    auto it = Remote().values.find(key);
    return it == Remote().values.end() ? defaultValue : it->second;
}

// Replaces the whole set, so keys absent from the new map are gone rather than kept from before.
void GameAnalytics::SetRemoteConfigs(std::map<std::string, std::string> values) {
    std::function<void()> listener;
    {
        std::lock_guard lock(Remote().mutex);
        Remote().values = std::move(values);
        Remote().ready = true;
        listener = Remote().listener;
    }
    // Called after the lock is released, because a listener that reads a value takes the same
    // non-recursive mutex and would otherwise deadlock. It runs on the thread that delivered the
    // values.
    if (listener) listener();
}

// Returns to the state before delivery but keeps the listener, so the next SetRemoteConfigs still
// notifies it.
void GameAnalytics::ClearRemoteConfigs() {
    std::lock_guard lock(Remote().mutex);
    Remote().values.clear();
    Remote().ready = false;
}

// Holds a single listener, and a new one replaces the old. Values that are already there do not
// trigger it, so a late subscriber should check IsRemoteConfigsReady as well.
void GameAnalytics::OnRemoteConfigsUpdated(std::function<void()> listener) {
    std::lock_guard lock(Remote().mutex);
    Remote().listener = std::move(listener);
}

// Clears the started flags and all remote state, listener included, but leaves the backend
// installed.
void GameAnalytics::Reset() {
    initialized = false;
    appStarted = false;
    std::lock_guard lock(Remote().mutex);
    Remote().values.clear();
    Remote().ready = false;
    Remote().listener = nullptr;
}

// Names come back in recorded order with repeats kept, so callers can check both sequence and
// count.
std::vector<std::string> RecordingAnalytics::DesignEvents() const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.kind == "design") out.push_back(e.name);
    return out;
}

std::vector<AnalyticsEvent> RecordingAnalytics::OfKind(const std::string& kind) const {
    std::vector<AnalyticsEvent> out;
    for (auto& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace engine::sdk
