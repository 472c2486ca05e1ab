/*
 * Tracks the play time of one ad and decides when it may close and with what outcome. Tick adds
 * real time, RequestClose and Abort end the ad from outside, and all three endings go through
 * Finish, which reports to the callback once.
 */
#include "engine/sdk/AdViewSession.h"

#include <algorithm>
#include <cmath>

namespace engine::sdk {

AdViewSession::AdViewSession(AdPresentation presentation, std::function<void(const AdViewOutcome&)> done)
    : presentation_(std::move(presentation)), done_(std::move(done)) {}

double AdViewSession::Remaining() const {
    const double target = presentation_.format == AdFormat::Rewarded ? presentation_.lengthSeconds
                                                                     : presentation_.closeAfterSeconds;
    // Clamped at zero, so a long frame that overshoots the target does not give a negative
    // countdown.
    return std::max(0.0, target - elapsed_);
}

void AdViewSession::Tick(double realSeconds) {
    if (finished_ || realSeconds <= 0) return;
    elapsed_ += realSeconds;
    // A rewarded ad that has played to its end closes itself with the reward earned.
    if (presentation_.format == AdFormat::Rewarded && elapsed_ >= presentation_.lengthSeconds) Finish(true);
}

bool AdViewSession::CanClose() const {
    if (finished_) return false;
    if (presentation_.format == AdFormat::Rewarded) return true;  // closing early forfeits the reward
    return elapsed_ >= presentation_.closeAfterSeconds;
}

// Closing an interstitial counts as watched, since it is only possible after the countdown. A
// rewarded ad closed here reports false, because its success comes from Tick alone.
bool AdViewSession::RequestClose() {
    if (!CanClose()) return false;
    Finish(presentation_.format == AdFormat::Interstitial);
    return true;
}

std::string AdViewSession::CountdownText() const {
    // Rounding up keeps the last second visible: 2.1 seconds left shows 3, 0.2 shows 1, and only
    // exactly zero shows "Close".
    const int left = static_cast<int>(std::ceil(Remaining()));
    if (presentation_.format == AdFormat::Rewarded)
        return left > 0 ? "Reward in " + std::to_string(left) : "Close";
    return left > 0 ? "Close in " + std::to_string(left) : "Close";
}

void AdViewSession::Finish(bool watchedToEnd) {
    if (finished_) return;
    // The flag is set and the callback moved out before the call, so a callback that ends the
    // session again finds it finished and is not run twice.
    finished_ = true;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(AdViewOutcome{watchedToEnd});
}

}  // namespace engine::sdk
