#pragma once
// The start-up scene's component: resets the main-menu flag, asks for consent until it is
// given, starts analytics, switches on the start-up scene's service objects and moves on to
// the main scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Splash : public engine::Behaviour {
public:
    static inline engine::Ref<Splash> _instance;

    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
    float timeToChangeScene = 1.0f;
    engine::Ref<engine::GameObject> GDPRpanel;
    engine::Ref<engine::GameObject> loadingScreen;

    static bool CheckGDPRStatus();
    void SetGDPRStatus(bool val);
    void ChangeScene();
    void showGDPRpopup();
    // Reached by name from the delayed call of a launch with consent.
    void initializeGA();

protected:
    void Awake() override;
    void Start() override;

private:
    void enableSplashObjects();
};
