#include "game/interface/autoplay/FrontEndAutoplay.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/CharacterDetection.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/autoplay/Autopilot.h"
#include "game/interface/tutorial/TriggerWithPlayerInTutorial.h"
#include "game/interface/tutorial/TutorialEndPoint.h"
#include "game/interface/tutorial/TutorialHandler.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/interface/tutorial/TutorialWayPoints.h"
#include "game/match/CharacterChoice.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/match/MatchReport.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::InputEvent;
using engine::input::PadAxis;
using engine::input::PadButton;

void FrontEndAutoplay::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    input_ = std::make_shared<engine::input::ScriptedInputSource>();
    world().GetSystem<engine::input::InputSystem>().AddSource(input_);
    world().GetSystem<engine::ui::UiSystem>();
}

void FrontEndAutoplay::OnDestroy() {
    if (auto* in = world().FindSystem<engine::input::InputSystem>(); in && input_)
        in->RemoveSource(input_.get());
}

void FrontEndAutoplay::Update() {
    if (stopped_) return;
    // A person's pace: one look at the screen every `pace` seconds of real time.
    waitFor_ -= world().unscaledDeltaTime();
    if (waitFor_ > 0) return;
    waitFor_ = pace;
    Think();
}

GameObject* FrontEndAutoplay::Shown(const std::string& name, GameObject* within) const {
    if (within) {
        engine::Transform* t = within->transform().FindDeep(name);
        return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
    }
    return world().Find(name);
}

bool FrontEndAutoplay::Tap(const std::string& buttonName, GameObject* within) {
    GameObject* o = Shown(buttonName, within);
    if (!o) return false;
    auto* button = o->GetComponent<engine::ui::Button>();
    if (!button || !button->interactable) return false;
    auto& uiSystem = world().GetSystem<engine::ui::UiSystem>();
    engine::ui::Rect r;
    if (!uiSystem.ScreenRect(*o, r)) return false;
    // Only what is really under the finger: a pop-up in front takes the tap.
    const Vector2 at = r.center();
    GameObject* hit = uiSystem.HitTest(at);
    if (hit != o) return false;
    input_->Tap(at);
    lastPress_ = buttonName;
    ++presses_;
    engine::Transcript::Say("autoplay", "press " + buttonName);
    return true;
}

void FrontEndAutoplay::Hold(Vector2 s) {
    // A held direction is given again at every look: the match's autopilot lets go of the
    // same stick when it is switched off, which would otherwise leave the fighter standing.
    if (glm::length(s - stick_) < 0.01f && glm::length(s) < 0.01f) return;
    stick_ = s;
    input_->Push(InputEvent::Stick(PadAxis::LeftX, s.x));
    input_->Push(InputEvent::Stick(PadAxis::LeftY, -s.y));
}

void FrontEndAutoplay::HoldRight(Vector2 s) {
    if (glm::length(s - rightStick_) < 0.01f) return;
    rightStick_ = s;
    input_->Push(InputEvent::Stick(PadAxis::RightX, s.x));
    input_->Push(InputEvent::Stick(PadAxis::RightY, -s.y));
}

void FrontEndAutoplay::Press(PadButton b) {
    input_->Push(InputEvent::PadPress(b, true));
    input_->Push(InputEvent::PadPress(b, false));
}

bool FrontEndAutoplay::ReadResults() {
    lookedAtResults_ += pace;
    return lookedAtResults_ >= resultsLookTime;
}

bool FrontEndAutoplay::LeaveMatch() {
    // Once per finished match: the run may want to end on this panel.
    if (MatchReport::finishedCount() > leftMatches_) {
        leftMatches_ = MatchReport::finishedCount();
        if (beforeLeavingMatch && !beforeLeavingMatch(MatchReport::current())) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

void FrontEndAutoplay::Think() {
    // The consent pop-up comes before anything else.
    if (Tap("AcceptButton")) return;

    // The main menu: choose a character once, then play.
    if (GameObject* select = Shown("CharacterSelectionPanel")) {
        static constexpr std::array<const char*, 3> taps{"DinoTap", "PandaTap", "PenguinTap"};
        if (characterStep_ == 0) {
            const int pick = engine::Random::Range(0, 3);
            if (Tap(taps[static_cast<size_t>(pick)], select)) characterStep_ = 1;
        } else if (characterStep_ == 1) {
            // A character may ask for a few presses before it is taken: press until it is.
            GameObject* button = Shown("SelectButton", select);
            auto* detection = button ? button->GetComponent<CharacterDetection>() : nullptr;
            if (detection && detection->selected())
                characterStep_ = 2;
            else
                Tap("SelectButton", select);
        } else if (Tap("BackButton", select)) {
            characterChosen_ = true;
        }
        return;
    }
    if (Shown("MainMenuPanel")) {
        if (!characterChosen_ && Tap("CharactersButton")) return;
        Tap("PlayButton");
        return;
    }

    // The tutorial's completed panel and the leaderboard end a match.
    if (GameObject* done = Shown("TutorialCompleted")) {
        Hold({0, 0});
        HoldRight({0, 0});
        if (!ReadResults()) return;
        if (LeaveMatch() && Tap("NextButton", done)) lookedAtResults_ = 0;
        return;
    }
    if (LeaderBoard::instance && LeaderBoard::instance->leaderBoardUIMainObject &&
        LeaderBoard::instance->leaderBoardUIMainObject->activeInHierarchy()) {
        GameObject* panel = LeaderBoard::instance->leaderBoardUIMainObject.get();
        LeaderBoard& board = *LeaderBoard::instance;
        if (takeDoubledReward && !doubleTried_ && board.twoXRewardBtn && board.twoXRewardBtn->interactable) {
            if (Tap("TwoXRewardButton", panel)) {
                doubleTried_ = true;
                doubleWait_ = 0;
            }
            return;
        }
        // The rewarded advertisement plays over the panel; wait for it (a while at most).
        if (takeDoubledReward && doubleTried_ && !board.rewardDoubled && doubleWait_ < 60) {
            doubleWait_ += pace;
            return;
        }
        if (!ReadResults()) return;
        if (LeaveMatch() && Tap("NextButton", panel)) {
            doubleTried_ = false;
            lookedAtResults_ = 0;
        }
        return;
    }
    ThinkTutorial();
}

bool FrontEndAutoplay::ThinkTutorial() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->tutorialHud) return false;
    TutorialHud& hud = *gm->tutorialHud;
    Controller* player = gm->playerController.get();
    auto fightByItself = [&](bool on) {
        if (Autopilot::instance && Autopilot::instance->enabled() != on) Autopilot::instance->SetEnabled(on);
    };
    if (!player) return true;

    // The camera lesson: turn the camera with the right stick until it is done.
    if (auto* handler = world().FindObjectOfType<TutorialHandler>();
        handler && !handler->logshow && !handler->checkPoints.empty() && handler->checkPoints[0] &&
        !handler->checkPoints[0]->activeSelf()) {
        fightByItself(false);
        Hold({0, 0});
        HoldRight({1, 0});
        return true;
    }
    HoldRight({0, 0});

    // The attack lesson: the attack button is shown over the dimmed screen, the joystick hidden
    // until the punch lands; once it is back the lesson is done, whatever is left on screen.
    const bool joystickShown = hud.joystick && hud.joystick->gameObject().activeInHierarchy();
    if (!joystickShown && hud.attackBtn && hud.attackBtn->activeInHierarchy() && hud.bgTransparent &&
        hud.bgTransparent->activeInHierarchy()) {
        fightByItself(false);
        Hold({0, 0});
        Press(PadButton::X);
        return true;
    }

    // Walk to the next lesson's marker.
    GameObject* target = nullptr;
    if (auto* w = world().FindObjectOfType<TutorialWayPoints>()) target = &w->gameObject();
    if (!target)
        for (auto* t : world().FindObjectsOfType<TriggerWithPlayerInTutorial>())
            if (!target || t->name() == "TriggerAttack") target = &t->gameObject();
    if (!target)
        if (auto* e = world().FindObjectOfType<TutorialEndPoint>()) target = &e->gameObject();
    if (target) {
        fightByItself(false);
        const engine::Vector3 d = target->transform().position() - player->transform().position();
        Hold(Autopilot::StickFor(d));
        return true;
    }
    // Nothing left to walk to: the throw lesson is a fight. The autopilot punches the training
    // dummy down, walks into it to grab it and carries it into a throw point, with the stick and
    // the attack button like any match.
    Hold({0, 0});
    fightByItself(true);
    return true;
}
