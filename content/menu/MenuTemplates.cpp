/*
 * Builds the screens around a match from widgets and simple meshes: the splash, the main menu with
 * its island and selection stage, the consent pop-up and the results panel. The builders create
 * objects, store them in the components that run the screens, and connect clicks to those
 * components' methods. BuildMainMenu makes the scenery first, since the selection stage hangs
 * under it, and shows the chosen character last. Widget positions are offsets from an anchor with
 * y growing downwards, so buttons held at the bottom have a negative y. RegisterMenuTemplates must
 * run before the pop-up or a results row is made by its path.
 */
#include "content/menu/MenuTemplates.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/bots/BotTemplates.h"
#include "content/fighters/AnimalBody.h"
#include "content/looks/Looks.h"
#include "content/menu/UiKit.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetAnimator.h"
#include "game/bots/CharacterDetection.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/menu/CharacterSelector.h"
#include "game/interface/menu/MainMenuHandler.h"
#include "game/interface/menu/MainMenuhud.h"
#include "game/interface/startup/GDPRpopup.h"
#include "game/interface/startup/Splash.h"
#include "game/match/CharacterChoice.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/match/LeaderBoardUIObject.h"
#include "game/shared/PreferenceManager.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::World;
namespace ui = engine::ui;
namespace r = engine::render;
using namespace ui_kit;

// The keys are pairs of time and size: from `from` at 0 s, past full size to 1.06 at 0.16 s, and
// back to rest at 1 at 0.26 s. The last key has to stay 1, or the widget would settle at another
// size than it was laid out for.
void PopIn(GameObject& o, float from = 0.6f) {
    o.AddComponent<ui::WidgetAnimator>()->keys = {{0, from}, {0.16f, 1.06f}, {0.26f, 1.0f}};
}

// The orders in use are 0 for the splash, 5 for the menu, 20 for the results and 60 for the
// consent pop-up, which puts the pop-up above the others. A new canvas has to find its place among
// these.
void CanvasOn(GameObject& o, int order) {
    o.AddComponent<ui::Canvas>()->sortingOrder = order;
}

// Runs `fn` on the component when the button is clicked, while the component exists.
template <class C>
void On(ui::Button& b, C& target, std::function<void(C&)> fn) {
    // The reference and the function are captured by value, as both are locals of this call and
    // the click comes long after it has returned.
    engine::Ref<C> ref(&target);
    b.AddListener([ref, fn] {
        if (ref) fn(*ref);
    });
}

// ---------------------------------------------------------------- consent pop-up

void BuildConsentPopup(GameObject& root) {
    CanvasOn(root, 60);
    // The pop-up is told its own root as the parent object, so the component can act on the canvas
    // and all that hangs under it.
    auto* popup = root.AddComponent<GDPRpopup>();
    popup->parentObj = &root;
    GameObject* dim = Stretched(root, "Dim");
    Paint(*dim, Color(0.05f, 0.08f, 0.22f, 0.78f));
    dim->AddComponent<ui::Panel>();

    CardParts card = Card(*dim, "Card", {1120, 720}, Blue);
    PopIn(*card.card);
    LabelAt(*card.frame, "Title", TopCentre, {0, 58}, {1000, 100}, "YOUR PRIVACY", 70);
    auto* body = LabelAt(*card.inner, "Body", TopCentre, {0, 150}, {960, 240},
                         "We use your data to show ads and to make\nWobbleton better for everyone.\n"
                         "Tap Accept to agree and start brawling!",
                         40, Ink, false);
    // The label is created as "Body" and renamed here, so a search by name has to ask for
    // "ConsentText".
    body->gameObject().name = "ConsentText";

    ui::Button* accept =
        ChunkyButton(*card.inner, "AcceptButton", BottomCentre, {0, -150}, {480, 150}, Green, "ACCEPT", 76);
    accept->defaultFocus = true;
    On<GDPRpopup>(*accept, *popup, [](GDPRpopup& p) { p.acceptGDPR(); });

    ui::Button* link = ChunkyButton(*card.inner, "PrivacyLink", BottomCentre, {0, -40}, {420, 70}, Blue,
                                    "Privacy Policy", 34);
    On<GDPRpopup>(*link, *popup, [](GDPRpopup& p) { p.OpenUrl(kPrivacyPolicyUrl); });
}

// ---------------------------------------------------------------- 3D pieces

using looks::Piece;
using looks::Toon;

// The end value is a full rotation, not an offset, so it is built from the rotation the object has
// at this moment: an object at yaw 0 with 14 degrees ends at yaw 14. Turn the object before
// calling this, since a later turn would not be part of the end value.
void AddIdleSway(GameObject& o, float degrees, float seconds) {
    auto* sway = o.AddComponent<engine::tween::TweenAnimation>();
    sway->property = engine::tween::TweenProperty::LocalRotation;
    const Vector3 e = engine::math::EulerAngles(o.transform().localRotation());
    sway->endValue = {e.x, e.y + degrees, e.z};
    sway->duration = seconds;
}

// How much larger than in a match the animals stand on the menus' pedestals.
constexpr float kStageFigureScale = 1.3f;

// The animal as it fights (one body builder for the match, the lineup and the menus), standing
// with its feet on its parent's origin.
GameObject* DisplayFigure(World& w, GameObject& parent, CharacterType c, float scale) {
    // The figure's origin lies 0.7 above its feet at scale 1, so the lift grows with the scale:
    // 0.91 at the stage's 1.3 and 0.595 at the 0.85 used beside the main menu. Changing the scale
    // without the lift would sink the feet or leave them hanging.
    GameObject* figure = w.CreateGameObject("Figure", &parent.transform());
    BuildAnimalFigure(*figure, c);
    figure->transform().SetLocalPosition({0, 0.7f * scale, 0});
    figure->transform().SetLocalScale({scale, scale, scale});
    return figure;
}

// A display model of a character for the selection stage: the animal as it fights, built by
// the fighters' own body builder, a little larger to fill its pedestal.
GameObject* CharacterModel(World& w, GameObject& parent, CharacterType c, const Vector3& at) {
    // The root carries the place, the half turn towards the stage camera, which stands on the
    // negative z side, and the selector. Pedestal and figure hang under it, so a turn of the root
    // takes both along.
    GameObject* root =
        w.CreateGameObject(std::string(CharacterChoice::Name(c)) + "Model", &parent.transform());
    root->transform().SetLocalPosition(at);
    root->transform().SetLocalRotation(engine::math::Euler(0, 180, 0));
    auto* selector = root->AddComponent<CharacterSelector>();
    selector->Id = static_cast<int>(c);
    // The fighters' clips have no selection pose: the tap's hop and turn are the answer.
    selector->animationBool.clear();
    // Created before the figure so that it takes child index 0 and leaves index 1 to the model.
    // Another child added ahead of the figure would shift that index.
    GameObject* pedestal = w.CreateGameObject("Pedestal", &root->transform());
    auto* pr = pedestal->AddComponent<r::MeshRenderer>();
    pr->mesh = r::MeshBuilder::Cylinder(1.05f, 0.35f);
    pr->material = Toon("Pedestal", Color(1.0f, 0.78f, 0.3f, 1), 0.03f);
    // Half of the height of 0.35 is 0.175, so the top lies at about -0.005, just under the feet at
    // 0.
    pedestal->transform().SetLocalPosition({0, -0.18f, 0});

    // The sway below takes 1.6 s for character 0, 1.8 s for 1 and 2.0 s for 2, so the three
    // animals do not move in step.
    GameObject* figure = DisplayFigure(w, *root, c, kStageFigureScale);
    // Child index 1 is the model itself (its animator, when it has one, plays the selection);
    // it sways on its own so that the tap's turn of the root does not fight it.
    if (figure) AddIdleSway(*figure, 14, 1.6f + 0.2f * static_cast<float>(c));
    return root;
}

// ---------------------------------------------------------------- the menu's scenery

GameObject* BuildScenery(World& w, MainMenuHandler*& handlerOut) {
    // The handler is passed back through `handlerOut` because the interface it has to point to
    // does not exist yet; BuildMainMenu links the two afterwards.
    GameObject* root = w.CreateGameObject("MainMenuScenery");
    handlerOut = root->AddComponent<MainMenuHandler>();

    GameObject* cam = w.CreateGameObject("MenuCamera", &root->transform());
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 7.5f, -17});
    // Aimed after it has been placed, as the direction depends on where the camera stands.
    cam->transform().LookAt({0, 1.2f, 0});
    auto* camera = cam->AddComponent<r::Camera>();
    camera->fieldOfView = 50;
    // The stage's camera has priority 5. Both cameras are there once the stage is switched on, and
    // the priority is what tells them apart.
    camera->priority = 1;
    camera->backgroundColor = Color(0.48f, 0.78f, 0.98f, 1);
    GameObject* sun = w.CreateGameObject("MenuSun", &root->transform());
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<r::Light>();

    // The three layers end at different heights so that no two surfaces share a plane: the sea at
    // -0.6, the sand at -0.05 (centre -0.55 plus half of 1.0) and the grass at 0.
    Piece(*root, "Sea", r::MeshBuilder::Plane(160, 160), Toon("Sea", Color(0.25f, 0.62f, 0.9f, 1), 0),
          {0, -0.6f, 0}, false);
    Piece(*root, "Sand", r::MeshBuilder::Cylinder(15.5f, 1.0f),
          Toon("Sand", Color(0.98f, 0.86f, 0.56f, 1), 0.03f), {0, -0.55f, 0}, false);
    GameObject* grass = Piece(*root, "Grass", r::MeshBuilder::Cylinder(14, 1.0f),
                              Toon("Grass", Color(0.45f, 0.82f, 0.35f, 1), 0.03f), {0, -0.5f, 0}, false);
    auto* floor = grass->AddComponent<engine::BoxCollider>();
    // Twice the grass radius of 14, and its height of 1, so the top of the collider lies at y 0
    // like the visible grass.
    floor->SetSize({28, 1, 28});
    grass->SetTag("Ground");
    // The showcase bots walk the island.
    auto* walk = grass->AddComponent<engine::nav::NavMeshSource>();
    // The walkable box is 26 wide against the collider's 28, so its sides lie at 13 instead of 14
    // and paths stay one unit inside the edge of the ground.
    walk->walkable = true;
    walk->boxes = {engine::nav::NavBox{{0, 0, 0}, {26, 1, 26}}};

    // Both materials are made once, outside the loop, and shared by the six trees.
    auto trunk = Toon("Trunk", Color(0.55f, 0.36f, 0.2f, 1), 0.03f);
    auto leaves = Toon("Leaves", Color(0.22f, 0.62f, 0.28f, 1), 0.03f);
    const std::array<Vector3, 6> trees{
        {{-10, 0, 6}, {9.5f, 0, 7}, {-12, 0, -2}, {12, 0, -1}, {-6, 0, 11}, {5, 0, 12}}};
    for (const Vector3& p : trees) {
        GameObject* tree = w.CreateGameObject("Tree", &root->transform());
        tree->transform().SetLocalPosition(p);
        // A trunk of 1.6 centred at 0.8 reaches from the ground to 1.6. Its place is relative to
        // the tree, so the list above needs just the spot on the ground.
        Piece(*tree, "Trunk", r::MeshBuilder::Cylinder(0.3f, 1.6f), trunk, {0, 0.8f, 0}, false);
        GameObject* crown =
            Piece(*tree, "Leaves", r::MeshBuilder::Cone(1.4f, 2.6f), leaves, {0, 2.7f, 0}, false);
        AddIdleSway(*crown, 6, 2.2f);
    }
    auto rock = Toon("Rock", Color(0.62f, 0.6f, 0.66f, 1), 0.03f);
    for (const Vector3& p : {Vector3{-7, 0.2f, -6}, Vector3{7.5f, 0.2f, -5}, Vector3{2, 0.2f, 9}})
        Piece(*root, "Rock", r::MeshBuilder::RoundedBox({1.4f, 0.9f, 1.1f}, 0.3f), rock, p, false,
              engine::math::Euler(0, 30, 0));

    // Where the showcase bots stand at the start.
    const std::array<Vector3, 5> spots{
        {{-4, 0.2f, 2}, {4, 0.2f, 3}, {-2, 0.2f, 6}, {2.5f, 0.2f, -1}, {0, 0.2f, 4}}};
    // Each spawn point is turned 40 degrees further than the one before: 180, 220, 260, 300 and
    // 340. The number in the name is the index in the handler's list.
    for (size_t i = 0; i < spots.size(); ++i) {
        GameObject* p = w.CreateGameObject("BotSpawn" + std::to_string(i), &root->transform());
        p->transform().SetLocalPosition(spots[i]);
        p->transform().SetLocalRotation(engine::math::Euler(0, 180.0f + 40.0f * static_cast<float>(i), 0));
        handlerOut->aiBotSpawnPoint.emplace_back(&p->transform());
    }
    // The same three animal bots as in a match.
    for (const char* path : {kBotDinoPath, kBotPandaPath, kBotPenguinPath})
        handlerOut->animalAiControllers.push_back(engine::Prefab{path});
    return root;
}

// The selection stage: the three animals on pedestals, seen by a camera of their own.
GameObject* BuildStage(World& w, GameObject& parent, std::array<CharacterSelector*, 3>& selectors) {
    GameObject* stage = w.CreateGameObject("CharacterStage", &parent.transform());
    // Placed in world space, 300 units from the island, which keeps the two scenes apart. Floor,
    // backdrop, camera and models are placed relative to the stage and so move with it.
    stage->transform().SetPosition({0, 0, 300});
    GameObject* cam = w.CreateGameObject("StageCamera", &stage->transform());
    cam->transform().SetLocalPosition({0, 2.4f, -9.5f});
    // LookAt takes a point in world space, so the stage's position is added: the camera aims at
    // (0, 1.25, 300). Move the stage first and aim afterwards.
    cam->transform().LookAt(stage->transform().position() + Vector3{0, 1.25f, 0});
    auto* camera = cam->AddComponent<r::Camera>();
    camera->fieldOfView = 40;
    camera->priority = 5;
    camera->backgroundColor = Color(0.99f, 0.72f, 0.45f, 1);
    Piece(*stage, "Floor", r::MeshBuilder::Cylinder(7, 0.4f),
          Toon("StageFloor", Color(0.98f, 0.55f, 0.42f, 1), 0.03f), {0, -0.55f, 0}, false);
    Piece(*stage, "Backdrop", r::MeshBuilder::Box({30, 14, 0.5f}),
          Toon("Backdrop", Color(1, 0.8f, 0.5f, 1), 0), {0, 5, 6}, false);
    // The middle animal stands at 0 and the others 2.8 to each side: i = 0 gives -2.8 and i = 2
    // gives 2.8. The index is also the CharacterType value and the place in `selectors`, so all
    // three have to keep the same order.
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<CharacterType>(i);
        GameObject* model = CharacterModel(w, *stage, c, {(static_cast<float>(i) - 1.0f) * 2.8f, 0.2f, 0});
        selectors[static_cast<size_t>(i)] = model->GetComponent<CharacterSelector>();
    }
    // Switched off once it is complete, as the menu opens on its main panel. It comes back as
    // entry 4 of the menu's panels.
    stage->SetActive(false);
    return stage;
}

// ---------------------------------------------------------------- main menu panels

GameObject* RoundIconButton(GameObject& parent, const std::string& name, Vector2 pos, Color c,
                            const std::string& caption, ui::Button*& out) {
    // Held from the top right corner, so x is negative. The callers step by 150 (-90, -240, -390),
    // which leaves 18 between buttons 132 wide.
    out = ChunkyButton(parent, name, TopRight, pos, {132, 132}, c, caption, 30, "circle");
    return &out->gameObject();
}

// Shared by the main menu and the results panel. The "1000" is just the text the label starts
// with; `text` hands the label back so that the owner can write the real amount.
GameObject* CoinPill(GameObject& parent, Vector2 anchor, Vector2 pos, ui::Text*& text) {
    GameObject* pill = Widget(parent, "CoinCounter", anchor, pos, {360, 110});
    Paint(*pill, Color(0.08f, 0.1f, 0.25f, 0.55f), "rounded");
    Coin(*pill, {0, 0.5f}, {55, 0}, 96);
    text = LabelAt(*pill, "Coins", Centre, {40, 0}, {240, 100}, "1000", 58, Gold);
    return pill;
}

// A small pop-up of the menu, with a title and room for its content; hidden at start.
CardParts MenuPopup(GameObject& canvas, const std::string& name, const std::string& title, Vector2 size,
                    Color frame, GameObject*& panelOut) {
    // The dimmed panel is what gets switched on and off, so it is passed out for the menu's list
    // of panels, while the returned card is where the caller puts its content. PopIn goes on the
    // card alone, so the dimming covers the full screen while the card grows.
    GameObject* panel = Stretched(canvas, name, false);
    Paint(*panel, Color(0.05f, 0.08f, 0.22f, 0.6f));
    panel->AddComponent<ui::Panel>();
    CardParts card = Card(*panel, "Card", size, frame);
    PopIn(*card.card);
    LabelAt(*card.frame, "Title", TopCentre, {0, 58}, {size.x - 80, 100}, title, 64);
    panelOut = panel;
    return card;
}

}  // namespace

void BuildSplashBackdrop(World& w, Splash& splash) {
    GameObject* root = w.CreateGameObject("SplashScreen");
    CanvasOn(*root, 0);
    GameObject* sky = Stretched(*root, "Sky");
    Paint(*sky, Color(0.45f, 0.76f, 0.98f, 1));
    GameObject* hill = Widget(*sky, "Hill", BottomCentre, {0, 120}, {2600, 700});
    Paint(*hill, Color(0.45f, 0.82f, 0.35f, 1), "circle");
    GameObject* hill2 = Widget(*sky, "FarHill", BottomLeft, {300, 60}, {1300, 500});
    Paint(*hill2, Color(0.36f, 0.72f, 0.3f, 1), "circle");
    auto* title = LabelAt(*sky, "Title", TopCentre, {0, 140}, {1400, 220}, "WOBBLETON", 170, Gold);
    title->outlineWidth = 9;
    title->shadowOffset = {0, 14};
    LabelAt(*sky, "Tagline", BottomCentre, {0, -60}, {1200, 60}, "Punch. Grab. Throw. Win!", 44, Cream);
    // Created after the sky, as its later sibling, so that it lies over the backdrop once shown.
    // It starts hidden and is handed to the splash, which decides when it appears.
    GameObject* loading = Stretched(*root, "LoadingScreen", false);
    Paint(*loading, Color(0.08f, 0.12f, 0.22f, 1));
    LabelAt(*loading, "Loading", Centre, {0, 0}, {900, 120}, "Loading...", 80, Cream);
    splash.loadingScreen = loading;
}

MainMenuhud* BuildMainMenu(World& w, GameObject& driver) {
    MainMenuHandler* handler = nullptr;
    GameObject* scenery = BuildScenery(w, handler);

    GameObject* root = w.CreateGameObject("MainMenuHUD");
    CanvasOn(*root, 5);
    auto* menu = root->AddComponent<MainMenuhud>();
    menu->gameManager = &driver;
    menu->mainMenuObj = scenery;
    // Closes the link between the two halves: the interface knows the scenery object, and the
    // scenery's handler knows the interface.
    handler->mainMenuHud = menu;

    // The main panel.
    GameObject* main = Stretched(*root, "MainMenuPanel");
    menu->mainMenuPanel = main;
    GameObject* titleBox = Widget(*main, "Title", TopCentre, {0, 150}, {1300, 220});
    auto* title = LabelAt(*titleBox, "TitleText", Centre, {0, 0}, {1300, 220}, "WOBBLETON", 150, Gold);
    title->outlineWidth = 9;
    title->shadowOffset = {0, 14};
    // The animation sits on the box round the title, not on the text, and starts from 0.3 instead
    // of the usual 0.6 for a bigger jump.
    PopIn(*titleBox, 0.3f);
    auto* sub = LabelAt(*main, "Subtitle", TopCentre, {0, 285}, {900, 70}, "PARTY BRAWL!", 52, Cream);
    (void)sub;
    ui::Text* menuCoins = nullptr;
    CoinPill(*main, TopLeft, {220, 85}, menuCoins);
    menu->coinsText = menuCoins;

    ui::Button* noAds = nullptr;
    ui::Button* rate = nullptr;
    ui::Button* privacy = nullptr;
    RoundIconButton(*main, "NoAdsButton", {-90, 90}, Red, "NO\nADS", noAds);
    RoundIconButton(*main, "RateUsButton", {-240, 90}, Gold, "RATE", rate);
    RoundIconButton(*main, "PrivacyButton", {-390, 90}, Purple, "DATA", privacy);

    ui::Button* play =
        ChunkyButton(*main, "PlayButton", BottomCentre, {0, -170}, {600, 200}, Green, "PLAY", 120);
    play->defaultFocus = true;
    auto* pulse = play->gameObject().AddComponent<engine::tween::TweenAnimation>();
    pulse->property = engine::tween::TweenProperty::Scale;
    pulse->endValue = {1.06f, 1.06f, 1};
    pulse->duration = 0.7f;
    ui::Button* chars =
        ChunkyButton(*main, "CharactersButton", BottomLeft, {280, -150}, {420, 140}, Blue, "CHARACTERS", 54);

    // Panels, in the order their numbers say.
    GameObject* ratePanel = nullptr;
    CardParts rateCard = MenuPopup(*root, "RateUsPanel", "ENJOYING IT?", {900, 620}, Gold, ratePanel);
    // Five stars 130 apart, centred on the card: -260, -130, 0, 130 and 260.
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Widget(*rateCard.inner, "Star", TopCentre,
                                  {-260.0f + 130.0f * static_cast<float>(i), 110}, {110, 110});
        // Painted white because the star texture already has its gold; another tint would mix with
        // it.
        Paint(*star, Color::White())->texture = r::Sprite::Star(Gold, 96);
    }
    LabelAt(*rateCard.inner, "Ask", TopCentre, {0, 215}, {800, 60}, "Tell us with five stars!", 40, Ink,
            false);
    ui::Button* rateNow = ChunkyButton(*rateCard.inner, "RateNowButton", BottomCentre, {-170, -90},
                                       {300, 120}, Green, "RATE", 60);
    rateNow->defaultFocus = true;
    ui::Button* rateLater =
        ChunkyButton(*rateCard.inner, "LaterButton", BottomCentre, {170, -90}, {300, 120}, Red, "LATER", 60);
    rateLater->cancel = true;

    GameObject* dataPanel = nullptr;
    CardParts dataCard = MenuPopup(*root, "DataPanel", "YOUR DATA", {960, 620}, Purple, dataPanel);
    LabelAt(*dataCard.inner, "Explain", TopCentre, {0, 120}, {860, 160},
            "You agreed to the use of your data.\nYou can take that back at any time.", 38, Ink, false);
    ui::Button* withdraw = ChunkyButton(*dataCard.inner, "WithdrawButton", BottomCentre, {-185, -90},
                                        {340, 120}, Red, "WITHDRAW", 50);
    ui::Button* dataClose =
        ChunkyButton(*dataCard.inner, "CloseButton", BottomCentre, {185, -90}, {320, 120}, Blue, "CLOSE", 56);
    // CLOSE answers to cancel and also has the first focus, so a quick press on opening this panel
    // does not land on WITHDRAW.
    dataClose->cancel = true;
    dataClose->defaultFocus = true;

    GameObject* adsPanel = nullptr;
    CardParts adsCard = MenuPopup(*root, "NoAdsPanel", "NO ADS", {860, 560}, Red, adsPanel);
    LabelAt(*adsCard.inner, "Soon", TopCentre, {0, 130}, {760, 120}, "Ad-free brawling is coming soon!", 40,
            Ink, false);
    ui::Button* adsOk =
        ChunkyButton(*adsCard.inner, "OkButton", BottomCentre, {0, -90}, {320, 120}, Green, "OK", 64);
    adsOk->cancel = true;

    // The character-selection view: its interface (3) and its stage (4).
    GameObject* select = Stretched(*root, "CharacterSelectionPanel", false);
    auto* selTitle =
        LabelAt(*select, "Title", TopCentre, {0, 110}, {1400, 140}, "CHOOSE YOUR FIGHTER", 100, Gold);
    selTitle->outlineWidth = 7;
    std::array<CharacterSelector*, 3> selectors{};
    GameObject* stage = BuildStage(w, *scenery, selectors);
    std::array<ui::Text*, 3> names{};
    ui::Button* selectButton =
        ChunkyButton(*select, "SelectButton", BottomCentre, {180, -110}, {440, 150}, Green, "SELECT", 72);
    // The select button counts down the presses a character asks for before it is taken.
    auto* detection = selectButton->gameObject().AddComponent<CharacterDetection>();
    // Indexed by character: none for the first, one for the second, two for the third. Being
    // static, the table can be read by the tap listeners without a capture and outlives this
    // function.
    static constexpr std::array<int, 3> kSelectPresses{0, 1, 2};
    ui::Button* back =
        ChunkyButton(*select, "BackButton", BottomCentre, {-300, -110}, {340, 150}, Red, "BACK", 64);
    back->cancel = true;
    for (int i = 0; i < 3; ++i) {
        // Gives -470, 0 and 470. With tap areas 380 wide this leaves a gap of 90 between
        // neighbours.
        const float x = (static_cast<float>(i) - 1.0f) * 470.0f;  // Dino left, as on the stage
        ui::Button* tap =
            ChunkyButton(*select, std::string(CharacterChoice::Name(static_cast<CharacterType>(i))) + "Tap",
                         Centre, {x, 20}, {380, 560}, Color(1, 1, 1, 0.0f), "", 10);
        // The tap area is clear; the focus frame shows which animal is picked.
        tap->gameObject().GetComponent<ui::Image>()->color = Color(1, 1, 1, 0.0f);
        // Hides the first child that ChunkyButton gave the button, so this line depends on the
        // order in which ChunkyButton creates its children.
        tap->gameObject().transform().children()[0]->gameObject().SetActive(false);
        // The focus starts on the same character that ShowCharacter is given after the loop.
        if (i == 0) tap->defaultFocus = true;
        // Held from the bottom as the buttons are, just above them: placed from the centre, the
        // names ran into BACK and SELECT, most on a phone's wide screen.
        names[static_cast<size_t>(i)] =
            LabelAt(*select, "Name", BottomCentre, {x, -240}, {400, 90},
                    CharacterChoice::Name(static_cast<CharacterType>(i)), 64, Cream);
        engine::Ref<CharacterSelector> selector(selectors[static_cast<size_t>(i)]);
        engine::Ref<CharacterDetection> detect(detection);
        engine::Ref<MainMenuhud> menuRef(menu);
        // The index is copied, so each listener keeps its own character after the loop has moved
        // on. The three references are tested one by one, so losing one object does not stop the
        // others from being updated.
        tap->AddListener([selector, detect, i, menuRef] {
            if (selector) selector->OnTapped();
            if (detect) detect->ShowCharacter(i, kSelectPresses[static_cast<size_t>(i)]);
            if (menuRef) menuRef->ShowChosenCharacter();
        });
        // The mark of the chosen one stays on its card, wherever the focus frame goes.
        GameObject* mark =
            Widget(*select, std::string(CharacterChoice::Name(static_cast<CharacterType>(i))) + "Chosen",
                   Centre, {x, -225}, {250, 76}, false);
        Paint(*mark, Green, "rounded");
        LabelAt(*mark, "Caption", Centre, {0, 0}, {250, 76}, "CHOSEN", 44);
        // Added in character order, so entry i belongs to character i; the models for the main
        // panel are added in the same order further down.
        menu->characterMarks.emplace_back(mark);
    }
    // Puts the select button in the state that a tap on the first card would give it, with 0
    // presses asked for, before anyone has tapped.
    detection->ShowCharacter(0, kSelectPresses[0]);
    {
        // The button's own handler (registered when the view first opens) stores the choice; the
        // mark follows once this frame's handlers have all run, whatever their order.
        engine::Ref<MainMenuhud> menuRef(menu);
        selectButton->AddListener([menuRef] {
            // The method is named by a string, so renaming ShowChosenCharacter means changing it
            // here too; the compiler will not point it out.
            if (menuRef) menuRef->Invoke("ShowChosenCharacter", 0);
        });
    }
    // The main panel shows the animal that will play, next to the button that changes it.
    if (engine::Transform* cam = scenery->transform().Find("MenuCamera"))
        for (int i = 0; i < 3; ++i) {
            const auto c = static_cast<CharacterType>(i);
            // One stand for each character, all in the same spot under the menu camera. Being its
            // children they keep their place in the view even if the camera moves, and their
            // positions are in camera space.
            GameObject* stand = w.CreateGameObject(std::string("Chosen") + CharacterChoice::Name(c), cam);
            // Left of the view, above the characters button, facing the camera.
            stand->transform().SetLocalPosition({-3.4f, -1.55f, 6.5f});
            stand->transform().SetLocalRotation(engine::math::Euler(-8, 160, 0));
            // Half of the height of 0.22 is 0.11, which puts the top of the pedestal at 0, right
            // under the figure's feet.
            Piece(*stand, "Pedestal", r::MeshBuilder::Cylinder(0.75f, 0.22f),
                  Toon("Pedestal", Color(1.0f, 0.78f, 0.3f, 1), 0.03f), {0, -0.11f, 0}, false);
            AddIdleSway(*DisplayFigure(w, *stand, c, 0.85f), 14, 1.8f);
            // All three start hidden, since they overlap; the call to ShowChosenCharacter at the
            // end of the build comes after the list is full.
            stand->SetActive(false);
            menu->chosenCharacterModels.emplace_back(stand);
        }
    On<MainMenuhud>(*back, *menu, [](MainMenuhud& m) { m.disableCharacterSelection(); });

    // The position in this list is the number passed to enablePanel: 0 rating, 1 data, 2 no ads, 3
    // selection, 4 stage. Put new panels at the end, or the numbers in the listeners below will
    // open the wrong ones.
    menu->allPanels = {ratePanel, dataPanel, adsPanel, select, stage};

    On<MainMenuhud>(*play, *menu, [](MainMenuhud& m) { m.playGame(); });
    On<MainMenuhud>(*chars, *menu, [](MainMenuhud& m) { m.enableCharacterSelection(); });
    On<MainMenuhud>(*rate, *menu, [](MainMenuhud& m) { m.enablePanel(0); });
    On<MainMenuhud>(*privacy, *menu, [](MainMenuhud& m) { m.enablePanel(1); });
    On<MainMenuhud>(*noAds, *menu, [](MainMenuhud& m) {
        m.noAdsbtn();
        m.enablePanel(2);
    });
    On<MainMenuhud>(*rateNow, *menu, [](MainMenuhud& m) {
        m.RateUs();
        m.enableMainMenu();
    });
    // Closing goes by a text key, not by the panel's number, and is followed by a return to the
    // main menu. The other two pop-ups do the same with "data" and "noads".
    On<MainMenuhud>(*rateLater, *menu, [](MainMenuhud& m) {
        m.closePanel("rateus");
        m.enableMainMenu();
    });
    // Unlike CLOSE, this listener neither closes the panel nor returns to the menu itself; what
    // follows is left to withdrawConsent.
    On<MainMenuhud>(*withdraw, *menu, [](MainMenuhud& m) { m.withdrawConsent(); });
    On<MainMenuhud>(*dataClose, *menu, [](MainMenuhud& m) {
        m.closePanel("data");
        m.enableMainMenu();
    });
    On<MainMenuhud>(*adsOk, *menu, [](MainMenuhud& m) {
        m.closePanel("noads");
        m.enableMainMenu();
    });
    // Has to come after the loops above, which fill the lists of marks and models, so that the
    // menu opens with the current choice on display.
    menu->ShowChosenCharacter();
    return menu;
}

// ---------------------------------------------------------------- leaderboard

namespace {
// Builds one row of the results as a prefab. The texts that differ from row to row start empty,
// and their labels are stored in the row component to be filled in for each fighter.
void BuildLeaderBoardRow(GameObject& root) {
    root.AddComponent<ui::RectTransform>()->SetAnchored(TopLeft, {0, 0}, {900, 72});
    auto* row = root.AddComponent<LeaderBoardUIObject>();
    row->rankBg = Paint(root, Color::White(), "rounded");
    // The colours run from the front place backwards: gold, silver, bronze and then two pale
    // shades.
    row->rankBgList = {{Color(1.0f, 0.82f, 0.25f, 1), nullptr},
                       {Color(0.82f, 0.86f, 0.92f, 1), nullptr},
                       {Color(0.92f, 0.62f, 0.38f, 1), nullptr},
                       {Color(0.86f, 0.84f, 0.98f, 1), nullptr},
                       {Color(0.95f, 0.94f, 1.0f, 1), nullptr}};
    // First child: the rank badge, whose first child is the winner's decoration.
    GameObject* badge = Widget(root, "Badge", {0, 0.5f}, {56, 0}, {64, 64});
    // Hidden at first, and created before the disc so that it stays the badge's first child. At 86
    // against the disc's 64 it stands out by 11 all round, like a halo.
    GameObject* crown = Widget(*badge, "Crown", Centre, {0, 0}, {86, 86}, false);
    Paint(*crown, Color(1, 0.95f, 0.55f, 0.9f), "circle");
    GameObject* rimGlow = Widget(*crown, "Glow", Centre, {0, 0}, {104, 104});
    Paint(*rimGlow, Color(1, 0.85f, 0.2f, 0.6f), "ring");
    GameObject* star = Widget(*crown, "Star", Centre, {34, -30}, {46, 46});
    Paint(*star, Color::White())->texture = r::Sprite::Star(Color(1, 0.98f, 0.6f, 1), 64);
    auto* pulse = rimGlow->AddComponent<engine::tween::TweenAnimation>();
    pulse->property = engine::tween::TweenProperty::Scale;
    pulse->endValue = {1.15f, 1.15f, 1};
    pulse->duration = 0.6f;
    // A child of the crown, so it appears and disappears with it. The badge's centre is 56 from
    // the row's left edge, which puts this label's centre at 526, to the left of the coin.
    LabelAt(*crown, "Winner", Centre, {470, 0}, {170, 50}, "WINNER!", 30, Gold);
    GameObject* disc = Widget(*badge, "Disc", Centre, {0, 0}, {64, 64});
    Paint(*disc, Ink, "circle");
    row->rank = LabelAt(*disc, "Rank", Centre, {0, 0}, {64, 64}, "", 38, Color::White(), false);
    row->playerName = LabelAt(root, "Name", {0, 0.5f}, {370, -11}, {460, 44}, "", 34, Ink, false);
    // The box is 460 wide and centred at 370, so left-aligned text starts at 140, clear of the
    // badge that ends at 88. The line below uses the same box width and centre, which keeps both
    // texts flush.
    row->playerName->alignment = ui::TextAlign::Left;
    // Under the name: still standing or how it went out, and its kills.
    row->standing = LabelAt(root, "Standing", {0, 0.5f}, {370, 21}, {460, 26}, "", 21, Ink, false);
    row->standing->alignment = ui::TextAlign::Left;
    Coin(root, {1, 0.5f}, {-190, 0}, 52);
    row->coins = LabelAt(root, "CoinsWon", {1, 0.5f}, {-95, 0}, {140, 64}, "", 42, Ink, false);

    // The player's row: a bright frame round it and its name in blue, so that "YOU" stands out
    // among bots of the same animal.
    row->nameColor = Ink;
    row->playerNameColor = Color(0.1f, 0.42f, 0.95f, 1);
    GameObject* frame = Stretched(root, "PlayerHighlight", false);
    const Color edge(0.12f, 0.5f, 1.0f, 1);
    constexpr float t = 6;
    // Each bar is moved inwards by half its thickness: 3 down for the top one, 3 up for the bottom
    // one. The whole frame of 6 thus stays within the row and does not spill into the spacing
    // between rows.
    Paint(*Widget(*frame, "Top", TopCentre, {0, t / 2}, {900, t}), edge);
    Paint(*Widget(*frame, "Bottom", BottomCentre, {0, -t / 2}, {900, t}), edge);
    Paint(*Widget(*frame, "Left", {0, 0.5f}, {t / 2, 0}, {t, 72}), edge);
    Paint(*Widget(*frame, "Right", {1, 0.5f}, {-t / 2, 0}, {t, 72}), edge);
    row->playerHighlight = frame;
}
}  // namespace

// Fills in the board's references as it builds: the panel to show, the prefab for a row, the
// parent for the rows, the coin text and the bonus button. The rows themselves are not made here.
void BuildLeaderBoardPanel(World& w, LeaderBoard& board) {
    GameObject& owner = board.gameObject();
    GameObject* panel = w.CreateGameObject("LeaderBoardPanel", &owner.transform());
    panel->AddComponent<ui::RectTransform>()->SetStretched();
    CanvasOn(*panel, 20);
    // Switched off before the contents are added, so the whole panel is built while hidden.
    panel->SetActive(false);
    board.leaderBoardUIMainObject = panel;
    board.playerDataUI = engine::Prefab{kLeaderBoardRowPath};

    GameObject* dim = Stretched(*panel, "Dim");
    Paint(*dim, Color(0.05f, 0.08f, 0.22f, 0.62f));
    dim->AddComponent<ui::Panel>();
    CardParts card = Card(*dim, "Card", {1000, 830}, Purple);
    // Moves the card up by 70 to leave room for the two buttons along the bottom edge.
    card.card->GetComponent<ui::RectTransform>()->anchoredPosition = {0, -70};
    PopIn(*card.card);
    LabelAt(*card.frame, "Title", TopCentre, {0, 58}, {900, 100}, "RESULTS", 76, Gold);
    GameObject* grid = Stretched(*card.inner, "Rows");
    auto* layout = grid->AddComponent<ui::GridLayout>();
    // With a cell height of 70 and a spacing of 6, rows start 76 apart: at 14, 90, 166 and so on.
    // The left padding of 24 plus 908 ends at 932, within the card's width of 1000.
    layout->cellSize = {908, 70};
    layout->spacing = {0, 6};
    layout->paddingLeft = 24;
    layout->paddingTop = 14;
    board.gridObjectParent = &grid->transform();

    ui::Text* coins = nullptr;
    CoinPill(*dim, TopLeft, {220, 85}, coins);
    board.coinsText = coins;

    ui::Button* twoX =
        ChunkyButton(*dim, "TwoXRewardButton", BottomCentre, {-230, -80}, {420, 130}, Gold, "2X COINS", 58);
    LabelAt(twoX->gameObject(), "AdHint", TopCentre, {0, -16}, {300, 40}, "watch an ad", 28, Cream);
    // No listener is added here; the board gets the button itself.
    board.twoXRewardBtn = twoX;
    ui::Button* next =
        ChunkyButton(*dim, "NextButton", BottomCentre, {230, -80}, {420, 130}, Green, "NEXT", 70);
    next->defaultFocus = true;
    // The jump input works as a shortcut for NEXT, besides a click or the focus.
    next->shortcut = engine::input::InputAction::Jump;
    // The game manager is looked up at the time of the click and not when the panel is built, so
    // nothing is captured that could be gone by then. Without a manager or its HUD the click does
    // nothing.
    next->AddListener([] {
        if (GameManager::instance && GameManager::instance->gameplayHud)
            GameManager::instance->gameplayHud->NextBtn();
    });
}

void RegisterMenuTemplates() {
    engine::Prefabs::Register("Hud/GDPR_Popup", BuildConsentPopup);
    // Uses the same constant as the board's `playerDataUI`, so the path that is asked for and the
    // one registered cannot drift apart.
    engine::Prefabs::Register(kLeaderBoardRowPath, BuildLeaderBoardRow);
}

}  // namespace content
