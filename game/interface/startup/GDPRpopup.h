#pragma once
// The consent pop-up ("Hud/GDPR_Popup"): an accept button and a link to the privacy policy.
// Shown by the splash on a launch without consent, and again from the main menu when the
// player withdraws it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GDPRpopup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> parentObj;

    void acceptGDPR();
    void OpenUrl(const std::string& url);

protected:
    void OnEnable() override;
};
