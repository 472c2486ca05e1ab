#include "content/hud/HudTemplates.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/GameplayHud.h"
#include "game/interface/TutorialHud.h"

namespace content {

namespace {
using engine::GameObject;

GameObject* Child(GameObject& parent, const char* name, bool active = true) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->SetActive(active);
    return o;
}

template <class Hud>
void BuildHud(GameObject& root) {
    auto* hud = root.AddComponent<Hud>();
    GameObject* controls = Child(root, "PlayerControls");
    hud->_playerControlsUI = controls;
    hud->attackBtn = Child(*controls, "AttackButton");
    hud->jumpButton = Child(*controls, "JumpButton");
    hud->grabButton = Child(*controls, "GrabButton", false);
    hud->throwButton = Child(*controls, "ThrowButton", false);
    hud->eliminateBtn = Child(*controls, "EliminateButton", false);

    GameObject* counter = Child(root, "PlayersCount");
    auto* countText = counter->AddComponent<engine::ui::Text>();
    hud->playerCount = countText;

    GameObject* countDownObj = Child(root, "CountDown", false);
    hud->countDownObj = countDownObj;
    GameObject* label = Child(*countDownObj, "CountDownText");
    hud->countDownText = label->AddComponent<engine::ui::Text>();

    GameObject* overlay = Child(root, "OutFromZoneOverlay", false);
    overlay->AddComponent<engine::ui::Image>()->color = engine::Color(1, 0, 0, 0.35f);
    hud->outFromZoneOverlay = overlay;

    GameObject* pause = Child(root, "PausePanel", false);
    hud->pausePanel = pause;

    GameObject* loading = Child(root, "LoadingScreen");
    loading->AddComponent<engine::ui::Image>()->color = engine::Color(0.05f, 0.1f, 0.2f, 1);
    hud->loadingScreen = loading;
}
}  // namespace

void RegisterHudTemplates() {
    engine::Prefabs::Register("Hud/GameplayHUD", [](GameObject& root) { BuildHud<GameplayHud>(root); });
    engine::Prefabs::Register("Hud/TutorialHUD", [](GameObject& root) { BuildHud<TutorialHud>(root); });
}

}  // namespace content
