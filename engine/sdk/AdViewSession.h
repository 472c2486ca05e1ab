#pragma once
// What is on screen while a full-screen ad plays: an interstitial that can be closed once
// its countdown has run out, a rewarded ad that earns its reward only when watched to the
// end and can be closed early without it. Driven by real time.
#include <functional>
#include <string>

#include "engine/sdk/AdView.h"

namespace engine::sdk {

class AdViewSession {
public:
    AdViewSession(AdPresentation presentation, std::function<void(const AdViewOutcome&)> done);

    void Tick(double realSeconds);
    bool CanClose() const;
    // Closes the view if the close button is there; false otherwise.
    bool RequestClose();
    // Ends the view unwatched (the view is going away).
    void Abort() { Finish(false); }
    bool finished() const { return finished_; }
    double elapsed() const { return elapsed_; }
    // Seconds until the close button shows (interstitial) or the reward is earned (rewarded).
    double Remaining() const;
    const AdPresentation& presentation() const { return presentation_; }
    // The text the view shows for the countdown ("Close in 3", "Reward in 12", "Close").
    std::string CountdownText() const;

private:
    void Finish(bool watchedToEnd);

    AdPresentation presentation_;
    std::function<void(const AdViewOutcome&)> done_;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace engine::sdk
