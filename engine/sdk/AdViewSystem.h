#pragma once
// Runs the full-screen ad view inside the frame loop, on real time, with an overlay of
// interface widgets (AdOverlay) whose close button calls PressClose(). Without a player at the
// controls (headless runs) an autopilot closes interstitials as soon as it may and watches
// rewarded ads to the end.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/System.h"
#include "engine/sdk/AdViewSession.h"

namespace engine {
class World;
}

namespace engine::sdk {

class AdViewSystem : public engine::System {
public:
    enum class Autopilot { None, WatchToEnd, CloseAtOnce };

    explicit AdViewSystem(engine::World& world) : world_(world) {}
    ~AdViewSystem() override;
    int Order() const override { return 900; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Services; }
    void Animate(float dt) override;

    void Present(const AdPresentation& presentation, std::function<void(const AdViewOutcome&)> done);
    bool PressClose();
    const AdViewSession* current() const { return session_.get(); }

    // Process-wide choice, set by the app: headless runs watch, windowed runs leave it to the player.
    static void SetAutopilot(Autopilot a);
    static Autopilot autopilot();

private:
    void EndSession();

    engine::World& world_;
    std::unique_ptr<AdViewSession> session_;
    engine::Ref<engine::GameObject> overlay_;
};

// The ads service's view: the current world's AdViewSystem (without a world nothing can be
// shown, and the ad ends unwatched).
class WorldAdView : public IAdView {
public:
    void Present(const AdPresentation& presentation, std::function<void(const AdViewOutcome&)> done) override;
};

}  // namespace engine::sdk
