/*
 * Subscribes to the ad manager's paid-impression lists and turns each report into an app analytics
 * event followed by a design event. Both handlers first look up the adapter of the manager's
 * current ad, then send the revenue, then the design event. A failed lookup drops both events,
 * whereas a failed revenue send is swallowed further down and leaves the design event in place.
 * One switch in Constant turns the whole path off.
 */
#include "game/services/FirebaseAdmobPaidAdEvents.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/sdk/AppAnalytics.h"
#include "game/services/AdMobManager.h"
#include "game/services/AdsGA_Helper.h"
#include "game/shared/Constant.h"

namespace {
// The adapter that served the manager's current ad; throws when there is no ad to ask.
std::string AdapterOf(const engine::Ref<AdMobManager>& manager, bool rewarded) {
    // Both throws are caught in the paid handlers below, so they abandon that one report without
    // reaching the manager that raised it.
    if (!manager) throw std::runtime_error("no ad manager");
    const auto& ad = rewarded ? manager->rewardedAd : manager->interstitialAd;
    if (!ad) throw std::runtime_error("no ad object");
    return ad->GetMediationAdapterClassName();
}
}  // namespace

void FirebaseAdmobPaidAdEvents::Start() {
    if (!admobAdsManager) admobAdsManager = engine::FindObjectOfType<AdMobManager>(true);
    // There is no later attempt: without a manager at this point, this component receives no paid
    // events.
    if (!admobAdsManager) return;
    // The handlers stay in the manager's lists after this component is gone, as nothing removes
    // them. Capturing a Ref instead of a bare `this` lets each call test whether the component
    // still exists.
    engine::Ref<FirebaseAdmobPaidAdEvents> self(this);
    admobAdsManager->interstitialPaid.push_back(
        [self](const engine::sdk::FullScreenAd* s, const engine::sdk::AdValue& v) {
            if (self) self->InterstitialAd_OnPaidEvent(s, v);
        });
    admobAdsManager->rewardedPaid.push_back(
        [self](const engine::sdk::FullScreenAd* s, const engine::sdk::AdValue& v) {
            if (self) self->RewardedAd_OnPaidEvent(s, v);
        });
}

void FirebaseAdmobPaidAdEvents::InterstitialAd_OnPaidEvent(const engine::sdk::FullScreenAd*,
                                                           const engine::sdk::AdValue& args) {
    if (!Constant::RegisterFirebasePaidEvents) return;
    try {
        Logger::Log("KV >> Admob:iad:OnPaidEvent ");
        // The adapter is resolved while the arguments are being built, so a throw there happens
        // before either event is sent.
        HandleAdPaidEvent("iAd", args, AdapterOf(admobAdsManager, false));
        AdsGA_Helper::GA_Log(AdsGAEvents::InterstitialAdPaidEvent);
    } catch (const std::exception&) {
        // A paid event that cannot be attributed is dropped.
    }
}

void FirebaseAdmobPaidAdEvents::RewardedAd_OnPaidEvent(const engine::sdk::FullScreenAd*,
                                                       const engine::sdk::AdValue& args) {
    if (!Constant::RegisterFirebasePaidEvents) return;
    try {
        Logger::Log("KV >> Admob:rad:OnPaidEvent");
        HandleAdPaidEvent("rAd", args, AdapterOf(admobAdsManager, true));
        AdsGA_Helper::GA_Log(AdsGAEvents::RewardedAdPaidEvent);
    } catch (const std::exception&) {
    }
}

void FirebaseAdmobPaidAdEvents::HandleAdPaidEvent(const std::string& adType, const engine::sdk::AdValue& args,
                                                  const std::string& adAdapter) {
    // Repeated here because this method is public and can be called without passing through the
    // handlers' own check.
    if (!Constant::RegisterFirebasePaidEvents) return;
    try {
        Logger::Log("KV >> HandleAdPaidEvent : " + adAdapter);
        // The value is in millionths of the currency unit: 5000 with "USD" means 0.005 dollars.
        engine::sdk::AppAnalytics::LogEvent("paid_ad_impression",
                                            {{"valuemicros", args.Value},
                                             {"currency", args.CurrencyCode},
                                             {"precision", static_cast<int>(args.Precision)},
                                             {"adunitid", adType},
                                             {"network", adAdapter}});
    } catch (const std::exception&) {
        // Revenue reporting never takes the game down; the design event still follows.
    }
}
