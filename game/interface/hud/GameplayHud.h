#pragma once
// The in-match head-up display: controls, count-down, players counter, pause panel and
// the loading screen that covers scene changes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/WidgetAnimator.h"
#include "game/match/MatchHud.h"

class GameplayHud : public engine::Behaviour, public MatchHud {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    engine::Ref<engine::GameObject> _playerControlsUI;
    engine::Ref<engine::GameObject> playerControlsOthers;
    engine::Ref<engine::ui::Joystick> joystick;
    engine::Ref<engine::ui::TouchPad> touchPad;
    engine::Ref<engine::GameObject> throwButton;
    engine::Ref<engine::GameObject> jumpButton;
    engine::Ref<engine::GameObject> grabButton;
    engine::Ref<engine::GameObject> eliminateBtn;
    engine::Ref<engine::GameObject> attackBtn;
    engine::Ref<engine::GameObject> energyBarObj;
    engine::Ref<engine::GameObject> outFromZoneOverlay;
    engine::Ref<engine::ui::Image> healthBar;
    engine::Ref<engine::GameObject> loadingScreen;
    // The emoji message manager of the player; the HUD only holds it for the template.
    engine::Ref<engine::Component> messageManager;
    engine::Ref<engine::GameObject> leaderBoardObj;
    engine::Ref<engine::ui::Text> countDownText;
    engine::Ref<engine::ui::WidgetAnimator> countDownTextAnimator;
    engine::Ref<engine::GameObject> countDownObj;
    float panelEnableDelay = 0;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::ui::Text> timerTxt;
    engine::Ref<engine::ui::Image> healthfillImage;
    engine::Ref<engine::ui::Text> playerCount;

    void PanelEnableDelay();
    void ThrowBtnEnabler(bool enable);
    void GrabBtnEnabler(bool enable);
    void EnableControls(bool enable);
    void EnableJoystick(bool enable);
    void TouchPadEnabler(bool enable);
    void EliminateBtnEnabler(bool enable);
    void AttackBtnEnabler(bool enable);
    void LoadingScreenEnabler(bool enable);
    // The fade routine over the image of `obj`; the caller starts it.
    engine::Routine ScreenFading(engine::Ref<engine::GameObject> obj, bool fadeOut);
    void RestartBtn();
    virtual void NextBtn();
    void pauseResumeToggle(int value);
    void OutFromZoneOverlayToggle(bool value);
    void AllPanelEnabler(bool enable);
    void CountDownTextShow(const std::string& currentCount) override;
    void countDownAnimatorRestart();
    void countDownTextEnabler(bool enabler) override;
    void RemainingPlayerUpdate() override;
    void BecomeMatchHud(GameManager& driver, bool tutorial) override;
    engine::Routine LoadingScreenFadeOut() override;
    void HidePlayerControls() override;
    // The bar at the top left follows the player's fighter: the same fraction and colour as the
    // bar over its head.
    void UpdatePlayerHealthBar();
    // Loads the main scene; reached by name from the delayed call of RestartBtn.
    void SceneSwitching();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void ObjectEnabler(engine::GameObject* btnObj, bool enable);

private:
    // Whether this is the HUD the match driver holds as its gameplay HUD (or tutorial HUD).
    bool IsMatchGameplayHud() const;
    bool IsMatchTutorialHud() const;
    // What the fighters, traps and bots ask of the match's HUD.
    std::vector<engine::Connection> requests_;
};
