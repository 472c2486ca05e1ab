/*
 * Start takes one of two paths by the stored "GDPR" value: with 1 it enables the service objects
 * and schedules analytics and the scene change, otherwise it only shows the pop-up. In the second
 * case the pop-up's accept handler calls SetGDPRStatus and then ChangeScene, doing at once what
 * the first path does by delayed calls. The first instance to wake is shared through _instance and
 * survives scene loads.
 */
#include "game/interface/startup/Splash.h"

#include "engine/core/Callables.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/GameAnalytics.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"

void Splash::Awake() {
    if (_instance) return;
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void Splash::Start() {
    PreferenceManager::MainMenuSetter(0);
    if (CheckGDPRStatus()) {
        enableSplashObjects();
        // With the default delay analytics starts at 0.2 s and the scene loads at 1 s;
        // initializeGA logs "splash" only while scene 0 is still active.
        Invoke("ChangeScene", timeToChangeScene);
        Invoke("initializeGA", 0.2f);
        return;
    }
    // Nothing starts until the player has accepted.
    showGDPRpopup();
}

void Splash::showGDPRpopup() {
    engine::Instantiate("Hud/GDPR_Popup");
}

bool Splash::CheckGDPRStatus() {
    return engine::Prefs::Instance().GetInt("GDPR", 0) == 1;
}

void Splash::SetGDPRStatus(bool val) {
    if (!val) {
        engine::Prefs::Instance().SetInt("GDPR", 0);
        return;
    }
    engine::Prefs::Instance().SetInt("GDPR", 1);
    enableSplashObjects();
    initializeGA();
    Constant::LogDesignEvent("GDPRpopup:accepted");
}

void Splash::ChangeScene() {
    if (loadingScreen) loadingScreen->SetActive(true);
    engine::SceneManager::LoadScene("MainScene");
}

void Splash::enableSplashObjects() {
    for (auto& o : objectsToEnable)
        if (o) o->SetActive(true);
}

void Splash::initializeGA() {
    engine::sdk::GameAnalytics::Initialize();
    const auto* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->buildIndex == 0) Constant::LogDesignEvent("splash");
}

ENGINE_CALLABLE(Splash, ChangeScene);
ENGINE_CALLABLE(Splash, initializeGA);
ENGINE_CALLABLE(Splash, showGDPRpopup);
