#pragma once
// Interstitial and rewarded advertisements. Lives for the whole run.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class AdsManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdsManager> Instance;

    virtual void LoadRewardedAd();
    virtual void LoadInterstitialAd(const std::string& placement);
    virtual void ShowInterstitialAd(std::function<void()> onDone);
    virtual void ShowRewardedAd(std::function<void()> onRewardEarned);

protected:
    void Awake() override;
};
