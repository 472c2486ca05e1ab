#pragma once
// The game-analytics service: design and progression events. The game talks to the static
// front; the backend is a recording sink in tests and the profile's event store in the app.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ToString(ProgressionStatus s);

struct AnalyticsEvent {
    std::string kind;  // "design", "progression", ...
    std::string name;  // design event id, or the joined progression labels
    std::map<std::string, std::string> fields;
};

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
};

class GameAnalytics {
public:
    static void SetBackend(std::shared_ptr<IGameAnalytics> backend);
    static IGameAnalytics* Backend();

    static void NewDesignEvent(const std::string& eventName);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03, int score);
    static void Send(const AnalyticsEvent& event);  // any other kind of event
};

// Keeps every event in memory, for tests.
class RecordingAnalytics : public IGameAnalytics {
public:
    void Record(const AnalyticsEvent& e) override { events.push_back(e); }
    std::vector<std::string> DesignEvents() const;
    std::vector<AnalyticsEvent> OfKind(const std::string& kind) const;
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine::sdk
