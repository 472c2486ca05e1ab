#pragma once
// The look of a full-screen ad: a dark panel over everything with the ad's title, its
// countdown and a close button that appears when the ad may be closed. Once shown, the close
// button has the keyboard and controller focus: Enter / A press it, and so do Esc / B.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace engine::sdk {

class AdViewSystem;
class AdViewSession;

class AdOverlay : public engine::Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Services; }
    // The ad is what the player looks at while the game under it is held.
    bool runsWhileSuspended() const override { return true; }
    // Builds the overlay for `session` in the world of `system`; it survives scene loads
    // and is destroyed by the system when the ad ends.
    static engine::GameObject* Build(engine::World& world, AdViewSystem& system,
                                     const AdViewSession& session);

    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::GameObject> closeButton;

protected:
    void Update() override;

private:
    AdViewSystem* system_ = nullptr;
};

}  // namespace engine::sdk
