/*
 * Runs one full-screen ad at a time, from Present to the end of its session. Present creates the
 * session and its overlay and suspends the world; Animate then advances the session until it
 * finishes or is closed through PressClose, by the player or the autopilot. Both ways out pass
 * through EndSession, which lifts the suspension and removes the overlay.
 */
#include "engine/sdk/AdViewSystem.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/AdOverlay.h"

namespace engine::sdk {

namespace {
// Shared by every system in the process; atomic, so it may be set on one thread while Animate
// reads it on another.
std::atomic<AdViewSystem::Autopilot> pilot{AdViewSystem::Autopilot::WatchToEnd};
const char* Kind(AdFormat f) {
    return f == AdFormat::Rewarded ? "rewarded ad" : "interstitial";
}
}  // namespace

void AdViewSystem::SetAutopilot(Autopilot a) {
    pilot = a;
}
AdViewSystem::Autopilot AdViewSystem::autopilot() {
    return pilot.load();
}

AdViewSystem::~AdViewSystem() {
    if (session_) session_->Abort();
}

void AdViewSystem::Present(const AdPresentation& presentation,
                           std::function<void(const AdViewOutcome&)> done) {
    // One full-screen ad at a time: a second one ends at once, unwatched.
    if (session_ && !session_->finished()) {
        if (done) done(AdViewOutcome{false});
        return;
    }
    Transcript::Say(
        "ads", std::string(Kind(presentation.format)) + " on screen (" + presentation.adapterClassName + ")");
    session_ = std::make_unique<AdViewSession>(presentation, std::move(done));
    // The session must exist before this call, because Build reads its format.
    overlay_ = AdOverlay::Build(world_, *this, *session_);
    // The game under the ad holds, as a phone holds an app that an ad covers: nothing in it
    // moves, counts down or sounds until the ad is closed.
    world_.SetSuspended(true);
}

void AdViewSystem::EndSession() {
    // Without a session the suspension is left alone, since this system did not set it.
    if (session_) world_.SetSuspended(false);
    session_.reset();
    if (overlay_) world_.Destroy(overlay_.get());
    overlay_.reset();
}

bool AdViewSystem::PressClose() {
    if (!session_) return false;
    // Worked out while the session is still there: a rewarded ad of 15 seconds closed after 10 has
    // 5 remaining and is logged as closed early.
    const bool early = session_->presentation().format == AdFormat::Rewarded && session_->Remaining() > 0;
    if (!session_->RequestClose()) return false;
    Transcript::Say(
        "ads", std::string(Kind(session_->presentation().format)) + (early ? " closed early" : " closed"));
    EndSession();
    return true;
}

void AdViewSystem::Animate(float) {
    if (!session_) return;
    // Uses the world's unscaled time rather than the parameter, so the ad keeps counting while the
    // game is held.
    session_->Tick(world_.unscaledDeltaTime());
    if (session_->finished()) {
        Transcript::Say("ads", std::string(Kind(session_->presentation().format)) + " watched to the end");
        EndSession();
        return;
    }
    // CloseAtOnce closes either format as soon as it may; WatchToEnd does so for interstitials and
    // leaves rewarded ads to finish in Tick; None leaves closing to the button.
    const Autopilot a = pilot.load();
    if (a == Autopilot::CloseAtOnce ||
        (a == Autopilot::WatchToEnd && session_->presentation().format == AdFormat::Interstitial))
        if (session_->CanClose()) PressClose();
}

void WorldAdView::Present(const AdPresentation& presentation,
                          std::function<void(const AdViewOutcome&)> done) {
    auto* world = engine::World::CurrentOrNull();
    if (!world) {
        if (done) done(AdViewOutcome{false});
        return;
    }
    world->GetSystem<AdViewSystem>().Present(presentation, std::move(done));
}

}  // namespace engine::sdk
