#pragma once
// Reads the remotely switchable spin-attack mode once, shortly after start.
#include <string>

#include "engine/core/Component.h"

class remoteConfig : public engine::Behaviour {
public:
    static inline engine::Ref<remoteConfig> _instance;

    // The remote value of `remoteString` (or `defautValue`), without surrounding white space.
    static std::string GetRemoteValue(const std::string& remoteString, const std::string& defautValue);
    void checkrotating();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine CheckRemoteConfigReady();
};
