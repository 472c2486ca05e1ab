// The leaderboard's doubled reward through the real ad manager, from the button to the coins;
// and the main menu asking the ad manager for an interstitial as it comes up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MobileAds.h"
#include "engine/ui/Button.h"
#include "game/match/LeaderBoard.h"
#include "game/services/AdMobManager.h"
#include "game/shared/Constant.h"
#include "support/GameFixture.h"

namespace {

using engine::sdk::AdFormat;

// An ads service the test answers for: it counts loads and shows and leaves the events to the test.
class ScriptedAd : public engine::sdk::FullScreenAd {
public:
    ScriptedAd(AdFormat f, std::string unit) : format_(f), unit_(std::move(unit)) {}
    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    void LoadAd(const engine::sdk::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
    void Destroy() override {}
    std::string GetMediationAdapterClassName() const override { return "com.google.ads.mediation.admob"; }

    int loads = 0, shows = 0;
    bool loaded = false;

private:
    AdFormat format_;
    std::string unit_;
};

class ScriptedAds : public engine::sdk::IMobileAds, public engine::sdk::MediationConsent {
public:
    void Initialize(std::function<void(const engine::sdk::InitializationStatus&)> done) override {
        onInit = std::move(done);
    }
    std::shared_ptr<engine::sdk::FullScreenAd> CreateAd(AdFormat f, const std::string& unit) override {
        auto ad = std::make_shared<ScriptedAd>(f, unit);
        (f == AdFormat::Interstitial ? interstitials : rewardeds).push_back(ad);
        return ad;
    }
    MediationConsent& Consent() override { return *this; }
    void SetAppLovinHasUserConsent(bool) override {}
    void SetOrvaneGDPRConsent(bool) override {}
    void SetPangleGDPRConsent(int) override {}

    std::function<void(const engine::sdk::InitializationStatus&)> onInit;
    std::vector<std::shared_ptr<ScriptedAd>> interstitials, rewardeds;
};

class AdRouteTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::sdk::MainThreadExecutor::Clear();
        ads = std::make_shared<ScriptedAds>();
        engine::sdk::MobileAds::SetService(ads);
        AdsManager::OnInterstitialAdClosed = nullptr;
        // As the start-up scene has it: the manager comes first and outlives the scene loads.
        auto* manager = world->CreateGameObject("AdsManager")->AddComponent<AdMobManager>();
        manager->interstitialID = "unit-i";
        manager->rewardedID = "unit-r";
        world->Frame(1.0f / 60);
        ASSERT_TRUE(ads->onInit);
        ads->onInit(engine::sdk::InitializationStatus{});
        world->Frame(1.0f / 60);
        ASSERT_TRUE(AdsManager::Instance);
    }
    void TearDown() override {
        engine::sdk::MobileAds::SetService(nullptr);
        engine::sdk::MainThreadExecutor::Clear();
        GameFixture::TearDown();
    }
    // Raises an ad event as the service does and lets the main loop handle it.
    template <class F>
    void Raise(F&& f) {
        f();
        world->Frame(1.0f / 60);
    }
    int Coins() const { return engine::Prefs::Instance().GetInt("TotalCoins", 1000); }

    std::shared_ptr<ScriptedAds> ads;
};

TEST_F(AdRouteTest, TheDoubledRewardIsPaidWithItsCompleteEventOnlyWhenTheAdIsWatched) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to the end" : "closed early");
        TearDown();
        SetUp();
        world->Advance(2.1);  // the rewarded ad is asked for 2 s after initialisation
        ASSERT_FALSE(ads->rewardeds.empty());
        Raise([&] {
            ads->rewardeds.back()->loaded = true;
            ads->rewardeds.back()->OnAdLoaded();
        });
        engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);  // the table's own events only
        world->LoadSceneNow("MainScene");
        world->AdvanceFrames(1);
        LeaderBoard* board = LeaderBoard::instance.get();
        ASSERT_NE(board, nullptr);
        for (int rank = 4; rank >= 1; --rank)
            board->playersDataArray.push_back({rank, rank == 1 ? "YOU" : "Bot" + std::to_string(rank)});
        const int start = Coins();
        board->DataRetrievingforLeaderBoardCanavs();
        ASSERT_EQ(Coins(), start + 100);
        ASSERT_EQ(Progressions().size(), 1u);

        auto shown = ads->rewardeds.back();
        board->twoXRewardBtn->Click();
        EXPECT_EQ(shown->shows, 1) << "the button asks the ad manager for the rewarded ad";
        EXPECT_EQ(Coins(), start + 100) << "nothing before the ad is watched";
        Raise([&] { shown->OnAdFullScreenContentOpened(); });
        if (watched) Raise([&] { shown->OnUserEarnedReward({"coins", 1}); });
        Raise([&] { shown->OnAdFullScreenContentClosed(); });

        const auto prog = Progressions();
        if (watched) {
            EXPECT_EQ(Coins(), start + 200);
            EXPECT_EQ(board->coinsText->text(), std::to_string(start + 200));
            ASSERT_EQ(prog.size(), 2u);
            EXPECT_EQ(prog[1].fields.at("status"), "Complete");
            EXPECT_EQ(prog[1].fields.at("score"), "100") << "the single amount";
            // Counted as played by now: the table's event named the match before it.
            EXPECT_EQ(prog[1].name, "Wobbleton:Episode0:Mission1");
            EXPECT_FALSE(board->twoXRewardBtn->interactable);
            EXPECT_FALSE(Constant::canInterstitalPlay);
        } else {
            EXPECT_EQ(Coins(), start + 100);
            EXPECT_EQ(prog.size(), 1u);
            EXPECT_TRUE(board->twoXRewardBtn->interactable);
            EXPECT_TRUE(Constant::canInterstitalPlay);
        }
    }
}

TEST_F(AdRouteTest, TheMainMenuAsksForAnInterstitialAsItComesUp) {
    ASSERT_EQ(ads->interstitials.size(), 1u);
    // The one asked for at initialisation found no fill: the next request may load again.
    Raise([&] { ads->interstitials.back()->OnAdFailedToLoad({"NoFill"}); });
    ASSERT_EQ(AdsManager::Instance->iAdStatus, AdLoadingStatus::NoInventory);
    const int before = ads->interstitials.back()->loads;
    engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);
    world->LoadSceneNow("MainScene");
    world->AdvanceFrames(2);
    EXPECT_EQ(ads->interstitials.back()->loads, before + 1);
    EXPECT_EQ(AdsManager::Instance->iAdStatus, AdLoadingStatus::Loading);
}

}  // namespace
