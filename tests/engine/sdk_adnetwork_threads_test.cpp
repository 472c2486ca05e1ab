/*
 * Checks an ad network that answers on a thread of its own, and the executor queue that carries
 * work over to the game thread. A test subscribes a Recorder to an ad, calls LoadAd or Show, and
 * waits with WaitIdle before reading what was reported and on which thread. Showing crosses over
 * twice: the view opens when the test runs the executor's pending work, and its answer goes back
 * to the network's thread. The later tests replace real waiting with a game clock moved by
 * AdvanceTo. Executor and reachability are process-wide, so the fixture resets both around each
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/Network.h"
#include "engine/sdk/OfflineAdNetwork.h"

using engine::sdk::AdFormat;
using engine::sdk::AdNetworkSettings;
using engine::sdk::AdPresentation;
using engine::sdk::AdViewOutcome;
using engine::sdk::MainThreadExecutor;
using engine::sdk::Network;
using engine::sdk::NetworkReachability;
using engine::sdk::OfflineAdNetwork;

namespace {

// A view the test answers by hand (on the test's thread, standing in for the game thread).
class ManualView : public engine::sdk::IAdView {
public:
    // Keeps the answer callback instead of calling it, so the ad stays open until the test calls
    // pending. It runs inside RunPending on the test's own thread, which is why no lock is needed.
    void Present(const AdPresentation& p, std::function<void(const AdViewOutcome&)> done) override {
        presented.push_back(p);
        pending = std::move(done);
    }
    std::vector<AdPresentation> presented;
    // Holds the latest presentation's callback only, and is empty until Present has run. Calling
    // it before then would throw std::bad_function_call.
    std::function<void(const AdViewOutcome&)> pending;
};

// Everything an ad object reports, with the thread it came on.
struct Recorder {
    // Guards both lists, which the network's thread fills while the test's thread may be reading.
    std::mutex mutex;
    std::vector<std::string> events;
    // The tests read this directly, without the lock, so they do so only after WaitIdle or
    // AdvanceTo has returned.
    std::vector<std::thread::id> threads;
    // Both entries are added under one lock, so the thread at an index belongs to the event at the
    // same index.
    void Add(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Call it before LoadAd, or an early answer would go unrecorded. The callbacks hold a pointer
    // to this recorder, so it must outlive the last event the network can raise.
    void Subscribe(engine::sdk::FullScreenAd& ad) {
        ad.OnAdLoaded = [this] { Add("loaded"); };
        ad.OnAdFailedToLoad = [this](const engine::sdk::AdError& e) { Add("failed:" + e.message); };
        ad.OnAdFullScreenContentOpened = [this] { Add("opened"); };
        ad.OnAdImpressionRecorded = [this] { Add("impression"); };
        ad.OnAdPaid = [this](const engine::sdk::AdValue& v) {
            Add("paid:" + std::to_string(v.Value) + v.CurrencyCode);
        };
        ad.OnAdFullScreenContentFailed = [this](const engine::sdk::AdError& e) {
            Add("showfailed:" + e.message);
        };
        ad.OnUserEarnedReward = [this](const engine::sdk::Reward&) { Add("reward"); };
        ad.OnAdFullScreenContentClosed = [this] { Add("closed"); };
    }
};

class OfflineAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadExecutor::Clear();
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        MainThreadExecutor::Clear();
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // A fill of 1 serves each request and 0 serves none. Zero latency keeps WaitIdle short, and
    // the fixed seed makes results at rates in between repeatable.
    AdNetworkSettings Settings(double fill) {
        AdNetworkSettings s;
        s.fillRate = fill;
        s.latencySeconds = 0;
        s.seed = 7;
        return s;
    }
};

TEST_F(OfflineAdNetworkTest, InitialisationReportsTheAdaptersOnTheNetworkThread) {
    OfflineAdNetwork net(Settings(1));
    std::atomic<bool> done{false};
    std::thread::id on;
    engine::sdk::InitializationStatus status;
    net.Initialize([&](const engine::sdk::InitializationStatus& s) {
        status = s;
        on = std::this_thread::get_id();
        // Set last: the atomic store publishes status and on, which are plain variables, to the
        // test's thread once it sees true.
        done = true;
    });
    net.WaitIdle();
    ASSERT_TRUE(done);
    EXPECT_EQ(on, net.threadId());
    EXPECT_NE(on, std::this_thread::get_id());
    ASSERT_EQ(status.adapterStatusMap.size(), AdNetworkSettings::DefaultAdapters().size());
    int notReady = 0;
    for (auto& [name, st] : status.adapterStatusMap)
        notReady += st.InitializationState == engine::sdk::AdapterState::NotReady;
    EXPECT_EQ(notReady, 1);
}

TEST_F(OfflineAdNetworkTest, RequestsFillFailOrGoOfflineAsConfigured) {
    struct Case {
        double fill;
        std::vector<std::string> failures;
        NetworkReachability reach;
        std::string expected;
    };
    // The failure message matters only when a request is not filled, and being offline wins over a
    // fill rate of 1 with a message of its own.
    const std::vector<Case> cases = {
        {1, {"NoFill"}, NetworkReachability::ReachableViaLocalAreaNetwork, "loaded"},
        {1, {"NoFill"}, NetworkReachability::ReachableViaCarrierDataNetwork, "loaded"},
        {0, {"NoFill"}, NetworkReachability::ReachableViaLocalAreaNetwork, "failed:NoFill"},
        {0, {"InternalError"}, NetworkReachability::ReachableViaLocalAreaNetwork, "failed:InternalError"},
        {1, {"NoFill"}, NetworkReachability::NotReachable, "failed:Offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Network::SetReachability(c.reach);
        auto s = Settings(c.fill);
        s.failureMessages = c.failures;
        OfflineAdNetwork net(s);
        Recorder rec;
        auto ad = net.CreateAd(AdFormat::Interstitial, "unit");
        rec.Subscribe(*ad);
        ad->LoadAd({});
        net.WaitIdle();
        EXPECT_EQ(rec.Events(), std::vector<std::string>{c.expected});
        EXPECT_EQ(ad->IsLoaded(), c.expected == "loaded");
        if (ad->IsLoaded()) {
            // The ad names the adapter that served it, which must be one from the settings that is
            // ready; one that is not ready may not fill.
            const auto adapter = ad->GetMediationAdapterClassName();
            bool listed = false;
            for (auto& [name, st] : s.adapters)
                listed =
                    listed || (name == adapter && st.InitializationState == engine::sdk::AdapterState::Ready);
            EXPECT_TRUE(listed) << adapter;
        }
        EXPECT_EQ(rec.threads.front(), net.threadId());
        // The network is new for each case, so the count is 1, and a request that failed offline
        // is counted as well.
        EXPECT_EQ(net.requestsReceived(), 1);
    }
}

TEST_F(OfflineAdNetworkTest, AFillRateBetweenServesAboutThatShare) {
    OfflineAdNetwork net(Settings(0.5));
    Recorder rec;
    // Keeps the ads alive until their answers have arrived.
    std::vector<std::shared_ptr<engine::sdk::FullScreenAd>> ads;
    for (int i = 0; i < 400; ++i) {
        ads.push_back(net.CreateAd(AdFormat::Rewarded, "unit"));
        rec.Subscribe(*ads.back());
        ads.back()->LoadAd({});
    }
    net.WaitIdle();
    int loaded = 0;
    for (auto& e : rec.Events()) loaded += e == "loaded";
    // The expected number is 400 x 0.5 = 200. Independent draws would have a standard deviation of
    // 10, so the limits are six of those away on either side.
    EXPECT_GT(loaded, 140);
    EXPECT_LT(loaded, 260);
}

TEST_F(OfflineAdNetworkTest, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        auto view = std::make_shared<ManualView>();
        OfflineAdNetwork net(Settings(1), view);
        Recorder rec;
        auto ad = net.CreateAd(AdFormat::Rewarded, "unit");
        rec.Subscribe(*ad);
        ad->LoadAd({});
        net.WaitIdle();
        ad->Show();
        net.WaitIdle();
        // The ad is used up by Show itself, before its view has opened.
        EXPECT_FALSE(ad->IsLoaded());
        // The view opens on the game thread, through the executor.
        EXPECT_TRUE(view->presented.empty());
        MainThreadExecutor::RunPending();
        ASSERT_EQ(view->presented.size(), 1u);
        EXPECT_EQ(view->presented[0].format, AdFormat::Rewarded);
        EXPECT_EQ(view->presented[0].adapterClassName, ad->GetMediationAdapterClassName());
        // Stands in for the viewer finishing or leaving early. The reports that follow come from
        // the network's thread again, so the test has to wait once more.
        view->pending(AdViewOutcome{watched});
        net.WaitIdle();
        std::vector<std::string> expected{"loaded", "opened", "impression", "paid:31000USD"};
        // The reward comes before the close, so a game can rely on having it by the time the ad
        // reports closed.
        if (watched) expected.push_back("reward");
        expected.push_back("closed");
        EXPECT_EQ(rec.Events(), expected);
        for (auto id : rec.threads) EXPECT_EQ(id, net.threadId());
    }
}

TEST_F(OfflineAdNetworkTest, ShowingWithoutAFillFailsAndADestroyedAdIsSilent) {
    OfflineAdNetwork net(Settings(0));
    Recorder rec;
    auto ad = net.CreateAd(AdFormat::Interstitial, "unit");
    rec.Subscribe(*ad);
    ad->Show();
    net.WaitIdle();
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"showfailed:Unknown"});
    // With a fill of 0 both calls below would otherwise report a failure, so a count still at 1
    // shows that the destroyed ad says nothing.
    ad->Destroy();
    ad->LoadAd({});
    ad->Show();
    net.WaitIdle();
    EXPECT_EQ(rec.Events().size(), 1u);
}

TEST_F(OfflineAdNetworkTest, ConsentSettingsAreKept) {
    OfflineAdNetwork net(Settings(1));
    net.Consent().SetAppLovinHasUserConsent(true);
    net.Consent().SetPangleGDPRConsent(1);
    const auto c = net.consent();
    EXPECT_EQ(c.appLovin, std::optional<bool>(true));
    EXPECT_EQ(c.pangle, std::optional<int>(1));
    // A consent that was not set stays empty, which keeps no answer apart from a refusal.
    EXPECT_FALSE(c.orvane.has_value());
}

TEST_F(OfflineAdNetworkTest, OnTheGameClockAnswersComeExactlyWhenTheClockReachesThem) {
    auto s = Settings(1);
    s.latencySeconds = 0.5;
    // Time now moves only through AdvanceTo, so the half second of latency takes no real waiting
    // and 0.49 is reliably too early.
    s.gameClock = true;
    OfflineAdNetwork net(s);
    Recorder rec;
    auto ad = net.CreateAd(AdFormat::Interstitial, "unit");
    rec.Subscribe(*ad);
    ad->LoadAd({});
    net.AdvanceTo(0.49);
    EXPECT_TRUE(rec.Events().empty());
    net.AdvanceTo(0.5);  // returns once the answer has been raised
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(rec.threads.front(), net.threadId());
}

// Advancing with nothing due leaves the thread asleep; work that comes due, or was posted to
// run at once while the clock stood still, has run when the advance returns.
TEST_F(OfflineAdNetworkTest, OnTheGameClockAnAdvanceWaitsForExactlyTheWorkDueByThen) {
    auto s = Settings(1);
    s.gameClock = true;
    OfflineAdNetwork net(s);
    std::atomic<int> ran{0};
    net.AdvanceTo(1.0);
    net.Post(0.0, [&] { ++ran; });
    // Posted with the clock at 1.0, so it is due at 1.25. Both numbers are exact in binary, so the
    // advance to 1.25 meets the due time without rounding.
    net.Post(0.25, [&] {
        ++ran;
        net.Post(0.0, [&] { ++ran; });  // a follow-up due at once belongs to the same advance
    });
    // The clock does not move, yet the work posted with no delay runs before this returns.
    net.AdvanceTo(1.0);
    EXPECT_EQ(ran.load(), 1);
    for (int i = 0; i < 10; ++i) net.AdvanceTo(1.2);
    EXPECT_EQ(ran.load(), 1);
    net.AdvanceTo(1.25);
    // One from the first post, one from the delayed post and one from its follow-up.
    EXPECT_EQ(ran.load(), 3);
}

TEST_F(OfflineAdNetworkTest, WorkPostedFromManyThreadsRunsOnceEachOnTheGameThread) {
    std::vector<std::thread> posters;
    int ran = 0;  // touched only by RunPending, on this thread
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 100; ++i) MainThreadExecutor::ExecuteInUpdate([&] { ++ran; });
        });
    // Joined before the queue is run, so all 4 x 100 items are in it and a single RunPending must
    // report 400.
    for (auto& p : posters) p.join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(MainThreadExecutor::RunPending(), 400);
    EXPECT_EQ(ran, 400);
}

}  // namespace
