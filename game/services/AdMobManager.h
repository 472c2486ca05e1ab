#pragma once
// The ad manager over the mobile ads service. The service reports on its own thread; every
// handler here only hands its work to the main-loop executor, so status changes, telemetry
// and reward callbacks all run on the game thread, in the next frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/MobileAds.h"
#include "game/services/AdsManager.h"

class AdMobManager : public AdsManager {
public:
    // Raised once the service is initialised; nothing in the game subscribes.
    static inline std::vector<std::function<void()>> onAdsInitializedEvent;

    std::string appID;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardedID;
    bool isAdMobInitialized = false;
    std::shared_ptr<engine::sdk::FullScreenAd> interstitialAd;
    std::shared_ptr<engine::sdk::FullScreenAd> rewardedAd;
    RewardUserDelegate rewardUserDelegate;
    std::string interstitialAdErrorMessage;
    std::string rewardedAdErrorMessage;

    // Paid impressions, on the game thread: (the ad that earned it, its value).
    using PaidHandler = std::function<void(const engine::sdk::FullScreenAd*, const engine::sdk::AdValue&)>;
    std::vector<PaidHandler> interstitialPaid;
    std::vector<PaidHandler> rewardedPaid;

    // Debug lines go to the developer log only when this is on.
    static inline bool debugLog = false;

    void Init();
    // Called by the service, on its thread.
    void OnAdmobInitialized(const engine::sdk::InitializationStatus& status);
    void MediationAdapterConsent(const std::string& className);
    void RequestRewardedAdStart();

    void RequestInterstitialAd() override;
    void LoadInterstitialAd(const std::string& placement) override;
    bool IsInterstitialAdLoaded() override;
    void ShowInterstitialAd(std::function<void()> action) override;
    void RequestRewardedAd() override;
    void LoadRewardedAd() override;
    bool IsRewardedAdLoaded() override;
    void ShowRewardedAd(RewardUserDelegate rewardUserDelegate) override;

    // The analytics service's error code of a stored ad failure message (exact match).
    static engine::sdk::GAAdError GetGAAdError(const std::string& error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AdmobInitialized(const engine::sdk::InitializationStatus& status);
    void SubscribeInterstitial(const std::shared_ptr<engine::sdk::FullScreenAd>& ad);
    void SubscribeRewarded(const std::shared_ptr<engine::sdk::FullScreenAd>& ad);

    void InterstitialLoaded();
    void InterstitialFailedToLoad(const std::string& message);
    void InterstitialOpening();
    void InterstitialImpression();
    void InterstitialFailedToShow(const std::string& message);
    void InterstitialClosed();
    void RewardedLoaded();
    void RewardedFailedToLoad(const std::string& message);
    void RewardedOpening();
    void RewardedFailedToShow(const std::string& message);
    void RewardedEarned();
    void RewardedClosed();

    static void DebugLog(const std::string& line);

    std::shared_ptr<engine::sdk::IMobileAds> service_;
};
