#pragma once
// The app-analytics service: a dependency check at start, a collection switch and named
// events with typed parameters. Events are kept by the same backend as game analytics
// (kind "app"); events logged before collection is first switched on wait in its queue.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine::sdk {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* ToString(DependencyStatus s);

struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
    Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

class AppAnalytics {
public:
    // The answer arrives later, on another thread, like the platform's.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // What the check answers (tests and the settings can make it fail).
    static void SetDependencyStatus(DependencyStatus s);

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsCollectionEnabled();

    // Logged when collection is on; queued before it was ever switched on; dropped after
    // it was switched off.
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    static void Reset();
};

}  // namespace engine::sdk
