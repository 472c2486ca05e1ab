#include "game/services/remoteConfig.h"

#include "engine/core/World.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/MainThreadSystem.h"
#include "game/shared/Constant.h"

void remoteConfig::Awake() {
    if (!_instance) _instance = this;
    // The remote values are delivered through the service callbacks of the frame.
    world().GetSystem<engine::sdk::MainThreadSystem>();
}

void remoteConfig::Start() {
    StartRoutine(CheckRemoteConfigReady());
}

engine::Routine remoteConfig::CheckRemoteConfigReady() {
    co_await engine::WaitForSeconds(2);
    // One attempt only: values that arrive later wait for the next launch.
    if (engine::sdk::GameAnalytics::IsRemoteConfigsReady()) checkrotating();
}

std::string remoteConfig::GetRemoteValue(const std::string& remoteString, const std::string& defautValue) {
    const std::string v =
        engine::sdk::GameAnalytics::GetRemoteConfigsValueAsString(remoteString, defautValue);
    const auto* ws = " \t\r\n\f\v";
    const auto b = v.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    return v.substr(b, v.find_last_not_of(ws) - b + 1);
}

void remoteConfig::checkrotating() {
    Constant::rotateAttack = GetRemoteValue("rotateAttack", "0").find('1') != std::string::npos;
}
