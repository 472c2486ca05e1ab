/*
 * Sends analytics events and holds design events back until the session's analytics flag is set.
 * The first design event sent after that drains the queue through EmptyLogStack before going out
 * itself, so events keep the order they were logged in. Progression events skip both flag and
 * queue.
 */
#include "game/shared/Constant.h"

#include "engine/core/Log.h"

float Constant::TotalCountDownDelay() {
    return totalCountDown * countDownDelay + countDownDelayForStart;
}

void Constant::LogDesignEvent(const std::string& eventName, std::map<std::string, std::string> fields) {
    if (isGAInitialized) {
        EmptyLogStack();
        engine::sdk::GameAnalytics::NewDesignEvent(eventName, std::move(fields));
        return;
    }
    cachedLogs->emplace_back(eventName, std::move(fields));
}

void Constant::EmptyLogStack() {
    if (cachedLogs->empty()) return;
    // Swap first: a send that logs again must not see the half-sent queue.
    auto queued = std::move(cachedLogs.get());
    cachedLogs->clear();
    for (auto& [name, fields] : queued) engine::sdk::GameAnalytics::NewDesignEvent(name, std::move(fields));
}

void Constant::LogProgressionEvent(GAProgressionStatus status, int prize, const std::string& phase,
                                   const std::string& world, const std::string& point) {
    // The "0" is joined on here, so a point of "Episode" is sent as "Episode0".
    engine::sdk::GameAnalytics::NewProgressionEvent(status, world, point + "0", phase, prize);
    Log(std::string("Prog:: ") + engine::sdk::ToString(status) + ":" + point + "Test:");
}

void Constant::Log(const std::string& logString) {
    if (canLog) engine::Log::Info(logString);
}
