#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/sdk/AdViewSystem.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/OfflineAdNetwork.h"
#include "game/services/AdMobManager.h"
#include "game/shared/Constant.h"

using engine::sdk::AdViewSystem;
using engine::sdk::MainThreadExecutor;
using engine::sdk::OfflineAdNetwork;

namespace {

// The real network on its own thread, the ad manager in a world on this (the game) thread.
class AdsOnTheirThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadExecutor::Clear();
        analytics = std::make_shared<engine::sdk::RecordingAnalytics>();
        engine::sdk::GameAnalytics::SetBackend(analytics);
        AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::WatchToEnd);
        engine::sdk::AdNetworkSettings s;
        s.fillRate = 1;
        s.latencySeconds = 0;
        s.rewardedLengthSeconds = 1;
        s.interstitialCloseAfterSeconds = 0.5;
        s.seed = 3;
        network = std::make_shared<OfflineAdNetwork>(s);
        engine::sdk::MobileAds::SetService(network);
        world = std::make_unique<engine::World>();
        manager = world->CreateGameObject("Ads")->AddComponent<AdMobManager>();
    }
    void TearDown() override {
        world.reset();
        engine::sdk::MobileAds::SetService(nullptr);
        network.reset();
        MainThreadExecutor::Clear();
        engine::sdk::GameAnalytics::SetBackend(nullptr);
    }
    // One frame after the network has answered everything due.
    void Step() {
        network->WaitIdle(false);
        world->Frame(1.0f / 60);
    }
    void StepFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step();
    }

    std::shared_ptr<engine::sdk::RecordingAnalytics> analytics;
    std::shared_ptr<OfflineAdNetwork> network;
    std::unique_ptr<engine::World> world;
    AdMobManager* manager = nullptr;
};

TEST_F(AdsOnTheirThreadTest, CallbacksChangeNoGameStateUntilTheMainLoopRunsThem) {
    world->Frame(1.0f / 60);  // Start: Init asks the network
    network->WaitIdle();
    // The network has answered on its thread; the answer waits for the main loop.
    EXPECT_GT(MainThreadExecutor::PendingCount(), 0u);
    EXPECT_FALSE(manager->isAdMobInitialized);
    EXPECT_EQ(analytics->DesignEvents(), std::vector<std::string>{"Admob:Initializing"});
    // This frame runs the queued answer, which marks the manager initialised and makes it request
    // an interstitial.
    world->Frame(1.0f / 60);
    EXPECT_TRUE(manager->isAdMobInitialized);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loading);
    network->WaitIdle();
    EXPECT_TRUE(manager->interstitialAd->IsLoaded());         // the network's view
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loading);  // the game's, not yet told
    world->Frame(1.0f / 60);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);
}

TEST_F(AdsOnTheirThreadTest, ARewardedAdWatchedToTheEndPaysOnceAndTheNextOneLoads) {
    StepFor(2.5);  // initialised, interstitial loaded, rewarded requested after 2 s
    Step();
    ASSERT_EQ(manager->rAdStatus, AdLoadingStatus::Loaded);
    int rewards = 0;
    manager->ShowRewardedAd([&] { ++rewards; });
    StepFor(0.5);
    EXPECT_EQ(rewards, 0);  // still on screen
    StepFor(1.5);
    EXPECT_EQ(rewards, 1);
    StepFor(0.2);
    EXPECT_EQ(manager->rAdStatus, AdLoadingStatus::Loaded);  // the replacement has loaded
    // Read again once the replacement has loaded, so a second payout for the same ad would show.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsOnTheirThreadTest, AnInterstitialRunsItsActionWhenClosed) {
    StepFor(0.2);
    ASSERT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);
    int closed = 0;
    manager->ShowInterstitialAd([&] { ++closed; });
    StepFor(0.2);
    EXPECT_EQ(closed, 0);
    StepFor(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(manager->iAdStatus, AdLoadingStatus::NotLoaded);
}

}  // namespace
