/*
 * Follows ad events from the game's helpers to the recorded analytics events. The tests call the
 * logging helpers and paid-event handlers directly rather than running a real ad, and read what
 * the recording backend received. A paid impression becomes an app event with the details and then
 * a design event, and the order of the two is checked. The last test covers the start-up of app
 * analytics, whose dependency answer arrives on another thread and takes effect as frames run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/AppAnalytics.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "game/services/AdMobManager.h"
#include "game/services/AdsGA_Helper.h"
#include "game/services/FirebaseAdmobPaidAdEvents.h"
#include "game/services/FirebaseHandler.h"
#include "game/shared/Constant.h"
#include "support/GameFixture.h"

namespace {

class AdTelemetryTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The flag is static and one test turns it off, so it is set both here and in TearDown.
        Constant::RegisterFirebasePaidEvents = true;
        engine::sdk::AppAnalytics::Reset();
    }
    void TearDown() override {
        Constant::RegisterFirebasePaidEvents = true;
        engine::sdk::AppAnalytics::Reset();
        // Callbacks still queued for the main thread are dropped here, so they cannot run in a
        // later test.
        engine::sdk::MainThreadExecutor::Clear();
        GameFixture::TearDown();
    }
};

TEST_F(AdTelemetryTest, GA_LogSendsTheCodeTextUnderAdmobAndNothingOutsideTheTable) {
    // The table is sampled rather than listed in full: code 0, code 41 at the end, and some
    // interstitial and rewarded ones between. 42 below is the first value past the end.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Admob:Initializing"},    {2, "Admob:iAd:Request"},         {19, "Admob:iAdOnLoading:Displayed"},
        {27, "Admob:rAd:Reward"},     {38, "Admob:iAd:adRevenueEvent"}, {39, "Admob:rAd:adRevenueEvent"},
        {41, "Admob:rAd:FailedShow"},
    };
    for (const auto& [value, expected] : cases) {
        analytics->events.clear();
        AdsGA_Helper::GA_Log(static_cast<AdsGAEvents>(value));
        EXPECT_EQ(DesignEvents(), std::vector<std::string>{expected}) << value;
    }
    for (int outside : {42, -1, 100}) {
        analytics->events.clear();
        AdsGA_Helper::GA_Log(static_cast<AdsGAEvents>(outside));
        EXPECT_TRUE(DesignEvents().empty()) << outside;
    }
}

TEST_F(AdTelemetryTest, AppOpenAdLogsUseTheValueName) {
    AdsGA_Helper::AppOpenAd_GA_Log(AdLogType::Loaded);
    AdsGA_Helper::AppOpenAd_GA_Log(AdLogType::DidRecordImpression);
    EXPECT_EQ(DesignEvents(),
              (std::vector<std::string>{"Admob:AppOpenAd:Loaded", "Admob:AppOpenAd:DidRecordImpression"}));
}

// A rewarded ad object whose adapter name the paid handler asks for.
class ServedAd : public engine::sdk::FullScreenAd {
public:
    engine::sdk::AdFormat format() const override { return engine::sdk::AdFormat::Rewarded; }
    const std::string& adUnitId() const override { return unit; }
    void LoadAd(const engine::sdk::AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
    std::string GetMediationAdapterClassName() const override { return adapter; }
    std::string unit = "unit-r";
    std::string adapter = "com.google.ads.mediation.applovin.AppLovinMediationAdapter";
};

class PaidEventTest : public AdTelemetryTest {
protected:
    void SetUp() override {
        AdTelemetryTest::SetUp();
        auto* o = world->CreateGameObject("Ads");
        o->SetActive(false);  // no service start: the test drives the ad objects
        manager = o->AddComponent<AdMobManager>();
        auto* p = world->CreateGameObject("Paid");
        paid = p->AddComponent<FirebaseAdmobPaidAdEvents>();
        paid->admobAdsManager = manager;
    }
    AdMobManager* manager = nullptr;
    FirebaseAdmobPaidAdEvents* paid = nullptr;
    // 123456789012 needs more than 32 bits (their unsigned limit is 4294967295), so a narrowing
    // anywhere on the way would change the reported number.
    engine::sdk::AdValue value{123456789012LL, "EUR", engine::sdk::AdValue::PrecisionType::Precise};
};

TEST_F(PaidEventTest, ARewardedPaidImpressionIsReportedUnchangedThenTheRevenueDesignEvent) {
    auto ad = std::make_shared<ServedAd>();
    manager->rewardedAd = ad;
    paid->RewardedAd_OnPaidEvent(ad.get(), value);
    ASSERT_EQ(analytics->events.size(), 2u);
    const auto& e = analytics->events[0];
    EXPECT_EQ(e.kind, "app");
    EXPECT_EQ(e.name, "paid_ad_impression");
    EXPECT_EQ(e.fields.at("parameters"), "valuemicros,currency,precision,adunitid,network");
    EXPECT_EQ(e.fields.at("valuemicros"), "123456789012");
    EXPECT_EQ(e.fields.at("valuemicros:type"), "long");
    EXPECT_EQ(e.fields.at("currency"), "EUR");
    // The precision goes out as its number, 3 for Precise, and the unit reported next is the short
    // kind "rAd", not the object's own "unit-r".
    EXPECT_EQ(e.fields.at("precision"), "3");
    EXPECT_EQ(e.fields.at("adunitid"), "rAd");
    EXPECT_EQ(e.fields.at("network"), ad->adapter);
    EXPECT_EQ(analytics->events[1].kind, "design");
    EXPECT_EQ(analytics->events[1].name, "Admob:rAd:adRevenueEvent");
}

TEST_F(PaidEventTest, AnInterstitialPaidImpressionCarriesItsKind) {
    auto ad = std::make_shared<ServedAd>();
    // An empty adapter name is passed on as an empty field; the event is not held back for it.
    ad->adapter = "";
    manager->interstitialAd = ad;
    paid->InterstitialAd_OnPaidEvent(ad.get(), value);
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].fields.at("adunitid"), "iAd");
    EXPECT_EQ(analytics->events[0].fields.at("network"), "");
    EXPECT_EQ(analytics->events[1].name, "Admob:iAd:adRevenueEvent");
}

// Two ways of having no ad: first the manager is there but holds none, then the manager itself is
// missing.
TEST_F(PaidEventTest, WithoutAnAdToAttributeItToNothingIsSent) {
    paid->RewardedAd_OnPaidEvent(nullptr, value);
    paid->admobAdsManager = nullptr;
    paid->InterstitialAd_OnPaidEvent(nullptr, value);
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(PaidEventTest, TheSwitchOffSilencesEveryPaidReport) {
    auto ad = std::make_shared<ServedAd>();
    manager->rewardedAd = ad;
    Constant::RegisterFirebasePaidEvents = false;
    // Both entry points are tried, since the second is called without an ad object and needs the
    // switch just as much.
    paid->RewardedAd_OnPaidEvent(ad.get(), value);
    paid->HandleAdPaidEvent("rAd", value, "x");
    EXPECT_TRUE(analytics->events.empty());
}

// A sink that refuses app-analytics events, as a failing analytics library would.
class RefusingAppEvents : public engine::sdk::RecordingAnalytics {
public:
    void Record(const engine::sdk::AnalyticsEvent& e) override {
        // Only the "app" kind throws, so the design event that follows can still be recorded by
        // the base class.
        if (e.kind == "app") throw std::runtime_error("app analytics unavailable");
        RecordingAnalytics::Record(e);
    }
};

TEST_F(PaidEventTest, AFailureWhileLoggingThePaidEventStillSendsTheDesignEvent) {
    auto refusing = std::make_shared<RefusingAppEvents>();
    // This replaces the fixture's recorder, so the checks below read from the refusing one.
    engine::sdk::GameAnalytics::SetBackend(refusing);
    auto ad = std::make_shared<ServedAd>();
    manager->rewardedAd = ad;
    EXPECT_NO_THROW(paid->RewardedAd_OnPaidEvent(ad.get(), value));
    EXPECT_EQ(refusing->DesignEvents(), std::vector<std::string>{"Admob:rAd:adRevenueEvent"});
    EXPECT_TRUE(refusing->OfKind("app").empty());
}

TEST_F(PaidEventTest, PaidImpressionsOfTheServiceReachTheReporterThroughTheManager) {
    paid->gameObject().SetActive(true);
    world->Frame(1.0f / 60);  // Start subscribes to the manager
    auto ad = std::make_shared<ServedAd>();
    manager->rewardedAd = ad;
    // ASSERT rather than EXPECT, because the next line indexes the list. The test then calls the
    // subscribed handler itself, in the place of the manager, whose object is inactive.
    ASSERT_EQ(manager->rewardedPaid.size(), 1u);
    manager->rewardedPaid[0](ad.get(), value);
    ASSERT_EQ(analytics->OfKind("app").size(), 1u);
    EXPECT_EQ(analytics->OfKind("app")[0].fields.at("adunitid"), "rAd");
}

TEST_F(AdTelemetryTest, AppAnalyticsCollectionStartsOnlyWhenTheDependenciesAreThere) {
    for (auto status :
         {engine::sdk::DependencyStatus::Available, engine::sdk::DependencyStatus::UnavailableMissing}) {
        // Collection switched on by the Available case would otherwise still read as enabled in
        // the second case.
        engine::sdk::AppAnalytics::Reset();
        engine::sdk::AppAnalytics::SetDependencyStatus(status);
        std::vector<std::string> errors;
        engine::Log::SetSink([&](engine::Log::Level l, std::string_view m) {
            if (l == engine::Log::Level::Error) errors.emplace_back(m);
        });
        auto* o = world->CreateGameObject("Firebase");
        auto* handler = o->AddComponent<FirebaseHandler>();
        world->Frame(1.0f / 60);
        // The answer comes from another thread; the main loop picks it up.
        for (int i = 0; i < 200 && !handler->dependenciesAvailable && errors.empty(); ++i) {
            // At most 200 rounds of 5 ms, so about a second of sleeping; either outcome, the flag
            // or an error, ends the wait sooner.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            world->Frame(1.0f / 60);
        }
        // The sink writes to the local list, so it must go before that list does.
        engine::Log::SetSink(nullptr);
        const bool ok = status == engine::sdk::DependencyStatus::Available;
        EXPECT_EQ(handler->dependenciesAvailable, ok);
        EXPECT_EQ(engine::sdk::AppAnalytics::IsCollectionEnabled(), ok);
        EXPECT_EQ(errors.size(), ok ? 0u : 1u);
        // EXPECT does not stop the test, so the list is checked again before its first entry is
        // read.
        if (!ok && !errors.empty()) {
            EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos);
        }
        world->Destroy(o);
        world->Frame(1.0f / 60);
    }
}

}  // namespace
