#include "game/interface/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "game/interface/GameplayHud.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// The world direction the fighter runs along for the joystick's axes: the camera's view
// turns the stick, flattened onto the ground (the player's movement rule).
Vector3 RunDirection(const Transform& cam, Vector2 axes) {
    Vector3 d = cam.TransformDirection({axes.x, 0, axes.y});
    d.y = 0;
    return math::Normalized(d);
}

// The gameplay HUD with its controls shown, a camera looking down at an angle, the
// player's stand-in and an opponent; the autopilot holds the HUD's joystick and presses its
// buttons through the input layer. Attack and jump presses are counted at the buttons.
class AutopilotTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->GetSystem<ui::UiSystem>();
        hud = world->Instantiate("Hud/GameplayHUD")->GetComponent<GameplayHud>();
        hud->loadingScreen->SetActive(false);
        hud->attackBtn->GetComponent<ui::Button>()->AddListener([this] { attacks.push_back(world->time()); });
        hud->jumpButton->GetComponent<ui::Button>()->AddListener([this] { ++jumps; });

        cam = world->CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<render::Camera>();
        cam->transform().SetPositionAndRotation({6, 5, 8}, math::Euler(30, 130, 0));

        me = Fighter("Me", {0, 0, 0});
        them = Fighter("Them", {5, 0, 3});
        pilotObj = world->CreateGameObject("Autopilot");
        pilot = pilotObj->AddComponent<Autopilot>();
        pilot->fighter = me;
        world->AdvanceFrames(2);
    }
    void TearDown() override {
        Autopilot::instance = nullptr;
        GameFixture::TearDown();
    }
    Controller* Fighter(const char* name, const Vector3& at) {
        GameObject* o = world->CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<Controller>();
        c->healthSystem = o->AddComponent<HealthSystem>();
        return c;
    }
    Vector3 Held() const { return RunDirection(cam->transform(), hud->joystick->Direction()); }
    Vector3 Towards(const Controller* c) const {
        Vector3 d = c->transform().position() - me->transform().position();
        d.y = 0;
        return math::Normalized(d);
    }

    GameplayHud* hud = nullptr;
    GameObject* cam = nullptr;
    Controller* me = nullptr;
    Controller* them = nullptr;
    GameObject* pilotObj = nullptr;
    Autopilot* pilot = nullptr;
    std::vector<double> attacks;
    int jumps = 0;
};

TEST_F(AutopilotTest, HoldsTheJoystickTowardsTheOpponentUnderAnyCamera) {
    for (float yaw : {130.0f, -20.0f, 250.0f}) {
        cam->transform().SetRotation(math::Euler(35, yaw, 0));
        world->Advance(0.3);
        EXPECT_EQ(pilot->goal(), Autopilot::Goal::Fight);
        EXPECT_EQ(pilot->opponent(), them);
        EXPECT_NEAR(glm::length(hud->joystick->Direction()), 1, 0.01f);  // full tilt: running
        EXPECT_LT(math::Angle(Held(), Towards(them)), 1.5f) << "camera yaw " << yaw;
    }
    EXPECT_TRUE(attacks.empty());  // nothing in reach
}

TEST_F(AutopilotTest, InReachItTurnsWithALightPushAndPunchesAtAHumanPace) {
    them->transform().SetPosition({0.9f, 0, 0.6f});
    world->Advance(4);
    const Vector2 axes = hud->joystick->Direction();
    // Under half-way on both axes: turns the fighter without walking into the opponent.
    EXPECT_LT(std::fabs(axes.x), 0.5f);
    EXPECT_LT(std::fabs(axes.y), 0.5f);
    EXPECT_LT(math::Angle(Held(), Towards(them)), 1.5f);
    ASSERT_GE(attacks.size(), 5u);
    EXPECT_LE(attacks.size(), 12u);
    for (size_t i = 1; i < attacks.size(); ++i) {
        EXPECT_GE(attacks[i] - attacks[i - 1], pilot->minAttackInterval - 0.02);
        EXPECT_LE(attacks[i] - attacks[i - 1], pilot->maxAttackInterval + pilot->reactionTime + 0.02);
    }
}

TEST_F(AutopilotTest, WalksIntoAKnockedDownOpponentInsteadOfPunchingIt) {
    them->transform().SetPosition({0.9f, 0, 0.6f});
    them->healthSystem->isNeutral = true;
    Controller* standing = Fighter("Standing", {-0.5f, 0, 0.5f});  // nearer, but up
    (void)standing;
    world->Advance(0.5);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::Grab);
    EXPECT_EQ(pilot->opponent(), them);
    EXPECT_NEAR(glm::length(hud->joystick->Direction()), 1, 0.01f);
    EXPECT_LT(math::Angle(Held(), Towards(them)), 1.5f);
    EXPECT_TRUE(attacks.empty());
}

TEST_F(AutopilotTest, CarriesAGrabbedOpponentToTheNearestThrowPoint) {
    them->grabByOther = me;
    GameObject* far = world->CreateGameObject("FarPoint");
    far->transform().SetPosition({-12, 0, 0});
    GameObject* near = world->CreateGameObject("NearPoint");
    near->transform().SetPosition({3, 0, -7});
    pilot->throwPoints = {&far->transform(), &near->transform()};
    world->Advance(0.5);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::CarryToThrowPoint);
    Vector3 toPoint = near->transform().position();
    toPoint.y = 0;
    EXPECT_LT(math::Angle(Held(), math::Normalized(toPoint)), 1.5f);
    EXPECT_TRUE(attacks.empty());
}

TEST_F(AutopilotTest, HiddenControlsOrADownedFighterLeaveTheStickAlone) {
    them->transform().SetPosition({0.9f, 0, 0.6f});
    hud->_playerControlsUI->SetActive(false);
    world->Advance(2);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::Wait);
    EXPECT_TRUE(attacks.empty());

    hud->_playerControlsUI->SetActive(true);
    me->healthSystem->isNeutral = true;
    world->Advance(2);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::Wait);
    EXPECT_EQ(hud->joystick->Direction(), Vector2(0, 0));
    EXPECT_TRUE(attacks.empty());

    // Switched off, it lets go at once.
    me->healthSystem->isNeutral = false;
    them->transform().SetPosition({5, 0, 3});
    world->Advance(1);
    EXPECT_NE(hud->joystick->Direction(), Vector2(0, 0));
    pilot->SetEnabled(false);
    world->AdvanceFrames(2);
    EXPECT_EQ(hud->joystick->Direction(), Vector2(0, 0));
}

TEST_F(AutopilotTest, PushingWithoutGettingAnywhereJumpsAndStepsAside) {
    world->Advance(pilot->stuckTime + 0.3);  // the stand-in never moves: as if against a wall
    EXPECT_GE(jumps, 1);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::Unstick);
    EXPECT_GT(math::Angle(Held(), Towards(them)), 60);
}

TEST_F(AutopilotTest, TheSameSeedPlaysTheSameWay) {
    them->transform().SetPosition({0.9f, 0, 0.6f});
    auto run = [&] {
        attacks.clear();
        Random::InitState(77);
        world->Advance(5);
        return attacks;
    };
    const std::vector<double> first = run();
    std::vector<double> again = run();
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 1; i < first.size(); ++i) EXPECT_NEAR(first[i] - first[0], again[i] - again[0], 1e-9);
}

}  // namespace
