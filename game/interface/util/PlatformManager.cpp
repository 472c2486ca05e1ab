/*
 * Instantiates a plug-in template at each activation, its path built from the name of
 * currentPlatform.
 */
#include "game/interface/util/PlatformManager.h"

#include <string>

#include "engine/core/World.h"

const char* PlatformManager::Name(PlatformType t) {
    switch (t) {
        case PlatformType::ANDROID_NATIVE:
            return "ANDROID_NATIVE";
        case PlatformType::ANDROID_AMAZON:
            return "ANDROID_AMAZON";
        case PlatformType::ANDROID_HUAWEI:
            return "ANDROID_HUAWEI";
        case PlatformType::IOS_NATIVE:
            return "IOS_NATIVE";
        case PlatformType::DEFAULT:
            return "DEFAULT";
    }
    return "DEFAULT";
}

void PlatformManager::OnEnable() {
    // IOS_NATIVE gives "PluginPrefabs/IOS_NATIVE", so the strings in Name must match the template
    // names.
    engine::Instantiate(std::string("PluginPrefabs/") + Name(currentPlatform));
}
