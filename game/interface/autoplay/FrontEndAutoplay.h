#pragma once
// Plays the whole game loop by itself for headless runs, and only through what a player can
// press: it taps the buttons it sees on screen (the consent pop-up's accept, the menu's
// character selection and play, the tutorial's and the leaderboard's next, the doubled
// reward when asked to), steers through the tutorial's lessons with the controller's sticks
// and buttons, and leaves the fights to the match's autopilot (game/interface/autoplay/Autopilot).
// It lives for the whole run (it survives scene loads) and takes its time between two
// presses as a person would.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine::input {
class ScriptedInputSource;
}
struct MatchRecord;

class FrontEndAutoplay : public engine::Behaviour {
public:
    static inline engine::Ref<FrontEndAutoplay> instance;

    // Also take the doubled reward whenever the leaderboard offers it.
    bool takeDoubledReward = false;
    // Seconds between two presses.
    float pace = 0.6f;
    // Real seconds it reads a results panel (leaderboard, tutorial completed) before Next.
    float resultsLookTime = 3.0f;
    // Asked before leaving a finished match (Next on its last panel); false stops pressing
    // there, so that a run can end on that match's panel.
    std::function<bool(const MatchRecord&)> beforeLeavingMatch;

    // What it did last, for the transcript and tests.
    const std::string& lastPress() const { return lastPress_; }
    int presses() const { return presses_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Think();
    bool ThinkTutorial();
    // Taps the shown button of that name if a tap on its centre would reach it.
    bool Tap(const std::string& buttonName, engine::GameObject* within = nullptr);
    engine::GameObject* Shown(const std::string& name, engine::GameObject* within = nullptr) const;
    void Hold(engine::Vector2 stick);
    void HoldRight(engine::Vector2 stick);
    void Press(engine::input::PadButton button);
    bool LeaveMatch();
    // True once the results panel has been looked at long enough.
    bool ReadResults();

    std::shared_ptr<engine::input::ScriptedInputSource> input_;
    float waitFor_ = 0;
    bool characterChosen_ = false;
    int characterStep_ = 0;
    bool doubleTried_ = false;
    float doubleWait_ = 0;
    float lookedAtResults_ = 0;
    bool stopped_ = false;
    engine::Vector2 stick_{0, 0}, rightStick_{0, 0};
    std::string lastPress_;
    int presses_ = 0;
    int leftMatches_ = 0;
};
