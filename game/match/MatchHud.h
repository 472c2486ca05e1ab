#pragma once
// What the match driver needs of the HUD it makes for the match. The gameplay HUD (and so the
// tutorial's, which is one) implements it; the driver finds it on the HUD object it built.
#include <string>

#include "engine/core/Routine.h"

class GameManager;

class MatchHud {
public:
    // Becomes the driver's `gameplayHud`, or in the tutorial its `tutorialHud`.
    virtual void BecomeMatchHud(GameManager& driver, bool tutorial) = 0;
    // The fade of the loading screen that uncovers the arena; the driver runs it.
    virtual engine::Routine LoadingScreenFadeOut() = 0;
    virtual void RemainingPlayerUpdate() = 0;
    virtual void countDownTextEnabler(bool enabler) = 0;
    virtual void CountDownTextShow(const std::string& currentCount) = 0;
    // The match is over: the player's controls go.
    virtual void HidePlayerControls() = 0;

protected:
    ~MatchHud() = default;
};
