/*
 * Turns app events with typed parameters into the string fields of the shared analytics backend
 * and gates them by the collection switch. LogEvent flattens the parameters and passes the event
 * to GameAnalytics::Send. Switching collection on for the first time starts the App service there.
 * The dependency check is separate and answers with a stored status.
 */
#include "engine/sdk/AppAnalytics.h"

#include <atomic>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/sdk/GameAnalytics.h"

namespace engine::sdk {

namespace {
std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::Available};
// Together the two flags give three states: never switched on, on, and switched off again.
// LogEvent drops events only in the last one.
bool everEnabled = false;
bool enabled = false;

std::string TypeOf(const Parameter& p) {
    if (std::holds_alternative<int64_t>(p.value)) return "long";
    if (std::holds_alternative<double>(p.value)) return "double";
    return "string";
}

std::string ValueText(const Parameter& p) {
    if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&p.value)) {
        std::ostringstream o;
        // 17 significant digits let a double be read back exactly; 0.1 is written as
        // 0.10000000000000001.
        o.precision(17);
        o << *d;
        return o.str();
    }
    return std::get<std::string>(p.value);
}
}  // namespace

const char* ToString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        default:
            return "UnavailableOther";
    }
}

void AppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The status is read before the thread starts, so a later SetDependencyStatus does not alter
    // this answer. The callback runs on the detached thread and must do its own handover to the
    // game thread.
    const DependencyStatus s = dependencyStatus.load();
    std::thread([done = std::move(done), s] {
        if (done) done(s);
    }).detach();
}

void AppAnalytics::SetDependencyStatus(DependencyStatus s) {
    dependencyStatus = s;
}

void AppAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    enabled = on;
    // The service is started once; switching off and on again changes only the flag.
    if (on && !everEnabled) {
        everEnabled = true;
        GameAnalytics::StartService(AnalyticsService::App);
    }
}

bool AppAnalytics::IsCollectionEnabled() {
    return enabled;
}

void AppAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (everEnabled && !enabled) return;
    AnalyticsEvent e{"app", name, {}};
    // Fields are keyed by name; "parameters" keeps the order in which they were given.
    std::string order;
    // Level 3 and mode "hard" become level=3, level:type=long, mode=hard, mode:type=string and
    // parameters=level,mode. A repeated name keeps its last value but is listed twice in the
    // order.
    for (const auto& p : parameters) {
        e.fields[p.name] = ValueText(p);
        e.fields[p.name + ":type"] = TypeOf(p);
        order += (order.empty() ? "" : ",") + p.name;
    }
    e.fields["parameters"] = order;
    GameAnalytics::Send(e);
}

void AppAnalytics::Reset() {
    dependencyStatus = DependencyStatus::Available;
    everEnabled = false;
    enabled = false;
}

}  // namespace engine::sdk
