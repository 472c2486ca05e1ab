#include "game/interface/hud/GameplayHud.h"

#include "engine/core/Callables.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/bots/BotEvents.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/services/AdsManager.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"

using engine::GameObject;
using engine::Ref;

bool GameplayHud::IsMatchGameplayHud() const {
    return GameManager::instance && GameManager::instance->gameplayHud.get() == this;
}

bool GameplayHud::IsMatchTutorialHud() const {
    return GameManager::instance && GameManager::instance->tutorialHud.get() == this;
}

void GameplayHud::BecomeMatchHud(GameManager& driver, bool tutorial) {
    if (tutorial) {
        driver.tutorialHud = dynamic_cast<TutorialHud*>(this);
        return;
    }
    driver.gameplayHud = this;
    // The HUD's Next hides the leaderboard panel of the scene.
    if (LeaderBoard::instance) leaderBoardObj = LeaderBoard::instance->leaderBoardUIMainObject;
}

engine::Routine GameplayHud::LoadingScreenFadeOut() {
    return ScreenFading(loadingScreen, true);
}

void GameplayHud::HidePlayerControls() {
    if (_playerControlsUI) _playerControlsUI->SetActive(false);
}

void GameplayHud::Awake() {
    requests_.push_back(engine::Listen<HudEliminateButton>([this](const HudEliminateButton& e) {
        if (PreferenceManager::IsTutorialLevel() ? IsMatchTutorialHud() : IsMatchGameplayHud())
            EliminateBtnEnabler(e.show);
    }));
    requests_.push_back(
        engine::Listen<HudGameplayEliminateButton>([this](const HudGameplayEliminateButton& e) {
            if (IsMatchGameplayHud()) EliminateBtnEnabler(e.show);
        }));
    requests_.push_back(engine::Listen<HudPlayerControlsHidden>([this](const HudPlayerControlsHidden&) {
        if (IsMatchGameplayHud() && _playerControlsUI) _playerControlsUI->SetActive(false);
    }));
    requests_.push_back(engine::Listen<HudGrabButton>([this](const HudGrabButton& e) {
        if (IsMatchGameplayHud()) GrabBtnEnabler(e.show);
    }));
    requests_.push_back(engine::Listen<HudAllPanels>([this](const HudAllPanels& e) {
        if (IsMatchGameplayHud()) AllPanelEnabler(e.show);
    }));
    requests_.push_back(engine::Listen<HudOutOfZone>([this](const HudOutOfZone& e) {
        if (IsMatchGameplayHud()) OutFromZoneOverlayToggle(e.on);
    }));
    requests_.push_back(engine::Listen<HudJoystickWanted>([this](const HudJoystickWanted& e) {
        if (PreferenceManager::IsTutorialLevel() ? IsMatchTutorialHud() : IsMatchGameplayHud())
            e.joystick = joystick;
    }));
    requests_.push_back(engine::Listen<TutorialInstruction>([this](const TutorialInstruction& e) {
        if (IsMatchTutorialHud()) static_cast<TutorialHud*>(this)->InstructionObjectEnabler(e.show);
    }));
    requests_.push_back(engine::Listen<TutorialCompleted>([this](const TutorialCompleted&) {
        if (IsMatchTutorialHud()) static_cast<TutorialHud*>(this)->EnableTutorialCompletedObject(true);
    }));
}

void GameplayHud::Start() {
    if (GameManager::instance) panelEnableDelay = GameManager::instance->totalCountDownDelay;
    ObjectEnabler(_playerControlsUI.get(), false);
    Invoke("PanelEnableDelay", panelEnableDelay);
}

void GameplayHud::LateUpdate() {
    UpdatePlayerHealthBar();
}

void GameplayHud::UpdatePlayerHealthBar() {
    if (!healthBar || !GameManager::instance || !GameManager::instance->playerController) return;
    const HealthSystem* health = GameManager::instance->playerController->healthSystem.get();
    if (!health) return;
    const float f = health->maxHealth > 0 ? health->currentHealth / health->maxHealth : 0;
    healthBar->fillAmount = f;
    healthBar->color = health->healthBarGradient.Evaluate(f);
}

void GameplayHud::PanelEnableDelay() {
    ObjectEnabler(_playerControlsUI.get(), true);
    RemainingPlayerUpdate();
}

void GameplayHud::ObjectEnabler(GameObject* btnObj, bool enable) {
    if (btnObj) btnObj->SetActive(enable);
}

void GameplayHud::ThrowBtnEnabler(bool e) {
    ObjectEnabler(throwButton.get(), e);
}
void GameplayHud::GrabBtnEnabler(bool e) {
    ObjectEnabler(grabButton.get(), e);
}
void GameplayHud::EnableControls(bool e) {
    ObjectEnabler(_playerControlsUI.get(), e);
}
void GameplayHud::EnableJoystick(bool e) {
    if (joystick) ObjectEnabler(&joystick->gameObject(), e);
}
void GameplayHud::TouchPadEnabler(bool e) {
    if (touchPad) ObjectEnabler(&touchPad->gameObject(), e);
}
void GameplayHud::EliminateBtnEnabler(bool e) {
    ObjectEnabler(eliminateBtn.get(), e);
}
void GameplayHud::AttackBtnEnabler(bool e) {
    ObjectEnabler(attackBtn.get(), e);
}
void GameplayHud::LoadingScreenEnabler(bool e) {
    ObjectEnabler(loadingScreen.get(), e);
}
void GameplayHud::OutFromZoneOverlayToggle(bool v) {
    ObjectEnabler(outFromZoneOverlay.get(), v);
}
void GameplayHud::AllPanelEnabler(bool e) {
    ObjectEnabler(_playerControlsUI.get(), e);
}

engine::Routine GameplayHud::ScreenFading(Ref<GameObject> obj, bool fadeOut) {
    if (!obj) co_return;
    auto* image = obj->GetComponent<engine::ui::Image>();
    if (!image) co_return;
    Ref<engine::ui::Image> img(image);
    if (fadeOut) {
        img->color.a = 1;
        while (img && img->color.a > 0) {
            co_await engine::WaitForSeconds(0.02);
            if (!img) co_return;
            img->color.a -= 0.05f;
        }
        LoadingScreenEnabler(false);
        if (GameManager::instance && !PreferenceManager::IsTutorialLevel())
            GameManager::instance->CountDownStart();
    } else {
        LoadingScreenEnabler(true);
        img->color.a = 0;
        while (img && img->color.a < 1) {
            co_await engine::WaitForSeconds(0.02);
            if (!img) co_return;
            img->color.a += 0.02f;
        }
    }
}

void GameplayHud::RestartBtn() {
    StartRoutine(ScreenFading(loadingScreen, false));
    if (!Constant::canInterstitalPlay) {
        Constant::canInterstitalPlay = true;
    } else if (AdsManager::Instance) {
        AdsManager::Instance->ShowInterstitialAd(nullptr);
    }
    Constant::LogDesignEvent("LevelComplete:NextTap");
    Invoke("SceneSwitching", Constant::sceneSwitchDelay);
}

void GameplayHud::NextBtn() {
    RestartBtn();
    if (leaderBoardObj && leaderBoardObj->activeSelf()) leaderBoardObj->SetActive(false);
}

void GameplayHud::SceneSwitching() {
    engine::SceneManager::LoadScene(1);
}

void GameplayHud::pauseResumeToggle(int value) {
    engine::Time::SetTimeScale(static_cast<float>(value));
    ObjectEnabler(pausePanel.get(), value == 1);
}

void GameplayHud::CountDownTextShow(const std::string& currentCount) {
    if (!countDownText) return;
    countDownText->transform().SetLocalScale({0, 0, 0});
    countDownText->SetText(currentCount);
    countDownAnimatorRestart();
}

void GameplayHud::countDownAnimatorRestart() {
    if (countDownTextAnimator) countDownTextAnimator->Restart();
}

void GameplayHud::countDownTextEnabler(bool e) {
    ObjectEnabler(countDownObj.get(), e);
    // The count-down shows how many fight in this match from its first number on.
    if (e) RemainingPlayerUpdate();
}

void GameplayHud::RemainingPlayerUpdate() {
    if (!playerCount || !GameManager::instance) return;
    playerCount->SetText("Players\n " + std::to_string(GameManager::instance->ExpectedNoOfPlayers()));
}

ENGINE_CALLABLE(GameplayHud, PanelEnableDelay);
ENGINE_CALLABLE(GameplayHud, RestartBtn);
ENGINE_CALLABLE(GameplayHud, NextBtn);
ENGINE_CALLABLE(GameplayHud, pauseResumeToggle);
ENGINE_CALLABLE(GameplayHud, RemainingPlayerUpdate);
ENGINE_CALLABLE(GameplayHud, SceneSwitching);
ENGINE_CALLABLE(GameplayHud, OutFromZoneOverlayToggle);
ENGINE_CALLABLE(GameplayHud, EnableControls);
ENGINE_CALLABLE(GameplayHud, countDownAnimatorRestart);
