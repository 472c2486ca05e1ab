/*
 * Design events logged before analytics is initialized wait in a queue and go out, oldest first,
 * ahead of the first event logged afterwards. Progression events skip that queue and are sent at
 * once.
 */
#include "game/match/Constant.h"

#include "engine/core/Log.h"

float Constant::TotalCountDownDelay() {
    return totalCountDown * countDownDelay + countDownDelayForStart;
}

void Constant::LogDesignEvent(const std::string& eventName) {
    if (isGAInitialized) {
        // Emptying the queue first keeps the older names ahead of this one.
        EmptyLogStack();
        engine::sdk::GameAnalytics::NewDesignEvent(eventName);
        return;
    }
    cachedLogs.push_back(eventName);
}

void Constant::EmptyLogStack() {
    if (cachedLogs.empty()) return;
    // Swap first: a send that logs again must not see the half-sent queue.
    std::vector<std::string> queued;
    queued.swap(cachedLogs);
    for (const auto& name : queued) engine::sdk::GameAnalytics::NewDesignEvent(name);
}

void Constant::LogProgressionEvent(GAProgressionStatus status, int prize, const std::string& phase,
                                   const std::string& world, const std::string& point) {
    // The "0" goes only into the point that is sent; the log line below shows the point without
    // it.
    engine::sdk::GameAnalytics::NewProgressionEvent(status, world, point + "0", phase, prize);
    Log(std::string("Prog:: ") + engine::sdk::ToString(status) + ":" + point + "Test:");
}

void Constant::Log(const std::string& logString) {
    if (canLog) engine::Log::Info(logString);
}
