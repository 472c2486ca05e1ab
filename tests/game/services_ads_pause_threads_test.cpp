#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/sdk/AdViewSystem.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MainThreadSystem.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/OfflineAdNetwork.h"
#include "engine/ui/Text.h"
#include "game/fighters/Controller.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/match/GameManager.h"
#include "game/services/AdMobManager.h"
#include "support/GameFixture.h"

using engine::sdk::AdViewSystem;

namespace {

// A gameplay match with the game's own ads: the offline network on the game's clock, as in a
// headless run, whose interstitials close as soon as they may (after five seconds).
class AdsOverAMatchTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::sdk::MainThreadExecutor::Clear();
        AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::WatchToEnd);
        engine::sdk::AdNetworkSettings s;
        s.fillRate = 1;
        s.latencySeconds = 0.2;
        s.seed = 5;
        s.gameClock = true;
        network = std::make_shared<engine::sdk::OfflineAdNetwork>(s);
        engine::sdk::MobileAds::SetService(network);
        std::weak_ptr<engine::sdk::OfflineAdNetwork> net = network;
        engine::sdk::MainThreadSystem::SetBeforeCallbacks([net](engine::World& w) {
            if (auto n = net.lock()) n->AdvanceTo(w.unscaledTime());
        });
        AdsManager::OnInterstitialAdClosed = nullptr;
        GameObject* ads = world->CreateGameObject("Ads");
        world->DontDestroyOnLoad(*ads);
        manager = ads->AddComponent<AdMobManager>();
        engine::Prefs::Instance().SetInt("TutorialLevel", 1);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(GameManager::instance && GameManager::instance->gameplayHud);
    }
    void TearDown() override {
        world.reset();
        engine::sdk::MainThreadSystem::SetBeforeCallbacks(nullptr);
        engine::sdk::MobileAds::SetService(nullptr);
        network.reset();
        engine::sdk::MainThreadExecutor::Clear();
        GameFixture::TearDown();
    }
    using GameObject = engine::GameObject;

    // What moves in a match: every fighter's place, the count-down, the zone, the clock.
    struct Snapshot {
        std::vector<engine::Vector3> places;
        std::string countDown;
        float zone = 0;
        double time = 0;
    };
    Snapshot Take() const {
        Snapshot s;
        for (auto* c : world->FindObjectsOfType<Controller>()) s.places.push_back(c->transform().position());
        GameManager* gm = GameManager::instance.get();
        if (gm && gm->gameplayHud && gm->gameplayHud->countDownText)
            s.countDown = gm->gameplayHud->countDownText->text();
        if (gm && gm->zoneDamageController) s.zone = gm->zoneDamageController->transform().localScale().x;
        s.time = world->time();
        return s;
    }
    static bool Moved(const Snapshot& a, const Snapshot& b) {
        if (a.places.size() != b.places.size()) return true;
        for (size_t i = 0; i < a.places.size(); ++i)
            if (engine::math::Distance(a.places[i], b.places[i]) > 1e-4f) return true;
        return false;
    }
    bool AdOnScreen() { return world->GetSystem<AdViewSystem>().current() != nullptr; }

    std::shared_ptr<engine::sdk::OfflineAdNetwork> network;
    AdMobManager* manager = nullptr;
};

// Whenever it comes, an interstitial holds the match under it: nobody moves, the count-down and
// the zone stand, no time passes; the match goes on once the ad is closed.
TEST_F(AdsOverAMatchTest, NothingMovesUnderAnInterstitialAndTheMatchGoesOnAfterIt) {
    struct Case {
        const char* when;
        double at;  // seconds into the match
    };
    const Case cases[] = {{"during the count-down", 5.5}, {"in the fight, the zone shrinking", 34}};
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        world->Advance(c.at - now - 1, 0.02f);
        manager->LoadInterstitialAd("AdMob");  // the match asked for one at its start; this is the next
        world->Advance(1, 0.02f);
        ASSERT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);
        manager->ShowInterstitialAd(nullptr);
        world->Advance(0.1, 0.02f);
        ASSERT_TRUE(AdOnScreen());
        EXPECT_TRUE(world->suspended());
        const Snapshot before = Take();
        ASSERT_FALSE(before.places.empty());
        world->Advance(4.5, 0.02f);
        ASSERT_TRUE(AdOnScreen()) << "the interstitial may be closed after five seconds";
        const Snapshot under = Take();
        EXPECT_FALSE(Moved(before, under)) << "a fighter moved under the ad";
        EXPECT_EQ(under.countDown, before.countDown);
        EXPECT_EQ(under.zone, before.zone);
        EXPECT_EQ(under.time, before.time);

        world->Advance(0.6, 0.02f);  // closed as soon as it may
        EXPECT_FALSE(AdOnScreen());
        EXPECT_FALSE(world->suspended());
        world->Advance(8, 0.02f);
        const Snapshot after = Take();
        // Game time ran only once the ad was gone: the 8 s, and what was left of the 0.6 s.
        EXPECT_GE(after.time - before.time, 8 - 1e-6);
        EXPECT_LE(after.time - before.time, 8.6 + 1e-6);
        if (c.at < 10) {
            EXPECT_NE(after.countDown, before.countDown)
                << "the count-down goes on from " << before.countDown;
        } else {
            EXPECT_TRUE(Moved(before, after)) << "the fight goes on";
            EXPECT_LT(after.zone, before.zone) << "the zone shrinks on";
        }
        now = c.at + 0.1 + 4.5 + 0.6 + 8;
    }
}

// The reported case: Next on the leaderboard shows the interstitial, and the next match (its
// count-down, then the fight) waits until the ad is closed instead of running under it.
TEST_F(AdsOverAMatchTest, TheNextMatchWaitsUntilTheInterstitialIsClosed) {
    world->Advance(6, 0.02f);
    ASSERT_EQ(manager->iAdStatus, AdLoadingStatus::Loaded);
    engine::Ref<GameManager> first = GameManager::instance;
    first->gameplayHud->NextBtn();
    world->Advance(0.1, 0.02f);
    ASSERT_TRUE(AdOnScreen());
    world->Advance(4.5, 0.02f);
    EXPECT_TRUE(first) << "no new match under the ad";
    world->Advance(0.6, 0.02f);
    ASSERT_FALSE(AdOnScreen());
    world->Advance(2.1, 0.02f);  // the scene switch's two seconds, after the ad
    EXPECT_FALSE(first);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "MainScene");
}

}  // namespace
