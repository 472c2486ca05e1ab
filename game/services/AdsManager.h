#pragma once
// Interstitial and rewarded advertisements, reached by the rest of the game through the
// singleton `Instance`. Lives for the whole run. Also carries the cross-promotion banner and
// panel that buttons of its template call.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

class AdsManager : public engine::Behaviour {
public:
    // Run when a rewarded advertisement grants its reward.
    using RewardUserDelegate = std::function<void()>;

    // Absent until an ad manager has been created (and again once it is destroyed).
    static inline engine::Ref<AdsManager> Instance;

    engine::Ref<engine::GameObject> smallCP;
    engine::Ref<engine::GameObject> fernhollowCP;
    engine::Ref<engine::ui::Image> smallCPImage;
    engine::Ref<engine::ui::Image> FnCPImage;
    std::string DefaultFernhollowImage;
    std::string DefaultCPImageLarge;
    std::string DefaultAndroidCPURL;
    std::string DefaultIOSCPURL;
    // Completion action of the interstitial being shown.
    static inline std::function<void()> OnInterstitialAdClosed;
    AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;

    virtual void RequestInterstitialAd() = 0;
    virtual void LoadInterstitialAd(const std::string& placement) = 0;
    virtual bool IsInterstitialAdLoaded() = 0;
    virtual void ShowInterstitialAd(std::function<void()> action) = 0;
    virtual void RequestRewardedAd() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual bool IsRewardedAdLoaded() = 0;
    virtual void ShowRewardedAd(RewardUserDelegate rewardUserDelegate) = 0;

    void ShowCrossPromotion();
    void ClickCrossPromotion();
    void CloseCrossPromotion();
    void ShowFNCrossPromotion();
    void ClickFNCrossPromotion();
    void CloseFNCrossPromotion();

protected:
    static void SetInstance(AdsManager* m) { Instance = m; }
};
