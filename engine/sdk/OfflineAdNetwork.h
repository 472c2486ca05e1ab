#pragma once
// An advertising network that runs on this machine: it fills requests with a configurable
// rate after a configurable latency, fails with the messages a real network sends, lists a
// few mediation adapters at initialisation, and shows its ads through an IAdView. It works on
// its own thread and raises every event there, as a real ads service does.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/sdk/AdView.h"
#include "engine/sdk/MobileAds.h"

namespace engine::sdk {

struct AdNetworkSettings {
    double fillRate = 0.9;        // share of requests that get an ad, in [0, 1]
    double latencySeconds = 0.5;  // time before a request (or the initialisation) is answered
    // Message of a request that is not filled, drawn at random among these.
    std::vector<std::string> failureMessages{"NoFill"};
    std::vector<std::pair<std::string, AdapterStatus>> adapters = DefaultAdapters();
    double interstitialCloseAfterSeconds = 5;
    double rewardedLengthSeconds = 15;
    int64_t interstitialValueMicros = 12000;  // paid value of one impression
    int64_t rewardedValueMicros = 31000;
    std::string currencyCode = "USD";
    std::optional<uint64_t> seed;  // unset: a different draw every run
    // Answer on the game's clock instead of real time: the game advances it every frame
    // (AdvanceTo), which makes headless runs repeatable. The work still runs on the network's thread.
    bool gameClock = false;

    static std::vector<std::pair<std::string, AdapterStatus>> DefaultAdapters();
};

class OfflineAdNetwork : public IMobileAds, public MediationConsent {
public:
    explicit OfflineAdNetwork(AdNetworkSettings settings = {}, std::shared_ptr<IAdView> view = nullptr);
    ~OfflineAdNetwork() override;
    OfflineAdNetwork(const OfflineAdNetwork&) = delete;
    OfflineAdNetwork& operator=(const OfflineAdNetwork&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<FullScreenAd> CreateAd(AdFormat format, const std::string& adUnitId) override;
    MediationConsent& Consent() override { return *this; }

    void SetAppLovinHasUserConsent(bool consent) override;
    void SetOrvaneGDPRConsent(bool consent) override;
    void SetPangleGDPRConsent(int value) override;
    struct ConsentState {
        std::optional<bool> appLovin;
        std::optional<bool> orvane;
        std::optional<int> pangle;
    };
    ConsentState consent() const;

    // Blocks until every task due so far has run and the thread is idle (tests). Tasks
    // scheduled in the future are not waited for unless `includeDelayed`.
    void WaitIdle(bool includeDelayed = true);
    int requestsReceived() const;
    std::thread::id threadId() const { return thread_.get_id(); }
    const AdNetworkSettings& settings() const { return settings_; }

    // Runs `task` on the network's thread after `delaySeconds`.
    void Post(double delaySeconds, std::function<void()> task);
    // With the game clock: moves it to `seconds` and waits until everything due by then ran.
    void AdvanceTo(double seconds);

private:
    class Ad;
    friend class Ad;
    void Run();
    void LoadOn(const std::shared_ptr<Ad>& ad);
    void ShowOn(const std::shared_ptr<Ad>& ad);

    double NowLocked() const;  // seconds on the network's clock; mutex_ held

    struct Task {
        double due;
        uint64_t seq;
        std::function<void()> work;
    };

    AdNetworkSettings settings_;
    std::shared_ptr<IAdView> view_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;
    uint64_t seq_ = 0;
    bool running_ = false;
    bool stop_ = false;
    int requests_ = 0;
    ConsentState consent_;
    std::mt19937_64 random_;  // the network thread only
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double gameNow_ = 0;
    std::shared_ptr<bool> alive_;  // lets late view answers find out that the network is gone
    std::thread thread_;
};

}  // namespace engine::sdk
