// What the player sees through the match camera and steers by: a held stick runs straight,
// the first view, props in the line of sight, and the fighters' name labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/bots/BotTemplates.h"
#include "content/fighters/AnimalBody.h"
#include "content/scenes/CameraRig.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/camera/DisableMeshRendererBetweenPlayerAndCamera.h"
#include "game/interface/camera/VehicleCameraController.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/hud/UpdateHealthBarPostion.h"
#include "game/interface/tutorial/TutorialHandler.h"
#include "game/interface/tutorial/TutorialWayPoints.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"

using namespace engine;
using engine::input::Key;

namespace {

float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * math::Rad2Deg;
}

float HeadingOf(const Vector3& v) {
    return std::atan2(v.x, v.z) * math::Rad2Deg;
}

// Angle between two headings, in [0, 180].
float HeadingGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// Furthest distance on the ground of any point from the line through the first and the last.
float Wander(const std::vector<Vector3>& path) {
    const Vector3 a = path.front(), b = path.back();
    Vector3 along = b - a;
    along.y = 0;
    along = math::Normalized(along);
    float worst = 0;
    for (Vector3 p : path) {
        Vector3 d = p - a;
        d.y = 0;
        worst = std::max(worst, math::Magnitude(d - along * glm::dot(d, along)));
    }
    return worst;
}

// ------------------------------------------------------------------ steering

// The player's panda on a wide floor, the gameplay HUD, and the match's follow rig behind it.
// Keys come through the engine's input (a scripted source in place of the keyboard), reach the
// HUD's joystick and from there the fighter, as a person's keys do.
class HeldStickTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        script = std::make_shared<input::ScriptedInputSource>();
        world->GetSystem<input::InputSystem>().AddSource(script);
        world->GetSystem<ui::UiSystem>();
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({300, 1, 300});
        hud = world->Instantiate("Hud/GameplayHUD")->GetComponent<GameplayHud>();
        hud->loadingScreen->SetActive(false);
        player = world->Instantiate(content::kPandaPlayerPath, {0, 0.7f, 0}, math::Identity())
                     ->GetComponent<PlayerController>();
        GameObject* rigObj = world->CreateGameObject("CameraRig");
        rig = rigObj->AddComponent<VehicleCameraController>();
        content::TuneFollowRig(*rig);
        rig->target = &player->transform();
        rig->touchpad = hud->touchPad;
        GameObject* cam = world->CreateGameObject("Main Camera", &rigObj->transform());
        cam->SetTag("MainCamera");
        cam->AddComponent<render::Camera>();
        world->Advance(0.5);
        player->joystick = hud->joystick;
    }
    // Holds `key` for `seconds`, noting where the fighter is every tenth of a second from
    // `settle` seconds on (once it runs at full speed).
    std::vector<Vector3> Hold(Key key, double seconds, double settle = 0.6) {
        std::vector<Vector3> path;
        script->PressKey(key);
        for (double t = 0; t < seconds; t += 0.1) {
            world->Advance(0.1);
            if (t >= settle) path.push_back(player->transform().position());
        }
        script->ReleaseKey(key);
        world->AdvanceFrames(1);
        return path;
    }

    std::shared_ptr<input::ScriptedInputSource> script;
    GameplayHud* hud = nullptr;
    PlayerController* player = nullptr;
    VehicleCameraController* rig = nullptr;
};

TEST_F(HeldStickTest, AHeldDirectionRunsStraightAndTheViewSwingsBehindOnlyOnceItIsLetGo) {
    const float startYaw = Yaw(rig->transform());
    const std::vector<Vector3> path = Hold(Key::D, 4);
    ASSERT_GE(path.size(), 30u);
    Vector3 run = path.back() - path.front();
    run.y = 0;
    EXPECT_GT(math::Magnitude(run), 15) << "ran at full speed";
    EXPECT_LT(Wander(path), 0.25f) << "a held direction is a straight line";
    // Right on the screen it was pushed on, and the view did not turn under it.
    EXPECT_LT(HeadingGap(HeadingOf(run), startYaw + 90), 3);
    EXPECT_LT(HeadingGap(Yaw(rig->transform()), startYaw), 0.5f);
    // Let go, the view swings round behind the way the fighter ran.
    world->Advance(3);
    EXPECT_LT(HeadingGap(Yaw(rig->transform()), HeadingOf(run)), 5);
    // Now up on the screen is that way: W runs on along the same line.
    const std::vector<Vector3> on = Hold(Key::W, 2);
    Vector3 more = on.back() - on.front();
    more.y = 0;
    EXPECT_LT(HeadingGap(HeadingOf(more), HeadingOf(run)), 3);
    EXPECT_LT(Wander(on), 0.25f);
}

TEST_F(HeldStickTest, AViewThatSwingsUnderTheStickCurvesTheRun) {
    // The same run with the view swinging behind the fighter as it runs: what the player met.
    rig->holdHeadingWhileSteering = false;
    const std::vector<Vector3> path = Hold(Key::D, 4);
    EXPECT_GT(Wander(path), 2.0f);
}

TEST_F(HeldStickTest, ChangingKeysWithoutAPauseKeepsTheView) {
    const float startYaw = Yaw(rig->transform());
    Hold(Key::D, 1.5);
    world->AdvanceFrames(3);  // the fingers move from one key to the next
    const std::vector<Vector3> path = Hold(Key::W, 2);
    EXPECT_LT(HeadingGap(Yaw(rig->transform()), startYaw), 0.5f);
    Vector3 run = path.back() - path.front();
    run.y = 0;
    EXPECT_LT(HeadingGap(HeadingOf(run), startYaw), 3) << "W is still up the screen";
}

TEST_F(HeldStickTest, TheOrbitKeysStillTurnTheViewAndTheRunWhileTheStickIsHeld) {
    const float startYaw = Yaw(rig->transform());
    script->PressKey(Key::W);
    world->Advance(1);
    script->PressKey(Key::E);
    world->Advance(0.5);
    script->ReleaseKey(Key::E);
    world->Advance(1.5);
    const Vector3 at = player->transform().position();
    world->Advance(0.5);
    Vector3 run = player->transform().position() - at;
    run.y = 0;
    script->ReleaseKey(Key::W);
    const float turned = HeadingGap(Yaw(rig->transform()), startYaw);
    EXPECT_NEAR(turned, 50, 3) << "half a second of E";
    // Forward is where the view now looks.
    EXPECT_LT(HeadingGap(HeadingOf(run), Yaw(rig->transform())), 4);
}

}  // namespace

namespace {

// ------------------------------------------------------------------ the first view

class FirstViewTest : public testing_support::GameFixture {
protected:
    // The match scene with the level chosen; the match starts at once.
    void Load(int tutorialLevel) {
        Prefs::Instance().SetInt("TutorialLevel", tutorialLevel);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(GameManager::instance && GameManager::instance->playerController);
        player = GameManager::instance->playerController.get();
    }
    // The rig's heading and its distance on the ground behind the fighter.
    void ExpectBehindLookingAlong(float heading) {
        ASSERT_TRUE(VehicleCameraController::Instance);
        const Transform& rig = VehicleCameraController::Instance->transform();
        EXPECT_LT(HeadingGap(Yaw(rig), heading), 1) << "heading " << Yaw(rig) << " wanted " << heading;
        Vector3 back = player->transform().position() - rig.position();
        back.y = 0;
        EXPECT_LT(HeadingGap(HeadingOf(back), heading), 1) << "the fighter is straight ahead";
        EXPECT_NEAR(math::Magnitude(back), VehicleCameraController::Instance->smoothFollowSettings.distance,
                    0.05f);
    }
    PlayerController* player = nullptr;
};

TEST_F(FirstViewTest, TheTutorialStartsBehindTheFighterLookingAtTheFirstMarker) {
    Load(0);
    // Whatever way the fighter stood when the match began (the menu shows it facing the
    // player), the first view is of the marker the tutorial sends the player to, so that the
    // stick's up walks there.
    player->transform().SetRotation(math::Euler(0, 180, 0));
    world->AdvanceFrames(2);
    auto* way = world->FindObjectOfType<TutorialWayPoints>();
    ASSERT_TRUE(way);
    const Vector3 toMarker = way->transform().position() - player->transform().position();
    ASSERT_GT(std::hypot(toMarker.x, toMarker.z), 2);
    ExpectBehindLookingAlong(HeadingOf(toMarker));
}

TEST_F(FirstViewTest, AMatchStartsBehindTheFighterLookingIntoTheArena) {
    Load(1);
    // A fighter starting off the middle, facing out to sea: the view still looks into the arena.
    player->transform().SetPositionAndRotation({6, 0.7f, 2}, math::Euler(0, 70, 0));
    world->AdvanceFrames(2);
    ExpectBehindLookingAlong(HeadingOf(Vector3(-6, 0, -2)));
}

TEST_F(FirstViewTest, AFighterPutBackElsewhereIsSeenFromBehindAtOnce) {
    Load(1);
    world->Advance(1);
    // Put back somewhere across the island (as a respawn does): no swing across the island.
    player->transform().SetPositionAndRotation({-8, 0.7f, -6}, math::Euler(0, 0, 0));
    world->AdvanceFrames(1);
    ExpectBehindLookingAlong(HeadingOf(Vector3(8, 0, 6)));
}

}  // namespace

namespace {

// ------------------------------------------------------------------ props in the way

class PropsInTheWayTest : public FirstViewTest {
protected:
    void SetUp() override {
        FirstViewTest::SetUp();
        world->GetSystem<render::RenderSystem>().watched = true;  // props fade for a viewer
    }
};

TEST_F(PropsInTheWayTest, EveryStandingPropAndTheBouncersOfTheShippedLevelsFade) {
    Load(0);  // the tutorial places its traps at once
    world->AdvanceFrames(2);
    int props = 0, bouncers = 0;
    for (Transform* t : world->FindObjectsOfType<Transform>(true)) {
        GameObject& o = t->gameObject();
        const bool prop = o.name.rfind("Prop", 0) == 0 && o.name.size() > 4 && std::isdigit(o.name[4]);
        const bool pool = prop && o.transform().Find("Pool");
        if (o.name == "Bouncer") ++bouncers;
        if (prop && !pool) ++props;
        if ((prop && !pool) || o.name == "Bouncer")
            EXPECT_TRUE(o.GetComponent<DisableMeshRendererBetweenPlayerAndCamera>()) << o.name;
    }
    EXPECT_GT(props, 20) << "the five arenas' props";
    EXPECT_GE(bouncers, 1);
}

TEST_F(PropsInTheWayTest, ATreeBetweenTheMatchCameraAndThePlayerFadesAndComesBack) {
    Load(1);
    // The opening cinematic draws the count-down from a camera of its own: the match camera is
    // the one that matters here.
    if (GameManager::instance->startCinematic) GameManager::instance->startCinematic->SetActive(false);
    world->Advance(1);
    const auto* env = GameManager::instance->environmentManager.get();
    ASSERT_GE(env->activeEnvironment, 0);
    GameObject* tree = nullptr;
    for (Transform* t :
         env->environments[static_cast<size_t>(env->activeEnvironment)]->transform().children())
        if (t->Find("Crown")) tree = &t->gameObject();
    ASSERT_TRUE(tree) << "the arena has a tree";
    auto* fader = tree->GetComponent<DisableMeshRendererBetweenPlayerAndCamera>();
    ASSERT_TRUE(fader);
    EXPECT_FALSE(fader->blocking());
    // The tree stood up half-way between the camera the match draws with and the fighter.
    const render::Camera* cam = render::Camera::Active();
    ASSERT_TRUE(cam && cam->transform().IsChildOf(VehicleCameraController::Instance->transform()));
    const Vector3 home = tree->transform().position();
    Vector3 mid = (cam->transform().position() + player->transform().position()) * 0.5f;
    mid.y = home.y;
    tree->transform().SetPosition(mid);
    world->Advance(0.5);
    EXPECT_TRUE(fader->blocking());
    EXPECT_NEAR(fader->alpha(), fader->fadedAlpha, 1e-4f);
    const auto pieces = tree->GetComponentsInChildren<render::MeshRenderer>();
    ASSERT_GE(pieces.size(), 2u);
    for (const auto* mr : pieces) {
        EXPECT_TRUE(mr->enabled());
        EXPECT_TRUE(mr->material->transparent) << mr->gameObject().name;
        EXPECT_NEAR(mr->material->color.a, fader->fadedAlpha, 1e-4f);
    }
    tree->transform().SetPosition(home);
    world->Advance(0.5);
    EXPECT_FALSE(fader->blocking());
    for (const auto* mr : pieces) EXPECT_FALSE(mr->material->transparent) << "its own material back";
}

// ------------------------------------------------------------------ name labels

class NameLabelTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->GetSystem<render::RenderSystem>().watched = true;  // labels are placed for a viewer
        world->GetSystem<ui::UiSystem>();
        world->GetSystem<input::InputSystem>().screenSize = {1280, 720};
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({300, 1, 300});
        GameObject* camObj = world->CreateGameObject("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 1.6f, 0});
        cam = camObj->AddComponent<render::Camera>();
        cam->fieldOfView = 55;
    }
    UpdateHealthBarPostion* Fighter(const char* path, const Vector3& at) {
        // Standing on the floor, as a match places them.
        GameObject* f = world->Instantiate(path, at + Vector3(0, 0.7f, 0), math::Euler(0, 180, 0));
        return f->GetComponentInChildren<UpdateHealthBarPostion>();
    }
    // How much of the screen's height the label's name takes, from where it is drawn.
    float NameShare(const UpdateHealthBarPostion& bar) const {
        const auto* text = bar.GetComponentInChildren<ui::Text>();
        const float k = bar.GetComponent<ui::Canvas>()->worldUnitsPerUnit;
        const Vector3 at = bar.transform().position();
        const float h = text->fontSize * k * bar.transform().localScale().y;
        const Matrix4 vp = cam->ProjectionMatrix(1280.0f / 720.0f) * cam->ViewMatrix();
        auto ndcY = [&](const Vector3& p) {
            const Vector4 c = vp * Vector4(p, 1);
            return c.y / c.w;
        };
        const Vector3 up = bar.transform().up();
        return std::fabs(ndcY(at + up * (h / 2)) - ndcY(at - up * (h / 2))) / 2;
    }
    float NameAlpha(const UpdateHealthBarPostion& bar) const {
        return bar.GetComponentInChildren<ui::Text>()->color.a;
    }
    render::Camera* cam = nullptr;
};

// A headless run shows nothing: the labels are left as built until someone looks.
TEST_F(NameLabelTest, NoOneWatchingLeavesTheLabelAsBuiltAViewerGetsItPlaced) {
    world->GetSystem<render::RenderSystem>().watched = false;
    UpdateHealthBarPostion* bar = Fighter(content::kBotPenguinPath, {0, 0, 45});
    const Vector3 built = bar->transform().localScale();
    const Quaternion turned = bar->transform().rotation();
    world->AdvanceFrames(3);
    EXPECT_EQ(bar->transform().localScale(), built);
    EXPECT_EQ(bar->transform().rotation(), turned);
    world->GetSystem<render::RenderSystem>().watched = true;
    world->AdvanceFrames(2);
    EXPECT_GT(bar->transform().localScale().y, built.y * 1.5f) << "far away, the label is made larger";
}

TEST_F(NameLabelTest, ANameKeepsAReadableSizeFromRightInFrontOfTheCameraToFarAway) {
    struct Case {
        float distance;
        bool clamped;  // nearer or further than the natural size allows
    };
    for (const Case c : {Case{1.2f, true}, Case{2.5f, true}, Case{8, false}, Case{45, true}}) {
        UpdateHealthBarPostion* bar = Fighter(content::kBotPenguinPath, {0, 0, c.distance});
        world->AdvanceFrames(2);
        const float share = NameShare(*bar);
        EXPECT_GE(share, bar->minScreenHeight - 1e-3f) << c.distance;
        EXPECT_LE(share, bar->maxScreenHeight + 1e-3f) << c.distance;
        if (!c.clamped) EXPECT_NEAR(bar->sizeScale(), 1, 1e-4f) << "at a match's distance as built";
        world->Destroy(&bar->transform().root().gameObject());
        world->AdvanceFrames(1);
    }
}

TEST_F(NameLabelTest, InACrowdTheNearerLabelAndThePlayersStayReadableTheOthersFade) {
    UpdateHealthBarPostion* front = Fighter(content::kBotPenguinPath, {0, 0, 9});
    UpdateHealthBarPostion* behind = Fighter(content::kBotDinoPath, {0.3f, 0, 11});
    UpdateHealthBarPostion* apart = Fighter(content::kBotPandaPath, {5, 0, 10});
    UpdateHealthBarPostion* far = Fighter(content::kBotPandaPath, {-12, 0, 40});
    world->Advance(1);
    EXPECT_EQ(NameAlpha(*front), 1);
    EXPECT_NEAR(NameAlpha(*behind), behind->overlapAlpha, 1e-3f) << "the one further off fades";
    EXPECT_EQ(NameAlpha(*apart), 1);
    EXPECT_NEAR(NameAlpha(*far), far->farAlpha, 1e-3f);
    // The player's own label behind a bot's: the player's stays, the bot's gives way.
    UpdateHealthBarPostion* you = Fighter(content::kPandaPlayerPath, {5.2f, 0, 12});
    world->Advance(1);
    ASSERT_TRUE(you->isPlayersLabel());
    EXPECT_EQ(NameAlpha(*you), 1);
    EXPECT_NEAR(NameAlpha(*apart), apart->overlapAlpha, 1e-3f);
    // Apart again, the bot's comes back.
    you->transform().root().SetPosition({-5, 0.7f, 12});
    world->Advance(1);
    EXPECT_EQ(NameAlpha(*apart), 1);
}

// A bot's emoji bubble in front of the player's "YOU" fades like a label would; it comes back once
// it is clear of it.
TEST_F(NameLabelTest, ABotsEmojiOverThePlayersLabelFades) {
    UpdateHealthBarPostion* you = Fighter(content::kPandaPlayerPath, {0, 0, 10});
    UpdateHealthBarPostion* bot = Fighter(content::kBotDinoPath, {6, 0, 10});
    world->Advance(0.5);
    render::SpriteRenderer* emoji =
        bot->transform().parent()->gameObject().GetComponent<Controller>()->emojiRenderer.get();
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->color.a, 1);
    // Behind the player, where its bubble lies on the line from the camera to "YOU".
    const Vector3 eye = cam->transform().position();
    const Vector3 label = you->transform().position();
    const float above = emoji->transform().position().y - bot->transform().root().position().y;
    const float t = (0.7f + above - eye.y) / (label.y - eye.y);
    ASSERT_GT(t, 1.0f);
    Vector3 at = eye + (label - eye) * t;
    bot->transform().root().SetPosition({at.x, 0.7f, at.z});
    world->Advance(1);
    EXPECT_NEAR(emoji->color.a, bot->overlapAlpha, 1e-3f);
    EXPECT_EQ(NameAlpha(*you), 1);
    bot->transform().root().SetPosition({6, 0.7f, 10});
    world->Advance(1);
    EXPECT_EQ(emoji->color.a, 1);
}

// A bot's emoji bubble sits above its name, not over it: at a match's distance, as built, the
// bubble's lower edge is above the top of the name's letters.
TEST_F(NameLabelTest, ABotsEmojiBubbleIsAboveItsName) {
    UpdateHealthBarPostion* bar = Fighter(content::kBotDinoPath, {0, 0, 8});
    world->AdvanceFrames(2);
    ASSERT_NEAR(bar->sizeScale(), 1, 1e-4f);
    auto* canvas = bar->GetComponent<ui::Canvas>();
    const auto* name = bar->GetComponentInChildren<ui::Text>();
    ASSERT_TRUE(canvas && name);
    const auto layout = world->GetSystem<ui::UiSystem>().LayoutWorldCanvas(*canvas);
    ASSERT_FALSE(layout.empty());
    const ui::Rect root = layout.front().rect;
    float top = 1e9f;
    for (const ui::UiQuad& q : ui::BuildUiDrawList(layout, &ui::Font::Default(), 1.0f))
        if (q.owner == &name->gameObject()) top = std::min(top, q.rect.y);
    ASSERT_LT(top, 1e9f) << "the name is drawn";
    // The canvas's own placement, as the world-space drawing takes it.
    const float k = canvas->worldUnitsPerUnit;
    const Vector4 local{0, -(top - root.h * 0.5f) * k, 0, 1};
    const float nameTop = (canvas->transform().localToWorldMatrix() * local).y;

    render::SpriteRenderer* emoji =
        bar->transform().parent()->gameObject().GetComponent<Controller>()->emojiRenderer.get();
    ASSERT_TRUE(emoji);
    const float bubbleBottom = emoji->transform().position().y - emoji->size * 0.5f;
    EXPECT_GT(bubbleBottom, nameTop);
}

}  // namespace
