/*
 * Shows and hides two cross-promotion objects, reports their use as design events and opens the
 * promotion's URL on a click. Showing needs a reachable network, while clicking and closing do not
 * check for one. The objects are optional: without one, the event or URL still goes out and only
 * the visibility change is skipped.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Callables.h"
#include "engine/sdk/Network.h"
#include "engine/sdk/UrlOpener.h"
#include "game/shared/Constant.h"

namespace {
bool Reachable() {
    return engine::sdk::Network::internetReachability() != engine::sdk::NetworkReachability::NotReachable;
}
}  // namespace

void AdsManager::ShowCrossPromotion() {
    if (!Reachable()) return;
    Constant::LogDesignEvent("CrossPromotion:SmallCP:Show");
    if (smallCP) smallCP->SetActive(true);
}

void AdsManager::ClickCrossPromotion() {
    engine::sdk::UrlOpener::OpenURL(DefaultAndroidCPURL);
    Constant::LogDesignEvent("CrossPromotion:SmallCP:Click");
    if (smallCP) smallCP->SetActive(false);
}

void AdsManager::CloseCrossPromotion() {
    if (smallCP) smallCP->SetActive(false);
}

void AdsManager::ShowFNCrossPromotion() {
    // The panel gives way to a loaded interstitial. That answer comes from the derived ad manager,
    // since this class only declares the query. Either condition returns before the Show event, so
    // a suppressed panel is not counted.
    if (!Reachable() || IsInterstitialAdLoaded()) return;
    Constant::LogDesignEvent("CrossPromotion:FernhollowCP:Show");
    if (fernhollowCP) fernhollowCP->SetActive(true);
}

void AdsManager::ClickFNCrossPromotion() {
    Constant::LogDesignEvent("CrossPromotion:FernhollowCP:Click");
    engine::sdk::UrlOpener::OpenURL(DefaultAndroidCPURL);
    if (fernhollowCP) fernhollowCP->SetActive(false);
}

void AdsManager::CloseFNCrossPromotion() {
    Constant::LogDesignEvent("CrossPromotion:FernhollowCP:Close");
    if (fernhollowCP) fernhollowCP->SetActive(false);
}

// The template's buttons call these by name.
ENGINE_CALLABLE(AdsManager, ShowCrossPromotion);
ENGINE_CALLABLE(AdsManager, ClickCrossPromotion);
ENGINE_CALLABLE(AdsManager, CloseCrossPromotion);
ENGINE_CALLABLE(AdsManager, ShowFNCrossPromotion);
ENGINE_CALLABLE(AdsManager, ClickFNCrossPromotion);
ENGINE_CALLABLE(AdsManager, CloseFNCrossPromotion);
