#include "game/interface/autoplay/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/dev/AutopilotDuelScene.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/camera/VehicleCameraController.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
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

TEST_F(AutopilotTest, InAMatchItWaitsOutTheCountDownAndHeadsBackIntoTheZone) {
    Prefs::Instance().SetInt("TutorialLevel", 1);  // a gameplay match: controls after the count-down
    GameObject* zone = world->CreateGameObject("Zone");
    zone->transform().SetPosition({-6, 0, -2});
    GameObject* driverObj = world->CreateGameObject("GameManager");
    driverObj->SetActive(false);
    auto* driver = driverObj->AddComponent<GameManager>();
    driver->zoneDamageController = zone->AddComponent<ZoneDamageController>();
    driverObj->SetActive(true);
    ASSERT_TRUE(driver->gameplayHud);
    driver->gameplayHud->loadingScreen->SetActive(false);
    auto& matchAttacks = attacks;
    driver->gameplayHud->attackBtn->GetComponent<ui::Button>()->AddListener(
        [&matchAttacks, this] { matchAttacks.push_back(world->time()); });
    them->transform().SetPosition({0.9f, 0, 0.6f});
    attacks.clear();
    world->Advance(driver->totalCountDownDelay - 0.5);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::Wait);  // the controls are still hidden
    EXPECT_TRUE(attacks.empty());
    world->Advance(2);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::Fight);
    EXPECT_FALSE(attacks.empty());

    me->isOutFromZone = true;
    world->Advance(0.3);
    EXPECT_EQ(pilot->goal(), Autopilot::Goal::BackToZone);
    Vector3 toZone = zone->transform().position() - me->transform().position();
    toZone.y = 0;
    EXPECT_LT(math::Angle(RunDirection(cam->transform(), driver->gameplayHud->joystick->Direction()),
                          math::Normalized(toZone)),
              1.5f);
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

namespace {

// The duel scene: a gameplay match in the bots' test arena (floor, walls, throw points at the
// edges) between the player's dino and one standing penguin bot that never gets a brain. The
// autopilot plays the dino from the count-down on, through the HUD's joystick and buttons only.
class AutopilotMatchTest : public testing_support::GameFixture {
protected:
    // Weak: the match's end destroys the fighters still in play.
    struct Match {
        Ref<PlayerController> player;
        Ref<AnimalAiController> dummy;
        Ref<Autopilot> pilot;
    };
    Match Start(unsigned seed) {
        Random::InitState(seed);
        Prefs::Instance().SetInt("TutorialLevel", 1);
        world->LoadSceneNow(content::kAutopilotDuelScene);
        Match m;
        m.player = GameManager::instance->playerController.get();
        m.dummy = world->Find("Dummy")->GetComponent<AnimalAiController>();
        m.pilot = Autopilot::instance;
        return m;
    }
};

TEST_F(AutopilotMatchTest, LandsBlowsOnAStandingDummyThenGrabsItAndThrowsItOut) {
    const Match m = Start(5);
    ASSERT_TRUE(m.player && m.dummy);
    world->AdvanceFrames(1);
    // The match's rig follows the player's fighter, and its camera is the one the stick is
    // relative to.
    ASSERT_TRUE(VehicleCameraController::Instance);
    EXPECT_EQ(VehicleCameraController::Instance->target.get(), &m.player->transform());
    ASSERT_TRUE(render::Camera::main());
    EXPECT_TRUE(
        render::Camera::main()->transform().IsChildOf(VehicleCameraController::Instance->transform()));
    float lowest = 100;
    bool grabbed = false;
    for (int i = 0; i < 60 * 45 && !m.dummy->isAlreadyLeaderBoardListUpdated; ++i) {
        world->AdvanceFrames(1);
        lowest = std::min(lowest, m.dummy->healthSystem->currentHealth);
        grabbed = grabbed || m.player->Grabbing;
    }
    EXPECT_EQ(lowest, 0);  // punched down to nothing
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(m.dummy->isAlreadyLeaderBoardListUpdated) << "thrown out and reported";
    EXPECT_EQ(m.player->noOfKills, 1);
    ASSERT_TRUE(LeaderBoard::instance);
    ASSERT_EQ(LeaderBoard::instance->playersDataArray.size(), 2u);  // the thrown bot, then the winner
    EXPECT_EQ(LeaderBoard::instance->playersDataArray[0].playerName, m.dummy->name());
    // Flung clear of the arena, falling into the sea.
    world->Advance(3);
    EXPECT_LT(m.dummy->transform().position().y, -5);
}

// A trap's blow stops the bot's revival: it lies there for good, and the match ends only when
// the player comes to pick it up and throws it out.
TEST_F(AutopilotMatchTest, ABotATrapLeftDownForGoodIsPickedUpAndThrownOut) {
    const Match m = Start(7);
    ASSERT_TRUE(m.player && m.dummy);
    world->Advance(11);  // the count-down
    ASSERT_TRUE(m.pilot);
    m.dummy->PunchFromGroundHit(0, 0);
    ASSERT_EQ(m.dummy->currentState, CharacterStates::KnockDown);
    bool grabbed = false;
    float highest = 0;
    for (int i = 0; i < 60 * 45 && !m.dummy->isAlreadyLeaderBoardListUpdated; ++i) {
        world->AdvanceFrames(1);
        highest = std::max(highest, m.dummy->healthSystem->currentHealth);
        grabbed = grabbed || m.player->Grabbing;
    }
    EXPECT_EQ(highest, 0) << "never revived";
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(m.dummy->isAlreadyLeaderBoardListUpdated) << "thrown out and reported";
    ASSERT_TRUE(LeaderBoard::instance);
    ASSERT_EQ(LeaderBoard::instance->playersDataArray.size(), 2u);
    EXPECT_EQ(LeaderBoard::instance->playersDataArray[0].playerName, m.dummy->name());
}

TEST_F(AutopilotMatchTest, TheSameSeedPlaysTheSameMatch) {
    auto trace = [&] {
        const Match m = Start(11);
        std::vector<Vector3> at;
        for (int s = 0; s < 20 && m.player && m.dummy; ++s) {
            world->Advance(1);
            at.push_back(m.player->transform().position());
            at.push_back(m.dummy->transform().position());
        }
        return at;
    };
    const std::vector<Vector3> first = trace();
    world.reset();
    world = std::make_unique<World>();
    const std::vector<Vector3> second = trace();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GE(first.size(), 30u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "sample " << i;
    EXPECT_GT(math::Distance(first.front(), first.back()), 1);  // it did play
}

}  // namespace
