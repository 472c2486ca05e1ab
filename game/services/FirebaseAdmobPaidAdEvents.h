#pragma once
// Reports the revenue of paid ad impressions to app analytics as "paid_ad_impression",
// followed by the "Admob:" design event of the ad kind.
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/MobileAds.h"

class AdMobManager;

class FirebaseAdmobPaidAdEvents : public engine::Behaviour {
public:
    engine::Ref<AdMobManager> admobAdsManager;

    void InterstitialAd_OnPaidEvent(const engine::sdk::FullScreenAd* sender,
                                    const engine::sdk::AdValue& args);
    void RewardedAd_OnPaidEvent(const engine::sdk::FullScreenAd* sender, const engine::sdk::AdValue& args);
    void HandleAdPaidEvent(const std::string& adType, const engine::sdk::AdValue& args,
                           const std::string& adAdapter);

protected:
    void Start() override;
};
