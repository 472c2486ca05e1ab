/*
 * Builds the two in-game HUD trees in code and registers them as prefabs by name. One template,
 * BuildHud, creates the canvas, the HUD component, the touch controls, the status texts, the pause
 * and resume panels and the loading cover, and gives the component pointers to the widgets it
 * works with. Near its end it branches at compile time: the tutorial gets its lesson widgets, the
 * gameplay HUD gets the emoji chat. Buttons reach game code through operation names, and children
 * made later lie over earlier ones, so the order of creation is part of the layout.
 */
#include "content/hud/HudTemplates.h"

#include <string>
#include <type_traits>

#include "engine/core/Callables.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/WidgetAnimator.h"
#include "game/bots/PlayerMessages.h"
#include "game/interface/hud/ButtonFunctionality.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/tutorial/TutorialHud.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::input::InputAction;
namespace ui = engine::ui;

// Anchors of the reference screen (1920 x 1080, y downwards).
constexpr Vector2 TopLeft{0, 0}, TopCentre{0.5f, 0}, TopRight{1, 0}, Centre{0.5f, 0.5f}, RightMiddle{1, 0.5f},
    BottomLeft{0, 1}, BottomCentre{0.5f, 1}, BottomRight{1, 1};

// `pos` is an offset from the anchor with y downwards, so {-240, -240} at BottomRight is the point
// (1680, 840) of the reference screen. `active` is applied before the caller adds its own
// components, so those of a hidden widget join an object that is already inactive.
GameObject* Widget(GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
                   bool active = true) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->SetAnchored(anchor, pos, size);
    o->SetActive(active);
    return o;
}

// Fills the whole parent instead of taking a place and a size. It serves for groups that are
// switched as a whole, for full-screen covers and for captions.
GameObject* Stretched(GameObject& parent, const char* name, bool active = true) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->SetStretched();
    o->SetActive(active);
    return o;
}

// Returns the new Image so that a caller can go on to set its texture or fill method.
ui::Image* Paint(GameObject& o, Color c, const char* sprite = "") {
    auto* img = o.AddComponent<ui::Image>();
    img->color = c;
    img->sprite = sprite;
    return img;
}

// Fixed captions are written while their object is hidden, so that the transcript only
// tells the texts that change during play.
void Caption(ui::Text& t, const std::string& text) {
    GameObject& o = t.gameObject();
    // Only the object's own flag is saved and put back. The title inside the hidden
    // TutorialCompleted screen has a flag of true and gets true again, while its parent still
    // keeps it off the screen; an object that was hidden itself stays hidden.
    const bool active = o.activeSelf();
    o.SetActive(false);
    t.SetText(text);
    o.SetActive(active);
}

// The text sits on a child stretched over the parent, so the caption spans the button whatever the
// button's size.
ui::Text* Label(GameObject& parent, const std::string& text, float size, Color c = Color::White()) {
    GameObject* o = Stretched(parent, "Label");
    auto* t = o->AddComponent<ui::Text>();
    t->fontSize = size;
    t->color = c;
    Caption(*t, text);
    return t;
}

// A round action button that calls the player's operation `function` by name.
GameObject* ActionButton(GameObject& parent, const char* name, Vector2 pos, float size, Color c,
                         const char* caption, const char* function, InputAction shortcut,
                         bool active = true) {
    GameObject* o = Widget(parent, name, BottomRight, pos, {size, size}, active);
    Paint(*o, c, "circle");
    auto* b = o->AddComponent<ui::Button>();
    b->shortcut = shortcut;
    // Only the name is stored here, without the check that BindToHud makes during the build, so
    // renaming a player operation means changing the strings passed to this function too.
    o->AddComponent<ButtonFunctionality>()->functionName = function;
    // The caption grows with the button: 50 for the punch button of 250, 36 for the buttons of
    // 180.
    Label(*o, caption, size * 0.2f);
    return o;
}

// A button bound to an operation of a HUD component, called by name. A name the component does
// not register stops the template build.
template <class C>
void BindToHud(ui::Button& button, C& hud, const char* operation, engine::CallArg arg) {
    engine::Callables::Require(hud, operation, "HUD button \"" + button.gameObject().name + "\"");
    // The listener may outlive the component, so it holds a reference that it tests on each press;
    // once that is empty the press does nothing.
    engine::Ref<C> ref(&hud);
    // The listener keeps its own copy of the name and does not depend on the lifetime of the
    // caller's pointer.
    const std::string op = operation;
    button.AddListener([ref, op, arg] {
        if (ref) engine::Callables::Call(*ref, op, arg);
    });
}

// Switches `target` on or off when the button is pressed. BuildHud adds this after the pause
// operation's listener, once for the button that opens the resume panel and once for the one that
// closes it.
void Show(ui::Button& button, engine::Ref<GameObject> target, bool show) {
    button.AddListener([target, show] {
        if (target) target->SetActive(show);
    });
}

// Needs the pause and resume panels to exist already: it looks them up by name to lift them, and
// skips a missing one without an error. That is why BuildHud calls it after making them.
void BuildTutorialWidgets(GameObject& root, TutorialHud& hud, GameObject& controls) {
    // The dimming backdrop goes under the controls so that the button being taught stays bright.
    GameObject* dim = Stretched(root, "BGTransparent", false);
    Paint(*dim, Color(0, 0, 0, 0.45f));
    // Moving the controls to the end puts them over the backdrop just made, but also over the
    // pause widgets, which the loop below therefore moves again. The order becomes: status texts,
    // count-down and zone overlay, backdrop, controls, pause panel, resume panel, then whatever is
    // created from here on.
    controls.transform().SetAsLastSibling();
    // The pause widgets stay above the controls.
    for (const char* name : {"PausePanel", "ResumePanel"})
        if (engine::Transform* t = root.transform().Find(name)) t->SetAsLastSibling();
    hud.bgTransparent = dim;

    // A child of the controls, so it disappears with them. Its centre is 120 right of and 110
    // below the joystick's, about 163 away, which is still inside the disc's radius of 180.
    GameObject* hand = Widget(controls, "JoystickHand", BottomLeft, {420, -190}, {110, 110}, false);
    Paint(*hand, Color(1, 1, 1, 0.9f), "circle");
    Label(*hand, "DRAG", 26, Color(0.1f, 0.1f, 0.1f, 1));
    auto* handPulse = hand->AddComponent<ui::WidgetAnimator>();
    handPulse->keys = {{0, 0.8f}, {0.4f, 1.1f}, {0.8f, 1.0f}};
    hud.joystickHandObj = hand;

    GameObject* panel = Widget(root, "InstructionPanel", TopCentre, {0, 270}, {1400, 120}, false);
    Paint(*panel, Color(0, 0, 0, 0.55f), "rounded");
    // Text and background share one object, so switching the panel shows or hides both.
    auto* text = panel->AddComponent<ui::Text>();
    text->fontSize = 46;
    hud.InstructionText = text;
    panel->AddComponent<ui::WidgetAnimator>()->keys = {{0, 0.6f}, {0.2f, 1.05f}, {0.3f, 1.0f}};
    hud.InstructionPanel = panel;

    // Made after the reordering above, so the completion screen covers the controls and the pause
    // widgets.
    GameObject* done = Stretched(root, "TutorialCompleted", false);
    Paint(*done, Color(0, 0, 0, 0.6f));
    done->AddComponent<ui::Panel>();
    GameObject* title = Widget(*done, "Title", Centre, {0, -150}, {1100, 170});
    title->AddComponent<ui::Text>()->fontSize = 110;
    Caption(*title->GetComponent<ui::Text>(), "Tutorial complete!");
    GameObject* next = Widget(*done, "NextButton", Centre, {0, 100}, {420, 150});
    Paint(*next, Color(0.98f, 0.72f, 0.18f, 1), "rounded");
    auto* nextButton = next->AddComponent<ui::Button>();
    nextButton->shortcut = InputAction::Jump;
    Label(*next, "NEXT", 64);
    BindToHud(*nextButton, hud, "NextBtn", engine::CallArg::None());
    hud.tutorialCompletedObject = done;
}

// The player's emoji chat: a round chat button under the pause button, the timer ring around it,
// and the panel of emoji buttons that opens to its left.
void BuildChat(GameObject& root, GameObject& controls, GameplayHud& hud) {
    using Face = engine::render::EmojiFace;
    // The component sits beside the controls, not inside them: hiding the controls hides the
    // chat's widgets but leaves this object active.
    GameObject* messagesObj = root.world().CreateGameObject("PlayerMessages", &root.transform());
    auto* messages = messagesObj->AddComponent<PlayerMessages>();
    hud.messageManager = messages;

    GameObject* canvas = Stretched(controls, "ChatCanvas");
    messages->chatCanvas = canvas;

    GameObject* btnObj = Widget(*canvas, "ChatButton", TopRight, {-95, 255}, {120, 120});
    Paint(*btnObj, Color(0.1f, 0.1f, 0.15f, 0.7f), "circle");
    auto* chatButton = btnObj->AddComponent<ui::Button>();
    GameObject* face = Widget(*btnObj, "Icon", Centre, {0, 0}, {84, 84});
    Paint(*face, Color::White())->texture = engine::render::Sprite::Emoji(Face::Happy);
    BindToHud(*chatButton, *messages, "showMessagePanel", engine::CallArg::None());
    messages->chatbtn = btnObj;

    // At 136 across, the ring stands 8 outside the 120 button on every side. It is hidden at first
    // and fills radially, so a partial fill shows as an arc.
    GameObject* timer = Widget(*btnObj, "Timer", Centre, {0, 0}, {136, 136}, false);
    auto* ring = Paint(*timer, Color(1, 0.85f, 0.25f, 0.95f), "ring");
    ring->fillMethod = ui::FillMethod::Radial;
    messages->filledImage = ring;

    // The order matters: a face's place in this list is its button number, its place in
    // `messages->emojis` and the number passed to showEmoji. Adding a face means changing the
    // loop's count of 8 and, beyond two rows, the panel's height as well.
    const Face faces[] = {Face::Happy, Face::Laugh, Face::Love, Face::Cool,
                          Face::Sad,   Face::Angry, Face::Cry,  Face::Dizzy};
    constexpr float cell = 118, gap = 12;
    constexpr int columns = 4;
    // Four cells with five gaps by two cells with three gaps: 532 x 272.
    const Vector2 size{columns * cell + (columns + 1) * gap, 2 * cell + 3 * gap};
    // Half the size is added to the offsets because they give the panel's centre. Its right edge
    // lies 175 from the screen's edge, 20 clear of the chat button, and its top at 195 is level
    // with the button's top.
    GameObject* panel =
        Widget(*canvas, "ChatPanel", TopRight, {-175 - size.x / 2, 195 + size.y / 2}, size, false);
    Paint(*panel, Color(0, 0, 0, 0.55f), "rounded");
    for (int i = 0; i < 8; ++i) {
        messages->emojis.push_back(engine::render::Sprite::Emoji(faces[i]));
        // Cell centres are measured from the panel's centre. Button 0 lands at (-195, -65); button
        // 5, in column 1 of row 1, at (-65, 65); button 7 at (195, 65), whose right edge of 254
        // leaves the same gap of 12 to the border.
        const float x = -size.x / 2 + gap + cell / 2 + static_cast<float>(i % columns) * (cell + gap);
        const float y = -size.y / 2 + gap + cell / 2 + static_cast<float>(i / columns) * (cell + gap);
        const std::string name = "Emoji" + std::to_string(i);
        GameObject* b = Widget(*panel, name.c_str(), Centre, {x, y}, {cell, cell});
        Paint(*b, Color::White())->texture = messages->emojis.back();
        BindToHud(*b->AddComponent<ui::Button>(), *messages, "showEmoji", engine::CallArg::Int(i));
    }
    messages->chatPanel = panel;
}

// `Hud` is GameplayHud or TutorialHud; the members set here have to exist in both. The function
// runs on the prefab's root object and fills in the component's pointers as it goes, so a widget
// added here usually needs a matching field there.
template <class Hud>
Hud* BuildHud(GameObject& root) {
    auto* canvas = root.AddComponent<ui::Canvas>();
    canvas->sortingOrder = 10;
    auto* hud = root.AddComponent<Hud>();

    // Controls: shown after the count-down as a whole.
    GameObject* controls = Stretched(root, "PlayerControls");
    hud->_playerControlsUI = controls;

    // The touch pad is the first child of the controls, so the stick and the buttons made after it
    // lie on top of it.
    GameObject* pad = Widget(*controls, "TouchPad", TopLeft, {0, 0}, {0, 0});
    // With no offset and no size, the anchors alone give the area: from 42 % of the width and 12 %
    // of the height to the bottom right corner, or x from 806 and y from 130 on the reference
    // screen. It leaves the left side, where the joystick is, uncovered.
    pad->GetComponent<ui::RectTransform>()->anchorMin = {0.42f, 0.12f};
    pad->GetComponent<ui::RectTransform>()->anchorMax = {1, 1};
    pad->GetComponent<ui::RectTransform>()->pivot = {0, 0};
    Paint(*pad, Color(1, 1, 1, 0));
    hud->touchPad = pad->AddComponent<ui::TouchPad>();

    // A dark disc under a light ring and knob with dark edges: the stick reads on snow and sand
    // as well as on grass and water.
    GameObject* stick = Widget(*controls, "Joystick", BottomLeft, {300, -300}, {360, 360});
    Paint(*stick, Color(0.05f, 0.08f, 0.16f, 0.28f), "circle");
    auto* joystick = stick->AddComponent<ui::Joystick>();
    GameObject* ring = Widget(*stick, "Ring", Centre, {0, 0}, {360, 360});
    Paint(*ring, Color(1, 1, 1, 0.6f), "ring");
    GameObject* edge = Widget(*stick, "RingEdge", Centre, {0, 0}, {380, 380});
    Paint(*edge, Color(0.05f, 0.08f, 0.16f, 0.45f), "ring");
    GameObject* knob = Widget(*stick, "Knob", Centre, {0, 0}, {160, 160});
    Paint(*knob, Color(1, 1, 1, 0.9f), "circle");
    GameObject* knobEdge = Widget(*knob, "KnobEdge", Centre, {0, 0}, {164, 164});
    Paint(*knobEdge, Color(0.05f, 0.08f, 0.16f, 0.55f), "ring");
    joystick->knob = knob->GetComponent<ui::RectTransform>();
    hud->joystick = joystick;

    hud->attackBtn =
        ActionButton(*controls, "AttackButton", {-240, -240}, 250, Color(0.93f, 0.33f, 0.24f, 0.9f), "PUNCH",
                     "PlayerAttack", InputAction::Attack);
    hud->jumpButton = ActionButton(*controls, "JumpButton", {-520, -170}, 180,
                                   Color(0.26f, 0.62f, 0.95f, 0.9f), "JUMP", "PlayerJump", InputAction::Jump);
    // The kick button has a group of its own, so it can be switched apart from punch and jump.
    GameObject* others = Stretched(*controls, "OtherControls");
    hud->playerControlsOthers = others;
    ActionButton(*others, "KickButton", {-190, -520}, 180, Color(0.98f, 0.72f, 0.18f, 0.9f), "KICK",
                 "PlayerFlyingKick", InputAction::FlyingKick);
    // GRAB and THROW occupy the same spot and call the same operation, and both start hidden.
    // Shown together, THROW would cover GRAB, being made later. Only THROW has a shortcut.
    hud->grabButton =
        ActionButton(*controls, "GrabButton", {-500, -440}, 180, Color(0.45f, 0.8f, 0.35f, 0.9f), "GRAB",
                     "Throw", InputAction::None, false);
    hud->throwButton =
        ActionButton(*controls, "ThrowButton", {-500, -440}, 180, Color(0.62f, 0.4f, 0.9f, 0.9f), "THROW",
                     "Throw", InputAction::Throw, false);
    // Assembled by hand because ActionButton makes square, round buttons at the bottom right,
    // while this is a 360 x 130 bar at the right middle. It calls the same operation as THROW and
    // has the same shortcut.
    GameObject* eliminate = Widget(*controls, "EliminateButton", RightMiddle, {-260, -80}, {360, 130}, false);
    Paint(*eliminate, Color(0.85f, 0.1f, 0.2f, 0.95f), "rounded");
    eliminate->AddComponent<ui::Button>()->shortcut = InputAction::Throw;
    eliminate->AddComponent<ButtonFunctionality>()->functionName = "Throw";
    Label(*eliminate, "ELIMINATE", 46);
    hud->eliminateBtn = eliminate;

    GameObject* energy = Widget(*controls, "EnergyBar", TopLeft, {250, 70}, {380, 34});
    Paint(*energy, Color(0, 0, 0, 0.45f), "rounded");
    hud->energyBarObj = energy;
    // 10 smaller than its dark background both ways, which leaves a border of 5 all round when
    // full.
    GameObject* health = Widget(*energy, "HealthBar", Centre, {0, 0}, {370, 24});
    auto* healthImage = Paint(*health, Color(0.3f, 0.9f, 0.35f, 1), "rounded");
    healthImage->fillMethod = ui::FillMethod::Horizontal;
    // Both fields point to the one image, so a write through either changes the same bar.
    hud->healthBar = healthImage;
    hud->healthfillImage = healthImage;

    // Always on screen.
    GameObject* counter = Widget(root, "PlayersCount", TopCentre, {0, 85}, {300, 130});
    Paint(*counter, Color(0, 0, 0, 0.4f), "rounded");
    auto* countText = counter->AddComponent<ui::Text>();
    countText->fontSize = 44;
    hud->playerCount = countText;

    // The top centre widgets are stacked 5 apart: the count covers y 20 to 150, this timer 155 to
    // 205, and the tutorial's instruction panel starts at 210. Making one taller means moving
    // those below.
    GameObject* timer = Widget(root, "Timer", TopCentre, {0, 180}, {240, 50});
    auto* timerText = timer->AddComponent<ui::Text>();
    timerText->fontSize = 34;
    hud->timerTxt = timerText;

    GameObject* countDown = Stretched(root, "CountDown", false);
    hud->countDownObj = countDown;
    // In the lower third: while the numbers run the opening cinematic frames each fighter with
    // its name above it, and ends behind the player's, whose bar and "YOU" stand in the middle.
    GameObject* countLabel = Widget(*countDown, "CountDownText", BottomCentre, {0, -230}, {900, 260});
    auto* countDownText = countLabel->AddComponent<ui::Text>();
    countDownText->fontSize = 220;
    countDownText->color = Color(1, 0.92f, 0.3f, 1);
    // Read over anything the cinematic shows, the fighters' yellow rings among it.
    countDownText->outlineColor = Color(0.12f, 0.08f, 0.2f, 1);
    countDownText->outlineWidth = 10;
    hud->countDownText = countDownText;
    hud->countDownTextAnimator = countLabel->AddComponent<ui::WidgetAnimator>();

    GameObject* overlay = Stretched(root, "OutFromZoneOverlay", false);
    Paint(*overlay, Color(1, 0, 0, 0.3f));
    GameObject* warning = Widget(*overlay, "Warning", TopCentre, {0, 300}, {1000, 90});
    warning->AddComponent<ui::Text>()->fontSize = 60;
    Caption(*warning->GetComponent<ui::Text>(), "Get back into the zone!");
    hud->outFromZoneOverlay = overlay;

    // The pause button's group, shown while playing; the resume panel covers the game
    // while it stands still.
    GameObject* pausePanel = Stretched(root, "PausePanel");
    // The group fills the screen but has no image of its own, so only the button inside it is
    // seen.
    hud->pausePanel = pausePanel;
    GameObject* resumePanel = Stretched(root, "ResumePanel", false);
    Paint(*resumePanel, Color(0, 0, 0, 0.6f));
    resumePanel->AddComponent<ui::Panel>();

    GameObject* pauseObj = Widget(*pausePanel, "PauseButton", TopRight, {-95, 95}, {120, 120});
    Paint(*pauseObj, Color(0.1f, 0.1f, 0.15f, 0.7f), "circle");
    auto* pauseButton = pauseObj->AddComponent<ui::Button>();
    pauseButton->shortcut = InputAction::Pause;
    Label(*pauseObj, "II", 54);
    // One operation serves both directions: the pause button passes 0, the resume button 1.
    BindToHud(*pauseButton, *hud, "pauseResumeToggle", engine::CallArg::Int(0));
    Show(*pauseButton, resumePanel, true);

    GameObject* title = Widget(*resumePanel, "PausedTitle", Centre, {0, -160}, {900, 170});
    title->AddComponent<ui::Text>()->fontSize = 120;
    Caption(*title->GetComponent<ui::Text>(), "Paused");
    GameObject* resumeObj = Widget(*resumePanel, "ResumeButton", Centre, {0, 90}, {460, 150});
    Paint(*resumeObj, Color(0.3f, 0.75f, 0.35f, 1), "rounded");
    auto* resumeButton = resumeObj->AddComponent<ui::Button>();
    resumeButton->shortcut = InputAction::Pause;
    Label(*resumeObj, "RESUME", 64);
    BindToHud(*resumeButton, *hud, "pauseResumeToggle", engine::CallArg::Int(1));
    Show(*resumeButton, resumePanel, false);

    // Chosen at compile time, so each HUD type compiles only the call whose parameter accepts it.
    // Both calls rely on the controls being complete.
    if constexpr (std::is_same_v<Hud, TutorialHud>)
        BuildTutorialWidgets(root, *hud, *controls);
    else
        BuildChat(root, *controls, *hud);

    // The tutorial starts without a fade, so its cover starts hidden.
    GameObject* loading = Stretched(root, "LoadingScreen", !std::is_same_v<Hud, TutorialHud>);
    // The cover is the last child of the root and so lies over everything else; a widget created
    // after it would show through the loading screen.
    Paint(*loading, Color(0.08f, 0.12f, 0.22f, 1));
    loading->AddComponent<ui::Panel>();
    hud->loadingScreen = loading;
    return hud;
}
}  // namespace

void RegisterHudTemplates() {
    engine::Prefabs::Register("Hud/GameplayHUD", [](GameObject& root) { BuildHud<GameplayHud>(root); });
    engine::Prefabs::Register("Hud/TutorialHUD", [](GameObject& root) { BuildHud<TutorialHud>(root); });
}

}  // namespace content
