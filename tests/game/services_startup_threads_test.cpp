/*
 * Plays the start-up scene with an offline ad network, in-memory notifications and consent already
 * stored, and follows the services into the main scene. The first test leaves the network on its
 * own thread, so it waits for the network before each frame and afterwards for the app-analytics
 * answer. The second drives the network from the game clock and plays one seeded run twice,
 * comparing the recorded events frame by frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdViewSystem.h"
#include "engine/sdk/AppAnalytics.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MainThreadSystem.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/OfflineAdNetwork.h"
#include "game/services/AdMobManager.h"
#include "game/services/AdsManager.h"
#include "support/GameFixture.h"

namespace {

// The start-up scene brings up the service objects, which then live through the main scene.
class ServicesAtStartUpTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::sdk::MainThreadExecutor::Clear();
        engine::sdk::AppAnalytics::Reset();
        notifications = std::make_shared<engine::sdk::MemoryNotifications>();
        engine::sdk::Notifications::SetService(notifications);
        engine::sdk::AdNetworkSettings s;
        s.fillRate = 1;
        s.latencySeconds = 0;
        s.seed = 11;
        network = std::make_shared<engine::sdk::OfflineAdNetwork>(s);
        engine::sdk::MobileAds::SetService(network);
        // A returning player: consent was given, so the services start with the launch.
        engine::Prefs::Instance().SetInt("GDPR", 1);
    }
    void TearDown() override {
        // The service objects go with the world before the services they use are withdrawn. The
        // queue is cleared after the network is released, so its late answers are dropped as well.
        world.reset();
        engine::sdk::MobileAds::SetService(nullptr);
        network.reset();
        engine::sdk::Notifications::SetService(nullptr);
        engine::sdk::MainThreadExecutor::Clear();
        engine::sdk::AppAnalytics::Reset();
        GameFixture::TearDown();
    }
    std::shared_ptr<engine::sdk::OfflineAdNetwork> network;
    std::shared_ptr<engine::sdk::MemoryNotifications> notifications;
};

TEST_F(ServicesAtStartUpTest, TheServiceObjectsStartAndTheAdManagerOutlivesTheStartUpScene) {
    world->LoadSceneNow("StartUp");
    // 240 frames are 4 s of game time, which covers the scene change and the rewarded ad,
    // requested about 2 s in.
    for (int i = 0; i < 60 * 4; ++i) {
        network->WaitIdle(false);
        world->Frame(1.0f / 60);
    }
    // The app-analytics dependency answer comes from a thread of its own: wait for it.
    for (int i = 0; i < 2000 && !engine::sdk::AppAnalytics::IsCollectionEnabled(); ++i) {
        // Up to 2000 passes of at least 1 ms give the other thread two seconds or more. Each pass
        // also runs a frame, because the main loop has to pick the answer up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world->Frame(1.0f / 60);
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "MainScene");
    ASSERT_TRUE(AdsManager::Instance);
    // The singleton is held as the base type; the cast checks that it is the AdMob manager and
    // gives access to its status fields.
    auto* ads = dynamic_cast<AdMobManager*>(AdsManager::Instance.get());
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->isAdMobInitialized);
    EXPECT_EQ(ads->iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(ads->rAdStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(notifications->Scheduled().size(), 7u);
    EXPECT_TRUE(engine::sdk::AppAnalytics::IsCollectionEnabled());
    // Consent went to the ready adapters of the network's map.
    const auto consent = network->consent();
    // The fields are optional, so an adapter that was never told compares unequal instead of
    // reading as a refusal.
    EXPECT_EQ(consent.appLovin, std::optional<bool>(true));
    EXPECT_EQ(consent.orvane, std::optional<bool>(true));
    EXPECT_EQ(consent.pangle, std::optional<int>(1));
}

// With the network on the game clock, the same seed gives the same ad story, frame for frame.
TEST_F(ServicesAtStartUpTest, OnTheGameClockASeededRunRepeatsItsAdEvents) {
    // One complete run. World, callback queue, preferences, recorded events and random state are
    // all renewed first, since leftovers from the first run could make the second differ.
    auto run = [&] {
        world.reset();
        engine::sdk::MainThreadExecutor::Clear();
        engine::Prefs::SetInstance(engine::Prefs::InMemory());
        engine::Prefs::Instance().SetInt("GDPR", 1);  // consent given: the services start at launch
        analytics->events.clear();
        engine::Random::InitState(99);
        engine::sdk::AdNetworkSettings s;
        // With half the requests filled, the seed decides which ones fail, so the comparison can
        // cover failures as well as loads.
        s.fillRate = 0.5;
        s.latencySeconds = 0.3;
        s.failureMessages = {"NoFill", "InternalError"};
        s.seed = 5;
        s.gameClock = true;
        auto net = std::make_shared<engine::sdk::OfflineAdNetwork>(s);
        engine::sdk::MobileAds::SetService(net);
        // Before a frame's callbacks run, the network is brought up to the world's time, so its
        // answers fall on the same frame in both runs. The hook shares ownership of the network
        // and is therefore removed at the end of the run.
        engine::sdk::MainThreadSystem::SetBeforeCallbacks(
            [net](engine::World& w) { net->AdvanceTo(w.unscaledTime()); });
        world = std::make_unique<engine::World>();
        world->LoadSceneNow("StartUp");
        std::vector<std::string> story;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            world->Frame(1.0f / 60);
            // Frame 240 is 4 s into the 8 s run. Whether or not an ad is ready by then, both runs
            // must agree.
            if (frame == 60 * 4 && AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd(nullptr);
            // App-analytics waits for an answer from its own thread, so events of kind "app" could
            // land on different frames and are left out. Clearing the list after each frame stamps
            // an event with the frame that recorded it.
            for (auto& e : analytics->events)
                if (e.kind != "app") story.push_back(std::to_string(frame) + " " + e.kind + " " + e.name);
            analytics->events.clear();
        }
        engine::sdk::MainThreadSystem::SetBeforeCallbacks(nullptr);
        world.reset();
        engine::sdk::MobileAds::SetService(nullptr);
        return story;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
    int adEvents = 0;
    // A story line has the form "240 ad name", so the spaces around "ad" match the kind and not
    // part of a name. Requiring more than two such lines keeps two empty stories from passing as
    // equal.
    for (auto& line : first) adEvents += line.find(" ad ") != std::string::npos;
    EXPECT_GT(adEvents, 2);
}

}  // namespace
