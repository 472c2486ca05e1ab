#pragma once
// Process-wide constants and flags, and the one front for analytics design and
// progression events. Never instantiated; its state lives for the whole process.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/sdk/GameAnalytics.h"

class Constant {
public:
    using GAProgressionStatus = engine::sdk::ProgressionStatus;

    static inline const std::string World = "Wobbleton";
    static inline const std::string Point = "Episode";
    static inline const std::string Phase = "Mission";
    static constexpr float sceneSwitchDelay = 2.0f;
    static constexpr float countDownDelay = 1.0f;
    static constexpr float countDownDelayForStart = 1.0f;
    static constexpr int totalCountDown = 10;
    static constexpr bool canLog = false;

    // Process-wide: the remote configuration and the ad services set them.
    static inline bool rotateAttack = false;
    static inline bool RegisterFirebasePaidEvents = true;
    // The flags and lists below are the session's: its world keeps them (engine::WorldLocal).
    static inline engine::WorldLocal<bool> isGAInitialized{true};
    // Design events logged before analytics started: name and fields.
    static inline engine::WorldLocal<std::vector<std::pair<std::string, std::map<std::string, std::string>>>>
        cachedLogs;
    // Indices into the bot names list drawn this match; names are re-drawn while they are taken.
    static inline engine::WorldLocal<std::vector<int>> assignedBotNames;
    static inline engine::WorldLocal<bool> canInterstitalPlay{true};

    // 11 s: ten count-down numbers and "Fight!", one second each.
    static float TotalCountDownDelay();

    static void LogDesignEvent(const std::string& eventName, std::map<std::string, std::string> fields = {});
    static void EmptyLogStack();
    static void LogProgressionEvent(GAProgressionStatus status, int prize, const std::string& phase,
                                    const std::string& world, const std::string& point);
    static void Log(const std::string& logString);
};

// Debug log front; writes nothing in this build.
class Logger {
public:
    static void Log(const std::string&) {}
    static void LogError(const std::string&) {}
    static void LogWarning(const std::string&) {}
};
