#pragma once
// The mobile ads service: initialisation with the status of its mediation adapters,
// interstitial and rewarded ad objects, consent settings of the mediation networks and the
// main-loop executor. Every event of an ad object is raised on the service's own thread:
// handlers must hand their work to MainThreadExecutor before touching game state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

struct AdError {
    std::string message;  // "NoFill", "Offline", "InternalError", "Unknown", ...
};

// The value of one paid impression.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    int64_t Value = 0;  // micro-units of the currency
    std::string CurrencyCode;
    PrecisionType Precision = PrecisionType::Unknown;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::NotReady;
    std::string Description;
};

// Adapter class name → status, in the service's order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapterStatusMap;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

enum class AdFormat { Interstitial, Rewarded };

// One full-screen ad. Load, Show and Destroy may be called from the game thread at any time;
// the events come from the service's thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    // Class name of the mediation adapter that served the loaded ad; empty before a fill.
    virtual std::string GetMediationAdapterClassName() const = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    // Rewarded ads only.
    std::function<void(const Reward&)> OnUserEarnedReward;
};

// Consent settings of the mediation networks (set once the service is up).
class MediationConsent {
public:
    virtual ~MediationConsent() = default;
    virtual void SetAppLovinHasUserConsent(bool consent) = 0;
    virtual void SetOrvaneGDPRConsent(bool consent) = 0;
    virtual void SetPangleGDPRConsent(int value) = 0;
};

class IMobileAds {
public:
    virtual ~IMobileAds() = default;
    // The completion is called once, on the service's thread.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // Handlers must be set before LoadAd is first called.
    virtual std::shared_ptr<FullScreenAd> CreateAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual MediationConsent& Consent() = 0;
};

// The process-wide service the game uses; absent means no advertising in this run.
class MobileAds {
public:
    static void SetService(std::shared_ptr<IMobileAds> service);
    static IMobileAds* Service();
    static std::shared_ptr<IMobileAds> Shared();
};

}  // namespace engine::sdk
