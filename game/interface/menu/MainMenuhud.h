#pragma once
// The main menu: coin counter, play, character selection, rate-us panel, no-ads button and
// the withdrawal of consent. The buttons are bound on the menu's template.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class MainMenuhud : public engine::Behaviour {
public:
    // Index 0 the rate-us panel; 3 and 4 together the character-selection view.
    std::vector<engine::Ref<engine::GameObject>> allPanels;
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::GameObject> gameManager;
    engine::Ref<engine::GameObject> mainMenuObj;
    // By character number: the mark on each card of the selection view, and the model of each
    // animal that the main panel shows; only the chosen character's are shown.
    std::vector<engine::Ref<engine::GameObject>> characterMarks;
    std::vector<engine::Ref<engine::GameObject>> chosenCharacterModels;
    // The store's address for the rate-us page and the application's identifier in it.
    std::string storeHost = "https://play.google.com";
    std::string applicationIdentifier = "com.wobbleton.brawl";

    void UpdateCoinText();
    void loadAd();
    void showAd();
    void enablePanel(int panelNum);
    void closeAllPanels();
    void playGame();
    void enableCharacterSelection();
    void disableCharacterSelection();
    void linkOpen(const std::string& url);
    void RateUs();
    void noAdsbtn();
    void closePanel(const std::string& panelName);
    void enableMainMenu();
    void withdrawConsent();
    // Shows the mark and the model of the character that will play (none before one is chosen).
    void ShowChosenCharacter();
    // The rate-us address: the store's details page of this application.
    std::string RateUsAddress() const;

protected:
    void OnEnable() override;
    void Start() override;
};
