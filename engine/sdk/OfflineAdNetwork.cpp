/*
 * Plays the part of an ads service on one worker thread: loads, shows and the initialisation
 * answer are queued as timed tasks, and Run takes them by due time. LoadAd and Show, called by the
 * game, merely queue work; the answers come back as the ad's events on the worker. Showing crosses
 * threads twice, to the game thread for the view and back with its outcome. mutex_ guards the
 * queue, the clock, the request count and the consent values, and is released while a task runs.
 */
#include "engine/sdk/OfflineAdNetwork.h"

#include <algorithm>
#include <atomic>

#include "engine/sdk/AdViewSystem.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/Network.h"

namespace engine::sdk {

// Unity is listed as not ready, so with these defaults a filled request picks among the other five
// names.
std::vector<std::pair<std::string, AdapterStatus>> AdNetworkSettings::DefaultAdapters() {
    return {
        {"com.google.android.gms.ads.MobileAds", {AdapterState::Ready, "Google Mobile Ads"}},
        {"com.google.ads.mediation.applovin.AppLovinMediationAdapter", {AdapterState::Ready, "AppLovin"}},
        {"com.google.ads.mediation.ironsource.IronSourceMediationAdapter",
         {AdapterState::Ready, "IronSource"}},
        {"com.google.ads.mediation.orvane.OrvaneMediationAdapter", {AdapterState::Ready, "Orvane"}},
        {"com.google.ads.mediation.pangle.PangleMediationAdapter", {AdapterState::Ready, "Pangle"}},
        {"com.google.ads.mediation.unity.UnityMediationAdapter",
         {AdapterState::NotReady, "Unity Ads: timeout"}},
    };
}

// One ad object. Its flags are read by the game thread and written by the network thread.
class OfflineAdNetwork::Ad : public FullScreenAd, public std::enable_shared_from_this<Ad> {
public:
    // The ad keeps a plain reference, so the network must still exist when LoadAd or Show is
    // called on an ad that is not destroyed.
    Ad(OfflineAdNetwork& net, AdFormat f, std::string unit) : net_(net), format_(f), unit_(std::move(unit)) {}
    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    void LoadAd(const AdRequest&) override {
        if (destroyed) return;
        // The queued task shares ownership, so the ad lives until its answer even if the game lets
        // go of it. This needs an ad held by a shared_ptr, as CreateAd makes it.
        net_.LoadOn(shared_from_this());
    }
    // Destroy can run while a load is being answered, and the answer may then set loaded again;
    // testing destroyed as well keeps such an ad unloaded.
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override {
        if (destroyed) return;
        net_.ShowOn(shared_from_this());
    }
    void Destroy() override {
        destroyed = true;
        loaded = false;
    }
    std::string GetMediationAdapterClassName() const override {
        std::lock_guard lock(mutex_);
        return adapter_;
    }
    void SetAdapter(std::string a) {
        std::lock_guard lock(mutex_);
        adapter_ = std::move(a);
    }

    // Raising happens on the network thread; a destroyed ad stays silent.
    template <class F, class... A>
    void Raise(const F& handler, const A&... args) {
        // The flag is read anew for each event: an ad destroyed inside its opened handler raises
        // neither the impression nor the paid event after it.
        if (!destroyed && handler) handler(args...);
    }

    std::atomic<bool> loaded{false};
    std::atomic<bool> destroyed{false};
    bool showing = false;  // network thread only

private:
    OfflineAdNetwork& net_;
    AdFormat format_;
    std::string unit_;
    mutable std::mutex mutex_;
    std::string adapter_;
};

OfflineAdNetwork::OfflineAdNetwork(AdNetworkSettings settings, std::shared_ptr<IAdView> view)
    : settings_(std::move(settings)),
      view_(view ? std::move(view) : std::make_shared<WorldAdView>()),
      random_(settings_.seed ? *settings_.seed : std::random_device{}()),
      alive_(std::make_shared<bool>(true)) {
    // The failure draw picks an index up to size() - 1, which would wrap round for an empty list.
    if (settings_.failureMessages.empty()) settings_.failureMessages = {"NoFill"};
    // Started last, when the settings, the generator and the clock that Run and its tasks use are
    // in place.
    thread_ = std::thread([this] { Run(); });
}

// A task in progress is finished, since join waits for it; tasks still queued are dropped without
// running, so their events are never raised.
OfflineAdNetwork::~OfflineAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

double OfflineAdNetwork::NowLocked() const {
    if (settings_.gameClock) return gameNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void OfflineAdNetwork::Post(double delaySeconds, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // The sequence number keeps tasks with the same due time in posting order. A delay of 0.5
        // posted at 2.0 is due at 2.5; a negative delay counts as 0.
        tasks_.push_back(Task{NowLocked() + std::max(0.0, delaySeconds), seq_++, std::move(task)});
    }
    wake_.notify_all();
}

// Must not be called from a task or an ad event: the running task would be waiting for itself to
// end. Does nothing on real time.
void OfflineAdNetwork::AdvanceTo(double seconds) {
    {
        std::lock_guard lock(mutex_);
        if (!settings_.gameClock) return;
        // The clock never goes back: a smaller value than the last leaves it where it was.
        gameNow_ = std::max(gameNow_, seconds);
        // Called every frame: when nothing has come due and nothing runs, the thread would only
        // wake to go back to sleep, and the game would wait on two context switches for that.
        if (!running_ &&
            std::none_of(tasks_.begin(), tasks_.end(), [this](const Task& t) { return t.due <= gameNow_; }))
            return;
    }
    wake_.notify_all();
    WaitIdle(false);
}

void OfflineAdNetwork::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Looked at before each task, so a stop takes effect even when more work is already due.
        if (stop_) return;
        if (tasks_.empty()) {
            // The thread is about to sleep, which is the moment WaitIdle has to check its
            // condition again.
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next->due > NowLocked()) {
            idle_.notify_all();
            // Game time passes only through AdvanceTo, so there is no moment to sleep until. On
            // real time the sleep ends at the due time, or sooner when Post brings an earlier
            // task; either way the loop chooses afresh.
            if (settings_.gameClock)
                wake_.wait(lock);
            else
                wake_.wait_until(lock,
                                 start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(next->due)));
            continue;
        }
        // Taken out of the queue before unlocking, because a Post during the work may reallocate
        // the vector and leave `next` dangling.
        auto work = std::move(next->work);
        tasks_.erase(next);
        running_ = true;
        // The work runs unlocked so that it can call Post, and handlers can call LoadAd or Show,
        // without locking mutex_ twice.
        lock.unlock();
        work();
        lock.lock();
        running_ = false;
    }
}

void OfflineAdNetwork::WaitIdle(bool includeDelayed) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] {
        // A running task has already left the queue, so an empty queue alone does not mean idle.
        if (running_) return false;
        if (includeDelayed) return tasks_.empty();
        const double now = NowLocked();
        // With the clock at 2.5, a task due at 2.0 is waited for and one due at 3.0 is not.
        // Zero-delay tasks posted by a task are waited for too.
        return std::none_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.due <= now; });
    });
}

int OfflineAdNetwork::requestsReceived() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void OfflineAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // The adapter list is copied now and answered after the latency, whatever the reachability.
    InitializationStatus status{settings_.adapters};
    Post(settings_.latencySeconds, [onComplete = std::move(onComplete), status] {
        if (onComplete) onComplete(status);
    });
}

std::shared_ptr<FullScreenAd> OfflineAdNetwork::CreateAd(AdFormat format, const std::string& adUnitId) {
    return std::make_shared<Ad>(*this, format, adUnitId);
}

void OfflineAdNetwork::LoadOn(const std::shared_ptr<Ad>& ad) {
    {
        std::lock_guard lock(mutex_);
        // Counted at the call, before the latency, so requests that end in failure or whose ad is
        // destroyed count as well.
        ++requests_;
    }
    Post(settings_.latencySeconds, [this, ad] {
        // Reachability and the draws are taken when the answer is due, not when the request was
        // made.
        if (ad->destroyed) return;
        if (Network::internetReachability() == NetworkReachability::NotReachable) {
            ad->Raise(ad->OnAdFailedToLoad, AdError{"Offline"});
            return;
        }
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        // A fill rate of 1 always fills, 0 never does.
        if (settings_.fillRate > 0 && draw(random_) < settings_.fillRate) {
            std::vector<std::string> ready;
            for (auto& [name, st] : settings_.adapters)
                if (st.InitializationState == AdapterState::Ready) ready.push_back(name);
            if (ready.empty()) {
                ad->Raise(ad->OnAdFailedToLoad, AdError{"NoFill"});
                return;
            }
            std::uniform_int_distribution<size_t> pick(0, ready.size() - 1);
            // The adapter is stored before loaded is set, so a game thread that sees a first load
            // also finds its adapter name.
            ad->SetAdapter(ready[pick(random_)]);
            ad->loaded = true;
            ad->Raise(ad->OnAdLoaded);
            return;
        }
        std::uniform_int_distribution<size_t> pick(0, settings_.failureMessages.size() - 1);
        ad->loaded = false;
        ad->Raise(ad->OnAdFailedToLoad, AdError{settings_.failureMessages[pick(random_)]});
    });
}

void OfflineAdNetwork::ShowOn(const std::shared_ptr<Ad>& ad) {
    Post(0, [this, ad] {
        if (ad->destroyed) return;
        // An ad that is already on screen is refused even if it has been loaded again meanwhile.
        if (!ad->loaded || ad->showing) {
            ad->Raise(ad->OnAdFullScreenContentFailed, AdError{"Unknown"});
            return;
        }
        // One load pays for one show: the next Show fails until another load has succeeded.
        ad->loaded = false;
        ad->showing = true;
        ad->Raise(ad->OnAdFullScreenContentOpened);
        ad->Raise(ad->OnAdImpressionRecorded);
        const bool rewarded = ad->format() == AdFormat::Rewarded;
        AdValue value{rewarded ? settings_.rewardedValueMicros : settings_.interstitialValueMicros,
                      settings_.currencyCode, AdValue::PrecisionType::Estimated};
        ad->Raise(ad->OnAdPaid, value);

        AdPresentation p{ad->format(), ad->GetMediationAdapterClassName(),
                         settings_.interstitialCloseAfterSeconds, settings_.rewardedLengthSeconds};
        // The view may answer after the network is destroyed; the weak pointer tells the answer so
        // before it uses `this`. The copied view pointer keeps the view itself alive until it is
        // opened.
        std::weak_ptr<bool> alive = alive_;
        auto view = view_;
        // The view belongs to the game's interface: it is opened on the game thread, and its
        // answer comes back here.
        MainThreadExecutor::ExecuteInUpdate([this, alive, view, ad, p] {
            view->Present(p, [this, alive, ad](const AdViewOutcome& outcome) {
                if (alive.expired()) return;
                // Posted back because `showing` belongs to the network thread. On the game clock
                // the task is due at the current time, so it needs no further advance.
                Post(0, [ad, outcome] {
                    ad->showing = false;
                    // The reward comes before the closing event; a rewarded ad left early, or an
                    // interstitial, gives just the closing event.
                    if (ad->format() == AdFormat::Rewarded && outcome.watchedToEnd)
                        ad->Raise(ad->OnUserEarnedReward, Reward{"coins", 1});
                    ad->Raise(ad->OnAdFullScreenContentClosed);
                });
            });
        });
    });
}

// The consent values are optionals, so a refusal (false) stays distinct from a value that was
// never set.
void OfflineAdNetwork::SetAppLovinHasUserConsent(bool c) {
    std::lock_guard lock(mutex_);
    consent_.appLovin = c;
}
void OfflineAdNetwork::SetOrvaneGDPRConsent(bool c) {
    std::lock_guard lock(mutex_);
    consent_.orvane = c;
}
void OfflineAdNetwork::SetPangleGDPRConsent(int v) {
    std::lock_guard lock(mutex_);
    consent_.pangle = v;
}
OfflineAdNetwork::ConsentState OfflineAdNetwork::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

}  // namespace engine::sdk
