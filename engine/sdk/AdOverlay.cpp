/*
 * Builds the widget tree for one full-screen ad and keeps it in step with the running session.
 * Build wires the widgets once and hands back the root; after that Update polls the system's
 * current session and copies its countdown text and its right to close into them. Control flows
 * the other way through the close button, which calls PressClose on the system and leaves the
 * decision to end the ad there.
 */
#include "engine/sdk/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/sdk/AdViewSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {
namespace ui = engine::ui;

engine::GameObject* Child(engine::World& w, engine::GameObject& parent, const char* name) {
    return w.CreateGameObject(name, &parent.transform());
}
}  // namespace

// The session is read here just for its format. Later reads go through the system, so the overlay
// keeps no pointer to a session that may already be gone.
engine::GameObject* AdOverlay::Build(engine::World& w, AdViewSystem& system, const AdViewSession& session) {
    engine::World::ConstructionScope scope(w);
    engine::GameObject* root = w.CreateGameObject("AdOverlay");
    w.DontDestroyOnLoad(*root);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = 1000;  // above every game interface
    root->AddComponent<ui::RectTransform>()->SetStretched();
    root->AddComponent<ui::Panel>()->blocksPointers = true;
    root->AddComponent<ui::Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.96f);

    const bool rewarded = session.presentation().format == AdFormat::Rewarded;
    engine::GameObject* title = Child(w, *root, "Title");
    title->AddComponent<ui::RectTransform>()->SetAnchored({0.5f, 0.4f}, {0, 0}, {1400, 160});
    auto* titleText = title->AddComponent<ui::Text>();
    titleText->fontSize = 72;
    titleText->SetText(rewarded ? "Rewarded advertisement" : "Advertisement");

    engine::GameObject* count = Child(w, *root, "Countdown");
    count->AddComponent<ui::RectTransform>()->SetAnchored({0.5f, 0.6f}, {0, 0}, {800, 100});
    auto* countText = count->AddComponent<ui::Text>();
    countText->fontSize = 48;
    countText->color = Color(0.85f, 0.85f, 0.85f, 1);

    engine::GameObject* close = Child(w, *root, "CloseButton");
    close->AddComponent<ui::RectTransform>()->SetAnchored({1, 0}, {-90, 90}, {120, 120});
    close->AddComponent<ui::Image>()->color = Color(0.9f, 0.9f, 0.9f, 1);
    auto* button = close->AddComponent<ui::Button>();
    button->focusable = true;
    button->defaultFocus = true;
    button->cancel = true;
    engine::GameObject* cross = Child(w, *close, "Label");
    cross->AddComponent<ui::RectTransform>()->SetStretched();
    auto* crossText = cross->AddComponent<ui::Text>();
    crossText->color = Color(0.1f, 0.1f, 0.1f, 1);
    crossText->fontSize = 64;
    crossText->SetText("X");
    // Holds the system by reference, so the system must outlive this button.
    button->AddListener([&system] { system.PressClose(); });
    // Starts hidden; Update shows it once CanClose turns true.
    close->SetActive(false);

    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->system_ = &system;
    overlay->countdown = countText;
    overlay->closeButton = close;
    return root;
}

void AdOverlay::Update() {
    // Null once the system has dropped its session, in which case the widgets stay as they are.
    const AdViewSession* s = system_ ? system_->current() : nullptr;
    if (!s) return;
    const std::string text = s->CountdownText();
    // Compared first, so SetText runs on a change of text and not on every frame.
    if (countdown && countdown->text() != text) countdown->SetText(text);
    if (closeButton && closeButton->activeSelf() != s->CanClose()) closeButton->SetActive(s->CanClose());
}

}  // namespace engine::sdk
