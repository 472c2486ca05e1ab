#include "game/interface/menu/MainMenuhud.h"

#include "engine/core/Callables.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/UrlOpener.h"
#include "game/interface/startup/Splash.h"
#include "game/match/CharacterChoice.h"
#include "game/services/AdsManager.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void MainMenuhud::OnEnable() {
    Constant::LogDesignEvent("mainmenu");
    UpdateCoinText();
    ShowChosenCharacter();
}

void MainMenuhud::ShowChosenCharacter() {
    const auto chosen = CharacterChoice::Stored();
    auto show = [&](std::vector<engine::Ref<engine::GameObject>>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            SetActive(list[i], chosen && static_cast<size_t>(*chosen) == i);
    };
    show(characterMarks);
    show(chosenCharacterModels);
}

void MainMenuhud::Start() {
    if (AdsManager::Instance) AdsManager::Instance->LoadInterstitialAd("AdMob");
}

void MainMenuhud::UpdateCoinText() {
    if (coinsText) coinsText->SetText(std::to_string(PreferenceManager::GetTotalCoins()));
}

void MainMenuhud::loadAd() {
    if (AdsManager::Instance) AdsManager::Instance->LoadInterstitialAd("AdMob");
}

void MainMenuhud::showAd() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd(nullptr);
}

void MainMenuhud::enablePanel(int panelNum) {
    closeAllPanels();
    if (panelNum >= 0 && panelNum < static_cast<int>(allPanels.size()))
        SetActive(allPanels[static_cast<size_t>(panelNum)], true);
    if (panelNum == 0) Constant::LogDesignEvent("rateus:pressed");
}

void MainMenuhud::closeAllPanels() {
    for (auto& p : allPanels) SetActive(p, false);
}

void MainMenuhud::playGame() {
    SetActive(mainMenuPanel, false);
    Constant::LogDesignEvent("mainmenu:play:pressed");
    SetActive(gameManager, true);
    if (mainMenuObj) engine::Destroy(mainMenuObj.get());
}

void MainMenuhud::enableCharacterSelection() {
    SetActive(mainMenuPanel, false);
    if (allPanels.size() > 4) {
        SetActive(allPanels[3], true);
        SetActive(allPanels[4], true);
    }
    ShowChosenCharacter();
}

void MainMenuhud::disableCharacterSelection() {
    SetActive(mainMenuPanel, true);
    if (allPanels.size() > 4) {
        SetActive(allPanels[3], false);
        SetActive(allPanels[4], false);
    }
    ShowChosenCharacter();
}

void MainMenuhud::linkOpen(const std::string& url) {
    engine::sdk::UrlOpener::OpenURL(url);
}

std::string MainMenuhud::RateUsAddress() const {
    return storeHost + "/store/apps/details?id=" + applicationIdentifier;
}

void MainMenuhud::RateUs() {
    Constant::LogDesignEvent("rateus:link");
    engine::sdk::UrlOpener::OpenURL(RateUsAddress());
}

void MainMenuhud::noAdsbtn() {
    Constant::LogDesignEvent("noAdsbutton:pressed");
}

void MainMenuhud::closePanel(const std::string& panelName) {
    Constant::LogDesignEvent(panelName + ":closed");
}

void MainMenuhud::enableMainMenu() {
    closeAllPanels();
    SetActive(mainMenuPanel, true);
}

void MainMenuhud::withdrawConsent() {
    if (Splash::_instance) {
        Splash::_instance->SetGDPRStatus(false);
        Splash::_instance->showGDPRpopup();
    } else {
        // A main scene started without the start-up scene (tools, tests) still withdraws.
        engine::Prefs::Instance().SetInt("GDPR", 0);
        engine::Instantiate("Hud/GDPR_Popup");
    }
    closeAllPanels();
}

ENGINE_CALLABLE(MainMenuhud, UpdateCoinText);
ENGINE_CALLABLE(MainMenuhud, loadAd);
ENGINE_CALLABLE(MainMenuhud, showAd);
ENGINE_CALLABLE(MainMenuhud, enablePanel);
ENGINE_CALLABLE(MainMenuhud, closeAllPanels);
ENGINE_CALLABLE(MainMenuhud, playGame);
ENGINE_CALLABLE(MainMenuhud, enableCharacterSelection);
ENGINE_CALLABLE(MainMenuhud, disableCharacterSelection);
ENGINE_CALLABLE(MainMenuhud, linkOpen);
ENGINE_CALLABLE(MainMenuhud, RateUs);
ENGINE_CALLABLE(MainMenuhud, noAdsbtn);
ENGINE_CALLABLE(MainMenuhud, closePanel);
ENGINE_CALLABLE(MainMenuhud, enableMainMenu);
ENGINE_CALLABLE(MainMenuhud, withdrawConsent);
ENGINE_CALLABLE(MainMenuhud, ShowChosenCharacter);
