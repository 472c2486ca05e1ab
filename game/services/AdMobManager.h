#pragma once
// The ad manager over the mobile ads service. The service reports on its own thread; every
// handler here only hands its work to the main-loop executor, so status changes, telemetry
// and reward callbacks all run on the game thread, in the next frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/MobileAds.h"
#include "game/services/AdsGA_Helper.h"
#include "game/services/AdsManager.h"

class AdMobManager : public AdsManager {
public:
    AdMobManager();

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
    // One full-screen format. Its ad object, status and failure message are the fields above
    // (named as the rest of the game knows them); the slot holds what tells the formats apart
    // and the steps they share. What only one format does stays in its operations below.
    struct Slot {
        const char* tag;  // "iAd" or "rAd", in the debug lines
        engine::sdk::AdFormat format;
        engine::sdk::GAAdType type;
        const char* placement;  // of the analytics ad events
        AdsGAEvents loaded, noInventory, displayed, willDisplay, closed;
        const std::string& unitId;
        std::shared_ptr<engine::sdk::FullScreenAd>& ad;
        AdLoadingStatus& status;
        std::string& errorMessage;
        std::vector<PaidHandler>& paid;

        void Replace(engine::sdk::IMobileAds& service);  // a fresh, unloaded ad object
        bool CanLoad(bool initialised) const;            // not already loading or loaded
        void Load();
        bool IsLoaded(bool initialised) const;
        void Show();
        void ReportFailedShow() const;
        // Service events, on the game thread.
        void Loaded();
        void FailedToLoad(const std::string& message);
        void Opening();
        void Closed();  // the ad object is spent
    };

    void AdmobInitialized(const engine::sdk::InitializationStatus& status);
    // The handlers both formats share, posted to the main loop; `slot` finds the slot again there.
    void SubscribeShared(Slot AdMobManager::*slot);
    void SubscribeInterstitial();
    void SubscribeRewarded();

    void InterstitialOpening();
    void InterstitialImpression();
    void InterstitialFailedToShow(const std::string& message);
    void InterstitialClosed();
    void RewardedFailedToShow(const std::string& message);
    void RewardedEarned();
    void RewardedClosed();

    static void DebugLog(const std::string& line);

    std::shared_ptr<engine::sdk::IMobileAds> service_;
    Slot interstitial_;
    Slot rewarded_;
};
