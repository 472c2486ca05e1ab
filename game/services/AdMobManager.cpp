/*
 * Runs the life of the interstitial and rewarded ads: start the service, create an ad, subscribe
 * to it, load it, show it, and replace it once closed. Both formats go through the same Slot
 * methods, and the code around them adds what differs, such as the action to run after an
 * interstitial or the reward callback. Service events are posted to the main loop before they
 * change the manager, so status changes arrive later than the events behind them. An ad must be
 * created before it is subscribed to or loaded, and creation is refused until initialisation has
 * finished.
 */
#include "game/services/AdMobManager.h"

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MainThreadSystem.h"
#include "game/services/AdsGA_Helper.h"
#include "game/shared/Constant.h"

using engine::sdk::AdError;
using engine::sdk::AdFormat;
using engine::sdk::AdValue;
using engine::sdk::GAAdAction;
using engine::sdk::GAAdError;
using engine::sdk::GAAdType;
using engine::sdk::GameAnalytics;
using engine::sdk::MainThreadExecutor;

namespace {
// These strings go out with the ad telemetry, so changing one makes later events stop matching
// earlier ones.
const char* const kNetwork = "admob";
const char* const kInterstitialPlacement = "InterstitialPlacement";
const char* const kRewardedPlacement = "RewardedPlacemnet";

// Wraps a game-thread handler so that it is only posted from the service's thread, and
// skipped if the manager is gone by the time the main loop gets to it.
template <class F>
std::function<void()> OnMain(engine::Ref<AdMobManager> self, F f) {
    return [self, f] {
        MainThreadExecutor::ExecuteInUpdate([self, f] {
            if (auto* m = self.get()) f(*m);
        });
    };
}
// Copies the message out of the error, because the reference is only good during the callback
// while the handler runs later.
template <class F>
std::function<void(const AdError&)> OnMainWithError(engine::Ref<AdMobManager> self, F f) {
    return [self, f](const AdError& e) {
        MainThreadExecutor::ExecuteInUpdate([self, f, message = e.message] {
            if (auto* m = self.get()) f(*m, message);
        });
    };
}
// The paid handler holds its ad weakly: it is stored in that very ad.
template <class SlotMember>
std::function<void(const AdValue&)> PaidOnMain(engine::Ref<AdMobManager> self,
                                               const std::shared_ptr<engine::sdk::FullScreenAd>& ad,
                                               SlotMember slot) {
    std::weak_ptr<engine::sdk::FullScreenAd> sender = ad;
    return [self, sender, slot](const AdValue& value) {
        MainThreadExecutor::ExecuteInUpdate([self, sender, slot, value] {
            auto* m = self.get();
            if (!m) return;
            // Null if the ad was released before the main loop got here, so the paid handlers must
            // accept a null ad.
            auto ad = sender.lock();
            for (auto& h : (m->*slot).paid)
                if (h) h(ad.get(), value);
        });
    };
}
}  // namespace

void AdMobManager::DebugLog(const std::string& line) {
    if (debugLog) engine::Log::Info(line);
}

// Each slot pairs the fixed facts of one format (log tag, type, placement, telemetry events) with
// the manager's own fields for it. The values are matched by position, and the five events run
// loaded, no inventory, displayed, will display, closed, so a swap among them would compile and
// log the wrong event.
AdMobManager::AdMobManager()
    : interstitial_{"iAd",
                    AdFormat::Interstitial,
                    GAAdType::Interstitial,
                    kInterstitialPlacement,
                    AdsGAEvents::InterstitialAdLoaded,
                    AdsGAEvents::InterstitialAdNoInventory,
                    AdsGAEvents::InterstitialAdDisplayed,
                    AdsGAEvents::InterstitialAdWillDisplay,
                    AdsGAEvents::InterstitialAdClosed,
                    interstitialID,
                    interstitialAd,
                    iAdStatus,
                    interstitialAdErrorMessage,
                    interstitialPaid},
      rewarded_{"rAd",
                AdFormat::Rewarded,
                GAAdType::RewardedVideo,
                kRewardedPlacement,
                AdsGAEvents::RewardedAdLoaded,
                AdsGAEvents::RewardedAdNoInventory,
                AdsGAEvents::RewardedAdDisplayed,
                AdsGAEvents::RewardedAdWillDisplay,
                AdsGAEvents::RewardedAdClosed,
                rewardedID,
                rewardedAd,
                rAdStatus,
                rewardedAdErrorMessage,
                rewardedPaid} {}

void AdMobManager::Awake() {
    SetInstance(this);
    engine::DontDestroyOnLoad(gameObject());
    // The service's callbacks reach the game through the main-loop executor, drained each frame.
    world().GetSystem<engine::sdk::MainThreadSystem>();
}

void AdMobManager::Start() {
    DebugLog("bannerID is " + bannerID);
    DebugLog("interstitialID is " + interstitialID);
    DebugLog("rewardedID is " + rewardedID);
    Init();
}

// An ad is null before the first request and between a close and the next request. Handlers
// already posted find the manager gone and do nothing.
void AdMobManager::OnDestroy() {
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

void AdMobManager::Init() {
    AdsGA_Helper::GA_Log(AdsGAEvents::Initializing);
    service_ = engine::sdk::MobileAds::Shared();
    if (!service_) return;  // no ads service in this run: the manager stays uninitialised
    engine::Ref<AdMobManager> self(this);
    // Runs on the service's thread: it only posts, and never touches the manager there.
    service_->Initialize([self](const engine::sdk::InitializationStatus& status) {
        MainThreadExecutor::ExecuteInUpdate([self, status] {
            if (auto* m = self.get()) m->AdmobInitialized(status);
        });
    });
}

// Posts the status just as the callback in Init does, so AdmobInitialized runs from the main loop
// on either route.
void AdMobManager::OnAdmobInitialized(const engine::sdk::InitializationStatus& status) {
    engine::Ref<AdMobManager> self(this);
    MainThreadExecutor::ExecuteInUpdate([self, status] {
        if (auto* m = self.get()) m->AdmobInitialized(status);
    });
}

void AdMobManager::AdmobInitialized(const engine::sdk::InitializationStatus& status) {
    for (const auto& [className, adapter] : status.adapterStatusMap) {
        if (adapter.InitializationState == engine::sdk::AdapterState::Ready) {
            DebugLog("KV >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
        } else {
            DebugLog("KV >> Adapter: " + adapter.Description + " not ready.");
        }
    }
    DebugLog("KV >> AdMob:init");
    AdsGA_Helper::GA_Log(AdsGAEvents::Initialized);
    // Must be set before the requests below, since RequestInterstitialAd and CanLoad both refuse
    // while it is false. The request also comes before the load, which needs an ad to exist.
    isAdMobInitialized = true;
    RequestInterstitialAd();
    LoadInterstitialAd("AdMob");
    // The rewarded ad is requested after a delay of 2, separately from the interstitial; the name
    // must match the registration at the end.
    Invoke("RequestRewardedAdStart", 2);
    for (auto& subscriber : onAdsInitializedEvent)
        if (subscriber) subscriber();
}

// Looks for lower-case fragments anywhere in the adapter's class name, case-sensitively. The first
// match wins, so a name takes one branch at most, and an adapter matching none is passed over
// without a log line.
void AdMobManager::MediationAdapterConsent(const std::string& className) {
    auto has = [&](const char* part) { return className.find(part) != std::string::npos; };
    if (has("applovin")) {
        if (service_) service_->Consent().SetAppLovinHasUserConsent(true);
        DebugLog("KV >> Applovin consent is send");
        Constant::LogDesignEvent("Admob:Consent:AppLovin");
    } else if (has("ironsource")) {
        DebugLog("KV >> IronSource consent is send");
        Constant::LogDesignEvent("Admob:Consent:IronSource");
    } else if (has("orvane")) {
        if (service_) service_->Consent().SetOrvaneGDPRConsent(true);
        DebugLog("KV >> Orvane consent is send");
        Constant::LogDesignEvent("Admob:Consent:Orvane");
    } else if (has("pangle")) {
        if (service_) service_->Consent().SetPangleGDPRConsent(1);
        DebugLog("KV >> pangle consent is send");
        Constant::LogDesignEvent("Admob:Consent:pangle");
    }
}

void AdMobManager::RequestRewardedAdStart() {
    RequestRewardedAd();
    LoadRewardedAd();
}

// ---- The slot both formats share ----

void AdMobManager::Slot::Replace(engine::sdk::IMobileAds& service) {
    // Going back to NotLoaded lets CanLoad accept the new ad. That ad has no handlers yet, so the
    // caller has to subscribe before loading or its events are lost.
    status = AdLoadingStatus::NotLoaded;
    if (ad) ad->Destroy();
    ad = service.CreateAd(format, unitId);
}

// NotLoaded and NoInventory both pass, so a failed load can be tried again on the same ad. Loading
// and Loaded are refused, which prevents a second request while one is pending or an ad is
// waiting.
bool AdMobManager::Slot::CanLoad(bool initialised) const {
    return initialised && ad && status != AdLoadingStatus::Loading && status != AdLoadingStatus::Loaded;
}

// Call only after CanLoad has agreed, as the ad is used without a check. Setting Loading after
// LoadAd does not overwrite a quick result, because the load handlers are posted and change the
// status on a later main-loop pass.
void AdMobManager::Slot::Load() {
    ad->LoadAd(engine::sdk::AdRequest{});
    status = AdLoadingStatus::Loading;
    GameAnalytics::NewAdEvent(GAAdAction::Request, type, kNetwork, placement);
}

// Asks the ad itself rather than the status, which can still say Loading until the posted event
// has been handled.
bool AdMobManager::Slot::IsLoaded(bool initialised) const {
    return initialised && ad && ad->IsLoaded();
}

void AdMobManager::Slot::Show() {
    DebugLog(std::string("KV >> AdMob:") + tag + ":WillDisplay");
    AdsGA_Helper::GA_Log(willDisplay);
    ad->Show();
}

// Sends the last stored error: after a load that failed with "NoFill" the event carries NoFill,
// and with no error stored it carries Unknown.
void AdMobManager::Slot::ReportFailedShow() const {
    GameAnalytics::NewAdEvent(GAAdAction::FailedShow, type, kNetwork, placement, GetGAAdError(errorMessage));
}

void AdMobManager::Slot::Loaded() {
    status = AdLoadingStatus::Loaded;
    DebugLog(std::string("KV >> AdMob:") + tag + ":Loaded");
    AdsGA_Helper::GA_Log(loaded);
    GameAnalytics::NewAdEvent(GAAdAction::Loaded, type, kNetwork, placement);
    DebugLog(std::string("KV >> AdEvent:") + tag + ":Loaded");
}

void AdMobManager::Slot::FailedToLoad(const std::string& message) {
    errorMessage = message;
    status = AdLoadingStatus::NoInventory;
    DebugLog(std::string("KV >> AdMob:") + tag + ":NoInventory :: " + message);
    AdsGA_Helper::GA_Log(noInventory, {{"message", message}});
}

void AdMobManager::Slot::Opening() {
    // An ad that has opened is used up, so the slot stops counting as Loaded before the close
    // arrives.
    status = AdLoadingStatus::NotLoaded;
    DebugLog(std::string("KV >> AdMob:") + tag + ":Displayed");
    AdsGA_Helper::GA_Log(displayed);
    GameAnalytics::NewAdEvent(GAAdAction::Show, type, kNetwork, placement);
}

void AdMobManager::Slot::Closed() {
    if (ad) ad->Destroy();
    // With no ad, CanLoad and IsLoaded both refuse until Replace creates the next one.
    ad.reset();
    status = AdLoadingStatus::NotLoaded;
    DebugLog(std::string("KV >> AdMob:") + tag + ":Closed");
    AdsGA_Helper::GA_Log(closed);
}

// Sets the handlers both formats need. It uses the slot's ad without a check, so Replace must have
// run first. The handlers hold a pointer to member rather than the slot's address, and so reach
// the slot only through a manager that is still alive.
void AdMobManager::SubscribeShared(Slot AdMobManager::*slot) {
    const auto& shared = (this->*slot).ad;
    auto& ad = *shared;
    engine::Ref<AdMobManager> self(this);
    ad.OnAdLoaded = OnMain(self, [slot](AdMobManager& m) { (m.*slot).Loaded(); });
    ad.OnAdFailedToLoad = OnMainWithError(
        self, [slot](AdMobManager& m, const std::string& msg) { (m.*slot).FailedToLoad(msg); });
    ad.OnAdPaid = PaidOnMain(self, shared, slot);
}

// ---- Interstitial ----

void AdMobManager::RequestInterstitialAd() {
    DebugLog("Requesting Interstitial Ad");
    if (!isAdMobInitialized || !service_) return;
    interstitial_.Replace(*service_);
    DebugLog("Interstitial Ad Requested");
    SubscribeInterstitial();
}

void AdMobManager::SubscribeInterstitial() {
    SubscribeShared(&AdMobManager::interstitial_);
    // Has to be the very ad that the slot holds: the shared handlers were set through the slot,
    // and the ones below complete the same ad.
    auto& ad = *interstitialAd;
    engine::Ref<AdMobManager> self(this);
    ad.OnAdFullScreenContentOpened = OnMain(self, [](AdMobManager& m) { m.InterstitialOpening(); });
    ad.OnAdFullScreenContentClosed = OnMain(self, [](AdMobManager& m) { m.InterstitialClosed(); });
    ad.OnAdImpressionRecorded = OnMain(self, [](AdMobManager& m) { m.InterstitialImpression(); });
    ad.OnAdFullScreenContentFailed = OnMainWithError(
        self, [](AdMobManager& m, const std::string& msg) { m.InterstitialFailedToShow(msg); });
}

// The placement chooses only which request is logged. Another value still loads the ad, just
// without that log entry.
void AdMobManager::LoadInterstitialAd(const std::string& placement) {
    if (!interstitial_.CanLoad(isAdMobInitialized)) return;
    if (placement == "AdMob") {
        DebugLog("KV >> AdMob:iAd:LoadRequest");
        AdsGA_Helper::GA_Log(AdsGAEvents::LoadInterstitialAd);
    } else if (placement == "Spinner") {
        DebugLog("KV >> Spinner:iAd:LoadRequest");
        Constant::LogDesignEvent("iAd:Spinner:Request");
    }
    interstitial_.Load();
    DebugLog("KV >> AdEvent:iAd:Request");
}

bool AdMobManager::IsInterstitialAdLoaded() {
    return interstitial_.IsLoaded(isAdMobInitialized);
}

// The action runs in either case: after the ad closes if one is loaded, or at once if not, so the
// caller's flow does not wait on an ad. Without an ad it also starts a load for a later call,
// which CanLoad turns down if one is already under way.
void AdMobManager::ShowInterstitialAd(std::function<void()> action) {
    DebugLog("KV >> AdMob:iAd:ShowCall");
    AdsGA_Helper::GA_Log(AdsGAEvents::ShowInterstitialAd);
    if (IsInterstitialAdLoaded()) {
        if (action) OnInterstitialAdClosed = std::move(action);
        interstitial_.Show();
        return;
    }
    if (action) action();
    LoadInterstitialAd("AdMob");
    Constant::LogDesignEvent("AdMob:iAd:ShowCallNoInventory");
    DebugLog("KV >> AdEvent:iAd:NotLoaded");
    interstitial_.ReportFailedShow();
}

void AdMobManager::InterstitialOpening() {
    interstitial_.Opening();
    DebugLog("KV >> AdEvent:iAd:Show");
}

void AdMobManager::InterstitialImpression() {
    // The impression is what the telemetry counts as a click.
    DebugLog("KV >> AdMob:iAd:Clicked");
    AdsGA_Helper::GA_Log(AdsGAEvents::InterstitialAdClicked);
    GameAnalytics::NewAdEvent(GAAdAction::Clicked, GAAdType::Interstitial, kNetwork, kInterstitialPlacement);
    DebugLog("KV >> AdEvent:iAd:LeaveApplication");
}

void AdMobManager::InterstitialFailedToShow(const std::string& message) {
    interstitialAdErrorMessage = message;
    DebugLog("KV >> AdMob:iAd:FailedToShow :: " + message);
    OnInterstitialAdClosed = nullptr;
}

void AdMobManager::InterstitialClosed() {
    if (OnInterstitialAdClosed) {
        // Cleared before it runs, so that an action that shows another ad keeps its own.
        auto action = std::move(OnInterstitialAdClosed);
        OnInterstitialAdClosed = nullptr;
        action();
        DebugLog("KV >> AdMob:iAd:Closed11");
    }
    interstitial_.Closed();
    DebugLog("KV >> AdEvent:iAd:Closed");
    // Creates and subscribes the next ad but does not load it; that waits for a LoadInterstitialAd
    // call, such as the one ShowInterstitialAd makes when no ad is ready.
    RequestInterstitialAd();
}

// ---- Rewarded ----

void AdMobManager::RequestRewardedAd() {
    if (!isAdMobInitialized || !service_) return;
    rewarded_.Replace(*service_);
    SubscribeRewarded();
}

// Needs the ad made by RequestRewardedAd just before. The reward event has a payload, so it is
// posted by hand here instead of through OnMain, and the payload is not used.
void AdMobManager::SubscribeRewarded() {
    SubscribeShared(&AdMobManager::rewarded_);
    auto& ad = *rewardedAd;
    engine::Ref<AdMobManager> self(this);
    ad.OnAdFullScreenContentOpened = OnMain(self, [](AdMobManager& m) { m.rewarded_.Opening(); });
    ad.OnAdFullScreenContentFailed =
        OnMainWithError(self, [](AdMobManager& m, const std::string& msg) { m.RewardedFailedToShow(msg); });
    ad.OnAdFullScreenContentClosed = OnMain(self, [](AdMobManager& m) { m.RewardedClosed(); });
    ad.OnUserEarnedReward = [self](const engine::sdk::Reward&) {
        MainThreadExecutor::ExecuteInUpdate([self] {
            if (auto* m = self.get()) m->RewardedEarned();
        });
    };
}

void AdMobManager::LoadRewardedAd() {
    if (!rewarded_.CanLoad(isAdMobInitialized)) return;
    DebugLog("KV >> AdMob:rAd:LoadRequest");
    AdsGA_Helper::GA_Log(AdsGAEvents::LoadRewardedAd);
    rewarded_.Load();
}

bool AdMobManager::IsRewardedAdLoaded() {
    return rewarded_.IsLoaded(isAdMobInitialized);
}

void AdMobManager::ShowRewardedAd(RewardUserDelegate callback) {
    if (IsRewardedAdLoaded()) {
        DebugLog("KV >> AdMob:rAd:ShowCall");
        AdsGA_Helper::GA_Log(AdsGAEvents::ShowRewardedAd);
        // Stored before Show so that it is in place when the reward event comes. It also replaces
        // a callback left by an earlier show that earned nothing, so this ad cannot pay for that
        // one.
        rewardUserDelegate = std::move(callback);
        rewarded_.Show();
        return;
    }
    // No advertisement, no reward: the player may press the button again.
    LoadRewardedAd();
    rewarded_.ReportFailedShow();
    DebugLog("KV >> AdEvent:rAd:FailedShow");
}

void AdMobManager::RewardedFailedToShow(const std::string&) {
    // Leaving Loaded lets CanLoad accept a new load on the next try.
    rAdStatus = AdLoadingStatus::NotLoaded;
    DebugLog("KV >> AdMob:rAd:FailedToShow");
}

void AdMobManager::RewardedEarned() {
    DebugLog("KV >> give reward to user after watching rAd");
    // One reward per show: the callback is used up by the ad that earned it.
    auto reward = std::move(rewardUserDelegate);
    rewardUserDelegate = nullptr;
    if (reward) reward();
    AdsGA_Helper::GA_Log(AdsGAEvents::RewardedAdReward);
    GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, kNetwork,
                              kRewardedPlacement);
    DebugLog("KV >> AdEvent:rAd:RewardReceived");
}

// Slot::Closed drops the ad, so a new one must be requested before loading. The reward callback is
// left alone, so a reward event handled after the close still pays.
void AdMobManager::RewardedClosed() {
    rewarded_.Closed();
    RequestRewardedAd();
    LoadRewardedAd();
}

// Compares the whole text exactly: "NoFill" gives NoFill, while a longer message containing that
// word gives Unknown.
GAAdError AdMobManager::GetGAAdError(const std::string& error) {
    if (error.empty() || error == "Unknown") return GAAdError::Unknown;
    if (error == "Offline") return GAAdError::Offline;
    if (error == "NoFill") return GAAdError::NoFill;
    if (error == "InternalError") return GAAdError::InternalError;
    if (error == "InvalidRequest") return GAAdError::InvalidRequest;
    if (error == "UnableToPrecached") return GAAdError::UnableToPrecache;
    return GAAdError::Unknown;
}

// AdmobInitialized calls this one by name through Invoke, so renaming the method means changing
// that string too.
ENGINE_CALLABLE(AdMobManager, RequestRewardedAdStart);
ENGINE_CALLABLE(AdMobManager, Init);
