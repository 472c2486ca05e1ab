#include "engine/sdk/GameAnalytics.h"

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
std::shared_ptr<IGameAnalytics>& Current() {
    static std::shared_ptr<IGameAnalytics> b;
    return b;
}
}  // namespace

const char* ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
        default: return "Undefined";
    }
}

void GameAnalytics::SetBackend(std::shared_ptr<IGameAnalytics> backend) { Current() = std::move(backend); }
IGameAnalytics* GameAnalytics::Backend() { return Current().get(); }

void GameAnalytics::Send(const AnalyticsEvent& e) {
    if (Transcript::enabled()) {
        std::string line = e.kind + " " + e.name;
        for (auto& [k, v] : e.fields) line += " " + k + "=" + v;
        Transcript::Say("analytics", line);
    }
    if (Current()) Current()->Record(e);
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) { Send(AnalyticsEvent{"design", eventName, {}}); }

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                        const std::string& p3, int score) {
    Send(AnalyticsEvent{"progression",
                        p1 + ":" + p2 + ":" + p3,
                        {{"status", ToString(status)},
                         {"progression01", p1},
                         {"progression02", p2},
                         {"progression03", p3},
                         {"score", std::to_string(score)}}});
}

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
