/*
 * Creates the service objects switched off, marks them to survive scene loads and lists them for
 * the caller to enable. The ads object comes first because the paid-impression component is given
 * a reference to its manager. Nothing is started here; the caller's list is what later brings the
 * services to life.
 */
#include "content/services/ServiceObjects.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/services/AdMobManager.h"
#include "game/services/FirebaseAdmobPaidAdEvents.h"
#include "game/services/FirebaseHandler.h"
#include "game/services/MobileNotificationManager.h"
#include "game/services/remoteConfig.h"

namespace content {

namespace {
engine::GameObject* ServiceObject(engine::World& w, const char* name,
                                  std::vector<engine::Ref<engine::GameObject>>& objectsToEnable) {
    engine::GameObject* o = w.CreateGameObject(name);
    // Switched off before the caller adds a component to the returned object, so that component
    // does not start until the object is enabled.
    o->SetActive(false);
    w.DontDestroyOnLoad(*o);
    objectsToEnable.emplace_back(o);
    return o;
}
}  // namespace

void BuildServiceObjects(engine::World& w, std::vector<engine::Ref<engine::GameObject>>& objectsToEnable) {
    engine::GameObject* adsObj = ServiceObject(w, "AdsManager", objectsToEnable);
    auto* ads = adsObj->AddComponent<AdMobManager>();
    ads->bannerID = "wobbleton-banner";
    ads->interstitialID = "wobbleton-interstitial";
    ads->rewardedID = "wobbleton-rewarded";
    ads->DefaultAndroidCPURL = "https://play.google.com/store/apps/details?id=com.wobbleton.fernhollow";
    // Cross-promotion banner and panel, hidden until their buttons are used.
    engine::GameObject* small = w.CreateGameObject("SmallCP", &adsObj->transform());
    // Its own switch is off too, so enabling the parent ads object does not show it. As a child,
    // it is kept across loads with the parent and needs no entry in the list.
    small->SetActive(false);
    ads->smallCP = small;
    ads->smallCPImage = small->AddComponent<engine::ui::Image>();
    engine::GameObject* large = w.CreateGameObject("FernhollowCP", &adsObj->transform());
    large->SetActive(false);
    ads->fernhollowCP = large;
    ads->FnCPImage = large->AddComponent<engine::ui::Image>();

    engine::GameObject* paid = ServiceObject(w, "FirebaseAdmobPaidAdEvents", objectsToEnable);
    paid->AddComponent<FirebaseAdmobPaidAdEvents>()->admobAdsManager = ads;

    ServiceObject(w, "FirebaseHandler", objectsToEnable)->AddComponent<FirebaseHandler>();
    ServiceObject(w, "RemoteConfig", objectsToEnable)->AddComponent<remoteConfig>();
    ServiceObject(w, "MobileNotificationManager", objectsToEnable)->AddComponent<MobileNotificationManager>();
}

}  // namespace content
