/*
 * Runs AdMobManager against a scripted ads service and checks what it asks for, which loading
 * states and analytics events follow, and when the callers' actions run. The fixture installs the
 * fake service, adds the manager and runs one frame so that it starts up; each test then decides
 * when initialisation completes and which ad events arrive. An event raised on an ad takes effect
 * only in the next frame, because its handling is posted to the main loop. Ads the manager has
 * replaced stay in the service's vectors, so a test can look at a shown ad and its successor
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/Network.h"
#include "engine/sdk/UrlOpener.h"
#include "game/services/AdMobManager.h"
#include "game/shared/Constant.h"
#include "support/GameFixture.h"

using engine::sdk::AdapterState;
using engine::sdk::AdFormat;
using engine::sdk::GAAdError;

namespace {

// An ads service driven by the test: it records what the manager asks and raises the events
// the test chooses (on the test's thread; the threading test uses the real network).
class FakeAd : public engine::sdk::FullScreenAd {
public:
    FakeAd(AdFormat f, std::string unit) : format_(f), unit_(std::move(unit)) {}
    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    // Only counts: no result follows by itself, so the manager stays in Loading until the test
    // raises OnAdLoaded or OnAdFailedToLoad.
    void LoadAd(const engine::sdk::AdRequest&) override { ++loads; }
    // The flag is set by hand and raising OnAdLoaded does not change it, so a test that wants a
    // showable ad does both.
    bool IsLoaded() const override { return loaded; }
    // Opened, reward and closed events do not follow from a show; the test raises the ones it
    // needs, in the order it needs.
    void Show() override { ++shows; }
    // Leaves a mark and frees nothing, so the ad can still be inspected after the manager has let
    // go of it.
    void Destroy() override { destroyed = true; }
    std::string GetMediationAdapterClassName() const override { return adapter; }

    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool destroyed = false;
    std::string adapter = "com.google.ads.mediation.pangle.PangleMediationAdapter";

private:
    AdFormat format_;
    std::string unit_;
};

// One object is both the service and its consent interface, so ad requests and consent calls are
// recorded in the same place.
class FakeAds : public engine::sdk::IMobileAds, public engine::sdk::MediationConsent {
public:
    void Initialize(std::function<void(const engine::sdk::InitializationStatus&)> done) override {
        // Kept and not called, which lets a test examine the manager while initialisation is still
        // pending.
        onInit = std::move(done);
    }
    std::shared_ptr<engine::sdk::FullScreenAd> CreateAd(AdFormat f, const std::string& unit) override {
        // The manager and the vector share ownership, so the ad outlives the manager's interest in
        // it.
        auto ad = std::make_shared<FakeAd>(f, unit);
        (f == AdFormat::Interstitial ? interstitials : rewardeds).push_back(ad);
        return ad;
    }
    MediationConsent& Consent() override { return *this; }
    // std::to_string has no bool overload; the flag is promoted to int, so true is recorded as
    // "applovin=1".
    void SetAppLovinHasUserConsent(bool c) override { consents.push_back("applovin=" + std::to_string(c)); }
    void SetOrvaneGDPRConsent(bool c) override { consents.push_back("orvane=" + std::to_string(c)); }
    void SetPangleGDPRConsent(int v) override { consents.push_back("pangle=" + std::to_string(v)); }

    std::function<void(const engine::sdk::InitializationStatus&)> onInit;
    std::vector<std::shared_ptr<FakeAd>> interstitials;
    std::vector<std::shared_ptr<FakeAd>> rewardeds;
    std::vector<std::string> consents;
};

class AdMobManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The queue is static: steps left over from an earlier test would otherwise run in this
        // world's first frame.
        engine::sdk::MainThreadExecutor::Clear();
        ads = std::make_shared<FakeAds>();
        // Must be in place before the frame below, in which the manager starts and hands over its
        // initialisation callback.
        engine::sdk::MobileAds::SetService(ads);
        // Static as well, so it outlives a test; several tests check that it is empty at the end.
        AdsManager::OnInterstitialAdClosed = nullptr;
        auto* o = world->CreateGameObject("AdsManager");
        manager = o->AddComponent<AdMobManager>();
        // The unit ids are set before the first frame, ahead of the ads that are created with
        // them.
        manager->interstitialID = "unit-i";
        manager->rewardedID = "unit-r";
        world->Frame(1.0f / 60);  // Start: Init
    }
    void TearDown() override {
        engine::sdk::MobileAds::SetService(nullptr);
        engine::sdk::MainThreadExecutor::Clear();
        GameFixture::TearDown();
    }

    // With the default argument the status lists no adapters. The assertion returns from this
    // helper only, so the calling test would go on after a failure here.
    void InitializeWith(std::vector<std::pair<std::string, engine::sdk::AdapterStatus>> adapters = {}) {
        ASSERT_TRUE(ads->onInit);
        ads->onInit(engine::sdk::InitializationStatus{std::move(adapters)});
        world->Frame(1.0f / 60);  // the main loop runs the posted step
    }
    // Raises an ad event the way the service does, then lets the main loop handle it.
    template <class F>
    void Raise(F&& f) {
        f();
        world->Frame(1.0f / 60);
    }
    // The newest interstitial, so after a close this means the replacement; tests that go on
    // raising events for the shown ad keep their own pointer to it. The vector must not be empty,
    // which calls for InitializeWith first.
    FakeAd& Interstitial() { return *ads->interstitials.back(); }
    // As above, but the first rewarded ad also needs about two seconds of game time after
    // initialisation.
    FakeAd& Rewarded() { return *ads->rewardeds.back(); }
    std::vector<engine::sdk::AnalyticsEvent> AdEvents() const { return analytics->OfKind("ad"); }
    int CountDesign(const std::string& name) const {
        int n = 0;
        // Adds one for each exact, case-sensitive match.
        for (auto& e : DesignEvents()) n += e == name;
        return n;
    }

    std::shared_ptr<FakeAds> ads;
    // Not owned: the component belongs to its game object in the world.
    AdMobManager* manager = nullptr;
};

TEST_F(AdMobManagerTest, InitialisationRegistersTheSingletonAndLoadsAnInterstitialThenARewarded) {
    EXPECT_EQ(AdsManager::Instance.get(), manager);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Admob:Initializing"});
    InitializeWith();
    EXPECT_TRUE(manager->isAdMobInitialized);
    ASSERT_EQ(ads->interstitials.size(), 1u);
    EXPECT_EQ(Interstitial().adUnitId(), "unit-i");
    EXPECT_EQ(Interstitial().loads, 1);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loading);
    // The rewarded ad is held back at first; advancing 2.1 s takes the clock just past its
    // two-second delay.
    EXPECT_TRUE(ads->rewardeds.empty());
    world->Advance(2.1);
    ASSERT_EQ(ads->rewardeds.size(), 1u);
    EXPECT_EQ(Rewarded().loads, 1);
    EXPECT_EQ(manager->rAdStatus, AdLoadingStatus::Loading);
    // Comparing the whole list fixes the order and also fails on any additional design event.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Admob:Initializing", "Admob:Initialized",
                                                        "Admob:iAd:Request", "Admob:rAd:Request"}));
}

// InitializeWith is left out on purpose: the service has been asked to initialise but has not
// answered.
TEST_F(AdMobManagerTest, NothingIsLoadedOrRequestedBeforeInitialisation) {
    EXPECT_FALSE(manager->IsInterstitialAdLoaded());
    EXPECT_FALSE(manager->IsRewardedAdLoaded());
    manager->RequestInterstitialAd();
    manager->LoadInterstitialAd("AdMob");
    manager->RequestRewardedAd();
    manager->LoadRewardedAd();
    EXPECT_TRUE(ads->interstitials.empty());
    EXPECT_TRUE(ads->rewardeds.empty());
    bool ran = false, rewarded = false;
    manager->ShowInterstitialAd([&] { ran = true; });
    manager->ShowRewardedAd([&] { rewarded = true; });
    // The interstitial's action carries the game onward, so it runs even without an ad; a reward
    // must be earned, so its action does not.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(rewarded);
}

TEST_F(AdMobManagerTest, TwoLoadsInARowSendOneRequest) {
    InitializeWith();
    // Initialisation has already sent a request, so both calls find the status at Loading and are
    // ignored: one load, one design event and one ad event in total.
    manager->LoadInterstitialAd("AdMob");
    manager->LoadInterstitialAd("AdMob");
    EXPECT_EQ(Interstitial().loads, 1);
    EXPECT_EQ(CountDesign("Admob:iAd:Request"), 1);
    EXPECT_EQ(AdEvents().size(), 1u);
    Raise([&] {
        Interstitial().loaded = true;
        Interstitial().OnAdLoaded();
    });
    manager->LoadInterstitialAd("AdMob");  // Loaded: also ignored
    EXPECT_EQ(Interstitial().loads, 1);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);
}

TEST_F(AdMobManagerTest, AFailedLoadIsRetriedByTheNextLoadRequest) {
    InitializeWith();
    // The failure moves the status from Loading to NoInventory, and that is what lets the next
    // request through.
    Raise([&] { Interstitial().OnAdFailedToLoad({"NoFill"}); });
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_EQ(manager->interstitialAdErrorMessage, "NoFill");
    EXPECT_EQ(CountDesign("Admob:iAd:NoInventory"), 1);
    // The reason goes with the failure, into the transcript and the stored events.
    const auto failures = analytics->OfKind("design");
    const auto failure = std::find_if(failures.begin(), failures.end(),
                                      [](auto& e) { return e.name == "Admob:iAd:NoInventory"; });
    // Stops the test before the end iterator is dereferenced below.
    ASSERT_NE(failure, failures.end());
    EXPECT_EQ(failure->fields, (std::map<std::string, std::string>{{"message", "NoFill"}}));
    manager->LoadInterstitialAd("AdMob");
    // The failed ad object is used again: its second load is counted on the same fake, with no
    // replacement created.
    EXPECT_EQ(Interstitial().loads, 2);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loading);
}

TEST_F(AdMobManagerTest, ShowingAnInterstitialWithNothingLoadedRunsTheActionAndAsksForALoad) {
    InitializeWith();
    // This message is remembered and decides the reason reported later: "Offline" comes out as
    // noAdReason "2".
    Raise([&] { Interstitial().OnAdFailedToLoad({"Offline"}); });
    int ran = 0;
    manager->ShowInterstitialAd([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(CountDesign("AdMob:iAd:ShowCallNoInventory"), 1);
    EXPECT_EQ(CountDesign("Admob:iAd:ShowCall"), 1);
    // One load from initialisation and one asked for by the show that found nothing.
    EXPECT_EQ(Interstitial().loads, 2);
    EXPECT_EQ(Interstitial().shows, 0);
    // Taking the last entry also requires the failed show to be the latest ad event, after the
    // requests.
    const auto ev = AdEvents().back();
    EXPECT_EQ(ev.fields.at("action"), "FailedShow");
    EXPECT_EQ(ev.fields.at("adType"), "Interstitial");
    EXPECT_EQ(ev.fields.at("adSdkName"), "admob");
    EXPECT_EQ(ev.fields.at("adPlacement"), "InterstitialPlacement");
    EXPECT_EQ(ev.fields.at("noAdReason"), "2");
    // The action was run directly, so none may stay behind for a later ad's close to run again.
    EXPECT_EQ(AdsManager::OnInterstitialAdClosed, nullptr);
}

TEST_F(AdMobManagerTest, ARewardedShowWithNothingLoadedNeverRewardsAndReportsTheLastFailure) {
    InitializeWith();
    world->Advance(2.1);
    Raise([&] { Rewarded().OnAdFailedToLoad({"NoFill"}); });
    EXPECT_EQ(manager->rAdStatus, AdLoadingStatus::NoInventory);
    const auto failures = analytics->OfKind("design");
    const auto failure = std::find_if(failures.begin(), failures.end(),
                                      [](auto& e) { return e.name == "Admob:rAd:NoInventory"; });
    ASSERT_NE(failure, failures.end());
    EXPECT_EQ(failure->fields.at("message"), "NoFill");
    bool rewarded = false;
    manager->ShowRewardedAd([&] { rewarded = true; });
    // Gives a reward that was merely delayed time to turn up before the check.
    world->Advance(1);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(Rewarded().shows, 0);
    EXPECT_EQ(Rewarded().loads, 2);  // a new load is asked for
    const auto ev = AdEvents().back();
    EXPECT_EQ(ev.fields.at("action"), "FailedShow");
    EXPECT_EQ(ev.fields.at("adType"), "RewardedVideo");
    EXPECT_EQ(ev.fields.at("adPlacement"), "RewardedPlacemnet");
    // "NoFill" has code 3, the value pinned in the error mapping test below.
    EXPECT_EQ(ev.fields.at("noAdReason"), "3");
}

// Needs no fixture, since the mapping is a static function. Matching is exact: another case, a
// leading space or an empty message all give Unknown. The accepted text is "UnableToPrecached",
// while "UnableToPrecache", spelled like the enumerator, gives Unknown.
TEST(AdMobManagerErrors, FailureMessagesMapToTheServiceErrorCodes) {
    const std::vector<std::pair<std::string, GAAdError>> cases = {
        {"", GAAdError::Unknown},
        {"Unknown", GAAdError::Unknown},
        {"Offline", GAAdError::Offline},
        {"NoFill", GAAdError::NoFill},
        {"nofill", GAAdError::Unknown},
        {"NOFILL", GAAdError::Unknown},
        {"InternalError", GAAdError::InternalError},
        {"InvalidRequest", GAAdError::InvalidRequest},
        {"UnableToPrecached", GAAdError::UnableToPrecache},
        {"UnableToPrecache", GAAdError::Unknown},
        {" NoFill", GAAdError::Unknown},
        {"Timeout", GAAdError::Unknown},
    };
    for (const auto& [message, code] : cases)
        EXPECT_EQ(AdMobManager::GetGAAdError(message), code) << "message \"" << message << "\"";
    // The numbers matter as well as the names, because they are sent as text in noAdReason.
    EXPECT_EQ(static_cast<int>(AdMobManager::GetGAAdError("NoFill")), 3);
    EXPECT_EQ(static_cast<int>(AdMobManager::GetGAAdError("nofill")), 1);
}

TEST_F(AdMobManagerTest, AClosedRewardedAdIsReplacedAndLoadsAtOnceAfterRewarding) {
    InitializeWith();
    world->Advance(2.1);
    Raise([&] {
        Rewarded().loaded = true;
        Rewarded().OnAdLoaded();
    });
    ASSERT_TRUE(manager->IsRewardedAdLoaded());
    int rewards = 0;
    manager->ShowRewardedAd([&] { ++rewards; });
    EXPECT_EQ(Rewarded().shows, 1);
    // Held separately because closing adds a replacement, after which Rewarded() means the new ad.
    auto shown = ads->rewardeds.back();
    Raise([&] { shown->OnAdFullScreenContentOpened(); });
    // The status drops when the ad opens, not when it closes, so an ad on screen no longer counts
    // as loaded.
    EXPECT_EQ(manager->rAdStatus, AdLoadingStatus::NotLoaded);
    // The reward is tied to this event alone: the count is 1 before the close and still 1 after
    // it.
    Raise([&] { shown->OnUserEarnedReward({"coins", 1}); });
    EXPECT_EQ(rewards, 1);
    Raise([&] { shown->OnAdFullScreenContentClosed(); });
    EXPECT_TRUE(shown->destroyed);
    ASSERT_EQ(ads->rewardeds.size(), 2u);
    // The replacement is already loading, unlike an interstitial's, which waits for a request.
    EXPECT_EQ(Rewarded().loads, 1);
    EXPECT_EQ(manager->rAdStatus, AdLoadingStatus::Loading);
    EXPECT_EQ(rewards, 1);
    for (const char* e : {"Admob:rAd:ShowCall", "Admob:rAd:WillDisplay", "Admob:rAd:Displayed",
                          "Admob:rAd:Reward", "Admob:rAd:Closed"})
        EXPECT_EQ(CountDesign(e), 1) << e;
}

TEST_F(AdMobManagerTest, AClosedInterstitialIsReplacedButLoadsOnlyOnTheNextRequest) {
    InitializeWith();
    Raise([&] {
        Interstitial().loaded = true;
        Interstitial().OnAdLoaded();
    });
    int done = 0;
    manager->ShowInterstitialAd([&] { ++done; });
    auto shown = ads->interstitials.back();
    EXPECT_EQ(shown->shows, 1);
    EXPECT_EQ(done, 0);  // held until the ad closes
    // Both events are raised before a single frame, so that frame has to handle the two posted
    // steps.
    Raise([&] {
        shown->loaded = false;
        shown->OnAdFullScreenContentOpened();
        shown->OnAdImpressionRecorded();
    });
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::NotLoaded);
    Raise([&] { shown->OnAdFullScreenContentClosed(); });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(shown->destroyed);
    ASSERT_EQ(ads->interstitials.size(), 2u);
    // The replacement exists but has not been asked to load; the explicit request below takes its
    // count from 0 to 1.
    EXPECT_EQ(Interstitial().loads, 0);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::NotLoaded);
    manager->LoadInterstitialAd("AdMob");
    EXPECT_EQ(Interstitial().loads, 1);
    for (const char* e :
         {"Admob:iAd:WillDisplay", "Admob:iAd:Displayed", "Admob:iAd:Clicked", "Admob:iAd:Closed"})
        EXPECT_EQ(CountDesign(e), 1) << e;
}

TEST_F(AdMobManagerTest, AFailedInterstitialShowDropsTheCompletionAction) {
    InitializeWith();
    Raise([&] {
        Interstitial().loaded = true;
        Interstitial().OnAdLoaded();
    });
    int done = 0;
    manager->ShowInterstitialAd([&] { ++done; });
    // The stored action is discarded here and not run, so a caller cannot count on it after a
    // failed show.
    Raise([&] { Interstitial().OnAdFullScreenContentFailed({"InternalError"}); });
    EXPECT_EQ(manager->interstitialAdErrorMessage, "InternalError");
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);  // unchanged
    EXPECT_EQ(AdsManager::OnInterstitialAdClosed, nullptr);
    // A close arriving after the failure shows that the action is really gone: done stays 0.
    Raise([&] { Interstitial().OnAdFullScreenContentClosed(); });
    EXPECT_EQ(done, 0);
}

TEST_F(AdMobManagerTest, ServiceEventsChangeNothingUntilTheMainLoopRuns) {
    InitializeWith();
    Interstitial().loaded = true;
    // Raised directly and not through Raise, which would run a frame and hide the gap being
    // tested.
    Interstitial().OnAdLoaded();
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loading);
    EXPECT_EQ(CountDesign("Admob:iAd:Loaded"), 0);
    world->Frame(1.0f / 60);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(CountDesign("Admob:iAd:Loaded"), 1);
}

// One adapter reported at initialisation and what must follow from it. Both lists are empty for an
// adapter that is passed over; an announcement can also come without a consent call, as in the
// "x.ironsource.pangle" case.
struct ConsentCase {
    std::string className;
    AdapterState state;
    std::vector<std::string> designEvents;
    std::vector<std::string> consents;
};

TEST_F(AdMobManagerTest, ConsentGoesToTheFirstMatchingAdapterKindOnly) {
    // Three names contain two kinds to show precedence: applovin, ironsource and orvane each win
    // over pangle. For "x.orvane.pangle" only "orvane=1" is recorded and Pangle gets no call.
    const std::vector<ConsentCase> cases = {
        {"com.applovin.pangle.Both", AdapterState::Ready, {"Admob:Consent:AppLovin"}, {"applovin=1"}},
        {"x.ironsource.pangle", AdapterState::Ready, {"Admob:Consent:IronSource"}, {}},
        {"x.orvane.pangle", AdapterState::Ready, {"Admob:Consent:Orvane"}, {"orvane=1"}},
        {"com.google.ads.mediation.pangle.PangleMediationAdapter",
         AdapterState::Ready,
         {"Admob:Consent:pangle"},
         {"pangle=1"}},
        {"com.AppLovin.Adapter", AdapterState::Ready, {}, {}},  // case-sensitive
        {"com.google.ads.mediation.unity.UnityAdapter", AdapterState::Ready, {}, {}},
        {"com.applovin.NotReady", AdapterState::NotReady, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Both recorders are emptied each round because the lists are compared whole.
        analytics->events.clear();
        ads->consents.clear();
        manager->isAdMobInitialized = false;
        // Re-initialise with only this adapter in the map.
        manager->Init();
        InitializeWith({{c.className, {c.state, "desc"}}});
        std::vector<std::string> consentEvents;
        // rfind with position 0 can match only at the start, so this is a prefix test; it leaves
        // out the initialisation and request events logged in the same round.
        for (auto& e : DesignEvents())
            if (e.rfind("Admob:Consent:", 0) == 0) consentEvents.push_back(e);
        EXPECT_EQ(consentEvents, c.designEvents);
        EXPECT_EQ(ads->consents, c.consents);
    }
}

TEST_F(AdMobManagerTest, OnlyTheKnownPlacementsAreAnnounced) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"AdMob", {"Admob:iAd:Request"}},
        {"Spinner", {"iAd:Spinner:Request"}},
        {"Menu", {}},
    };
    InitializeWith();
    for (const auto& [placement, expected] : cases) {
        SCOPED_TRACE(placement);
        // A request is ignored while the status is Loading, so each round first fails the load
        // before it: initialisation's in the first round, the previous placement's afterwards.
        Raise([&] { Interstitial().OnAdFailedToLoad({"NoFill"}); });
        // Cleared after the failure, so that its NoInventory event is not counted against the
        // placement.
        analytics->events.clear();
        const int before = Interstitial().loads;
        manager->LoadInterstitialAd(placement);
        // "Menu" is expected to leave this list empty, yet its load count still rises by one and
        // its ad event is still recorded.
        EXPECT_EQ(DesignEvents(), expected);
        EXPECT_EQ(Interstitial().loads, before + 1);  // every placement loads
        ASSERT_EQ(AdEvents().size(), 1u);
        EXPECT_EQ(AdEvents()[0].fields.at("action"), "Request");
    }
}

TEST_F(AdMobManagerTest, CrossPromotionNeedsTheNetworkAndOpensTheStorePage) {
    auto* small = world->CreateGameObject("SmallCP");
    auto* large = world->CreateGameObject("LargeCP");
    // Both panels start hidden, so being active later can only come from the show calls.
    small->SetActive(false);
    large->SetActive(false);
    manager->smallCP = small;
    manager->fernhollowCP = large;
    manager->DefaultAndroidCPURL = "https://example.org/fernhollow";
    std::vector<std::string> opened;
    // The handler is static and captures a local by reference, so it has to be removed before this
    // test returns.
    engine::sdk::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });

    // Offline, the show calls neither open a panel nor log an event.
    engine::sdk::Network::SetReachability(engine::sdk::NetworkReachability::NotReachable);
    manager->ShowCrossPromotion();
    manager->ShowFNCrossPromotion();
    EXPECT_FALSE(small->activeSelf());
    EXPECT_FALSE(large->activeSelf());
    EXPECT_EQ(CountDesign("CrossPromotion:SmallCP:Show"), 0);

    engine::sdk::Network::SetReachability(engine::sdk::NetworkReachability::ReachableViaCarrierDataNetwork);
    manager->ShowCrossPromotion();
    manager->ShowFNCrossPromotion();
    EXPECT_TRUE(small->activeSelf());
    EXPECT_TRUE(large->activeSelf());
    // A click opens the store page and hides the small panel; closing the large one only hides it,
    // hence a single opened address.
    manager->ClickCrossPromotion();
    manager->CloseFNCrossPromotion();
    EXPECT_FALSE(small->activeSelf());
    EXPECT_FALSE(large->activeSelf());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/fernhollow"});
    // The first entry comes from the fixture's start-up frame; the rest are the four online
    // actions in order, with nothing from the offline attempts.
    EXPECT_EQ(DesignEvents(),
              (std::vector<std::string>{"Admob:Initializing", "CrossPromotion:SmallCP:Show",
                                        "CrossPromotion:FernhollowCP:Show", "CrossPromotion:SmallCP:Click",
                                        "CrossPromotion:FernhollowCP:Close"}));

    // The large panel stands in for an interstitial: not while one is loaded.
    InitializeWith();
    // The network is reachable by now, so only the loaded interstitial can keep the large panel
    // hidden.
    Raise([&] {
        Interstitial().loaded = true;
        Interstitial().OnAdLoaded();
    });
    manager->ShowFNCrossPromotion();
    EXPECT_FALSE(large->activeSelf());
    // The handler and the reachability are shared by the whole process, so both are put back for
    // the tests that follow.
    engine::sdk::UrlOpener::SetHandler(nullptr);
    engine::sdk::Network::SetReachability(engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(AdMobManagerTest, TheManagerSurvivesSceneLoads) {
    InitializeWith();
    world->LoadScene("MainScene");
    // Frames are run after the load so that a manager lost with the old scene would show up in the
    // checks.
    world->Frame(1.0f / 60);
    world->Frame(1.0f / 60);
    ASSERT_TRUE(AdsManager::Instance);
    // The same object must still be registered: a fresh manager put in its place would fail here.
    EXPECT_EQ(AdsManager::Instance.get(), manager);
    EXPECT_TRUE(manager->isAdMobInitialized);
}

}  // namespace
