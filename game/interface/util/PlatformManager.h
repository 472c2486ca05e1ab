#pragma once
// Loads the plug-in template of the platform the game was built for.
#include "engine/core/Component.h"

class PlatformManager : public engine::Behaviour {
public:
    enum class PlatformType {
        ANDROID_NATIVE = 0,
        ANDROID_AMAZON = 1,
        ANDROID_HUAWEI = 2,
        IOS_NATIVE = 3,
        DEFAULT = 4
    };
    PlatformType currentPlatform = PlatformType::DEFAULT;

    static const char* Name(PlatformType t);

protected:
    void OnEnable() override;
};
