/*
 * Records the player's consent and then lets the game go on: through the splash when one exists,
 * which also starts its services, or by writing the "GDPR" preference directly when none does.
 */
#include "game/interface/startup/GDPRpopup.h"

#include "engine/core/Callables.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/UrlOpener.h"
#include "game/interface/startup/Splash.h"
#include "game/shared/Constant.h"

void GDPRpopup::OnEnable() {
    Constant::LogDesignEvent("GDPRpopup:show");
}

void GDPRpopup::acceptGDPR() {
    if (Splash::_instance) {
        Splash::_instance->SetGDPRStatus(true);
    } else {
        engine::Prefs::Instance().SetInt("GDPR", 1);
        Constant::LogDesignEvent("GDPRpopup:accepted");
    }
    // Consent is stored before the scene changes. Without an active scene the index is -1, so
    // neither branch runs and the pop-up stays.
    const auto* scene = engine::SceneManager::GetActiveScene();
    const int index = scene ? scene->buildIndex : -1;
    if (index == 0) {
        if (Splash::_instance) Splash::_instance->ChangeScene();
    } else if (index == 1) {
        if (parentObj) engine::Destroy(parentObj.get());
    }
}

void GDPRpopup::OpenUrl(const std::string& url) {
    engine::sdk::UrlOpener::OpenURL(url);
}

ENGINE_CALLABLE(GDPRpopup, acceptGDPR);
ENGINE_CALLABLE(GDPRpopup, OpenUrl);
