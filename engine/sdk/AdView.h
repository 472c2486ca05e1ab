#pragma once
// The full-screen view of an advertisement. The ads service asks for it on the game thread
// and learns how it ended through `done` (called once, on the game thread).
#include <functional>
#include <string>

#include "engine/sdk/MobileAds.h"

namespace engine::sdk {

struct AdPresentation {
    AdFormat format = AdFormat::Interstitial;
    std::string adapterClassName;
    double closeAfterSeconds = 5;  // interstitial: the close button appears after this countdown
    double lengthSeconds = 15;     // rewarded: watching this long earns the reward
};

struct AdViewOutcome {
    bool watchedToEnd = false;
};

class IAdView {
public:
    virtual ~IAdView() = default;
    virtual void Present(const AdPresentation& presentation,
                         std::function<void(const AdViewOutcome&)> done) = 0;
};

}  // namespace engine::sdk
