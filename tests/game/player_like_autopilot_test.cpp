#include <gtest/gtest.h>

#include <string>

#include "content/arenas/TrapTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "game/interface/autoplay/PlayerLikeAutopilot.h"
#include "game/interface/hud/GameplayHud.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// The gameplay HUD with its controls shown, a camera behind the player's stand-in looking
// down the arena (+z), and an opponent. Neither fighter moves: only what the pilot sees and
// what it presses are watched.
class PlayerLikeAutopilotTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->GetSystem<ui::UiSystem>();
        hud = world->Instantiate("Hud/GameplayHUD")->GetComponent<GameplayHud>();
        hud->loadingScreen->SetActive(false);
        hud->attackBtn->GetComponent<ui::Button>()->AddListener([this] {
            ++attacks;
            if (punchesLand) them->healthSystem->currentHealth -= 5;
        });

        cam = world->CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<render::Camera>()->fieldOfView = 55;
        cam->transform().SetPositionAndRotation({0, 5, -8}, math::Euler(25, 0, 0));

        floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});

        me = Fighter("Me", {0, 0, 0});
        them = Fighter("Them", {0, 0, -30});  // behind the camera: off screen
        pilot = world->CreateGameObject("Autopilot")->AddComponent<PlayerLikeAutopilot>();
        pilot->fighter = me;
        pilot->stuckTime = 1e9f;  // these stand-ins never move: not being stuck
        pilot->noProgressTime = 1e9f;
        world->AdvanceFrames(2);
    }
    void TearDown() override {
        PlayerLikeAutopilot::instance = nullptr;
        GameFixture::TearDown();
    }
    Controller* Fighter(const char* name, const Vector3& at) {
        GameObject* o = world->CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<Controller>();
        c->healthSystem = o->AddComponent<HealthSystem>();
        return c;
    }

    // The world direction the fighter runs along for the joystick held now (the camera turns it).
    Vector3 Held() const {
        const Vector2 axes = hud->joystick->Direction();
        Vector3 d = cam->transform().TransformDirection({axes.x, 0, axes.y});
        d.y = 0;
        return math::Normalized(d);
    }

    GameplayHud* hud = nullptr;
    GameObject* cam = nullptr;
    GameObject* floor = nullptr;
    Controller* me = nullptr;
    Controller* them = nullptr;
    PlayerLikeAutopilot* pilot = nullptr;
    int attacks = 0;
    bool punchesLand = false;
};

TEST_F(PlayerLikeAutopilotTest, GoesOnlyForAnOpponentTheCameraShowsAndNoWallHides) {
    // The hidden places first: a fighter once seen is remembered a while.
    struct Case {
        std::string what;
        Vector3 at;
        bool wall;
        bool seen;
    } cases[] = {
        {"behind a wall, on screen", {1, 0, 6}, true, false},
        {"in the open, off to the side of the view", {14, 0, 2}, false, false},
        {"in the open, behind the camera", {0, 0, -12}, false, false},
        {"in the open, on screen", {1, 0, 6}, false, true},
    };
    for (AutoplaySkill skill : {AutoplaySkill::Novice, AutoplaySkill::Casual, AutoplaySkill::Skilled})
        for (const Case& c : cases) {
            SCOPED_TRACE(AutoplaySkillName(skill));
            pilot->profile = PlayerLikeAutopilot::ProfileFor(skill);
            GameObject* wall = nullptr;
            if (c.wall) {  // between the camera and the opponent, not in the frame's way otherwise
                wall = world->CreateGameObject("Wall");
                wall->transform().SetPosition({0, 1.5f, 3});
                wall->AddComponent<BoxCollider>()->SetSize({8, 3, 0.4f});
            }
            them->transform().SetPosition(c.at);
            world->Advance(2);
            EXPECT_EQ(pilot->SeesNow(*them), c.seen) << c.what;
            EXPECT_EQ(pilot->opponent() == them, c.seen) << c.what;
            EXPECT_EQ(pilot->goal(),
                      c.seen ? PlayerLikeAutopilot::Goal::Fight : PlayerLikeAutopilot::Goal::Explore)
                << c.what;
            if (wall) world->Destroy(wall);
            them->transform().SetPosition({0, 0, -30});  // out of sight and out of mind before the next
            world->Advance(pilot->profile.memory + 0.5);
        }
}

TEST_F(PlayerLikeAutopilotTest, AnswersAnOpponentSteppingOnScreenAfterItsReactionTime) {
    for (AutoplaySkill skill : {AutoplaySkill::Novice, AutoplaySkill::Casual, AutoplaySkill::Skilled}) {
        pilot->profile = PlayerLikeAutopilot::ProfileFor(skill);
        them->transform().SetPosition({0, 0, -30});
        world->Advance(pilot->profile.memory + 1);  // out of sight and out of mind
        ASSERT_NE(pilot->opponent(), them);
        them->transform().SetPosition({1, 0, 6});
        const double shown = world->time();
        double seen = -1, answered = -1;
        while (world->time() - shown < 2 && answered < 0) {
            world->AdvanceFrames(1);
            if (seen < 0 && pilot->SeesNow(*them)) seen = world->time();
            if (pilot->opponent() == them) answered = world->time();
        }
        ASSERT_GE(seen, 0) << AutoplaySkillName(skill);
        ASSERT_GE(answered, 0) << AutoplaySkillName(skill);
        // Seen at the next look; answered no sooner than its reaction time after that, and no
        // later than the slowest reaction plus one pause between two decisions.
        const auto& p = pilot->profile;
        EXPECT_LE(seen - shown, pilot->lookInterval + 0.02) << AutoplaySkillName(skill);
        EXPECT_GE(answered - seen, p.reactionMin - 0.02) << AutoplaySkillName(skill);
        EXPECT_LE(answered - seen, p.reactionMax + pilot->thinkInterval + pilot->lookInterval + 0.02)
            << AutoplaySkillName(skill);
        EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Fight);
    }
    // A skilled player answers sooner than a novice one, whatever the draws.
    EXPECT_LT(PlayerLikeAutopilot::ProfileFor(AutoplaySkill::Skilled).reactionMax,
              PlayerLikeAutopilot::ProfileFor(AutoplaySkill::Novice).reactionMin);
}

TEST_F(PlayerLikeAutopilotTest, BacksOutOfTwoOpponentsClosingInButNotOfTwoBusyWithEachOther) {
    // Two fighting each other a few steps off: it goes for one of them.
    Controller* second = Fighter("Second", {-1.2f, 0, 3.5f});
    them->transform().SetPosition({-0.2f, 0, 3.5f});
    world->Advance(1.5);
    EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Fight);
    // Both walk at it from either side.
    for (float z = 6; z >= 2.4f; z -= 0.4f) {
        them->transform().SetPosition({1.5f, 0, z});
        second->transform().SetPosition({-1.5f, 0, z});
        world->Advance(0.1);
    }
    world->Advance(0.5);
    EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Flee);
    EXPECT_LT(Held().z, -0.5f);  // away from both: back down the screen
}

TEST_F(PlayerLikeAutopilotTest, DoesNotWalkOffTheEdgeTowardsAnOpponentAcrossTheWater) {
    me->transform().SetPosition({0, 0, 2.5f});
    them->transform().SetPosition({0, 0, 8});
    world->Advance(1);
    ASSERT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Fight);
    EXPECT_GT(Held().z, 0.9f);  // on solid ground all the way: straight at it
    // The ground now ends half a metre ahead; the opponent stands on an island beyond the water.
    world->Destroy(floor);
    GameObject* island = world->CreateGameObject("Island");
    island->transform().SetPosition({0, -0.5f, 0});
    island->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    GameObject* far = world->CreateGameObject("FarIsland");
    far->transform().SetPosition({0, -0.5f, 9});
    far->AddComponent<BoxCollider>()->SetSize({6, 1, 4});
    world->Advance(1);
    EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Fight);
    EXPECT_GT(glm::length(hud->joystick->Direction()), 0.5f);  // it keeps moving, along the shore
    EXPECT_LE(Held().z, 0.05f) << "not into the water";
}

// A bot a trap has flattened lies down for the rest of the match while its health comes back;
// to the eye it is down, so the pilot goes to pick it up instead of punching it for ever.
struct FlattenedBot : Controller {
    bool IsKnockedDownBot() const override { return true; }
};

TEST_F(PlayerLikeAutopilotTest, GoesToPickUpABotLyingDownEvenAtFullHealth) {
    GameObject* o = world->CreateGameObject("Flattened");
    o->transform().SetPosition({1, 0, 6});
    auto* bot = o->AddComponent<FlattenedBot>();
    bot->healthSystem = o->AddComponent<HealthSystem>();
    them->transform().SetPosition({0, 0, -30});
    world->Advance(1.5);
    ASSERT_FALSE(bot->healthSystem->isNeutral);
    EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Grab);
    EXPECT_EQ(pilot->opponent(), bot);
}

TEST_F(PlayerLikeAutopilotTest, PunchesThatMissMakeItStepNearer) {
    pilot->profile = PlayerLikeAutopilot::ProfileFor(AutoplaySkill::Novice);  // swings from too far
    for (const bool land : {true, false}) {
        punchesLand = land;
        them->healthSystem->currentHealth = 100;
        them->transform().SetPosition({0, 0, 1.3f});
        attacks = 0;
        world->Advance(6);  // a novice punches now and then
        ASSERT_GE(attacks, 4) << (land ? "landing" : "missing");
        EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Fight);
        const float push = glm::length(hud->joystick->Direction());
        if (land)
            EXPECT_LT(push, 0.5f) << "landing: it stays and turns";
        else
            EXPECT_GT(push, 0.5f) << "missing: it walks in";
        EXPECT_GT(Held().z, 0.9f);
        them->transform().SetPosition({0, 0, -30});  // gone, and forgotten, before the next case
        world->Advance(pilot->profile.memory + 1);
    }
}

TEST_F(PlayerLikeAutopilotTest, ASkilledPlayerKeepsOffATrapItSawEarlierEvenOutOfView) {
    content::TrapPlacement bouncer;
    bouncer.kind = content::TrapKind::Bouncer;
    bouncer.at = {10, 0, 10};
    content::BuildTrap(*world->CreateGameObject("Traps"), bouncer);
    for (AutoplaySkill skill : {AutoplaySkill::Casual, AutoplaySkill::Skilled}) {
        SCOPED_TRACE(AutoplaySkillName(skill));
        pilot->profile = PlayerLikeAutopilot::ProfileFor(skill);
        // A look at the trap across the arena, nobody about.
        cam->transform().SetPositionAndRotation({10, 5, 2}, math::Euler(25, 0, 0));
        world->Advance(1);
        // Then, next to it with the camera turned away from it, an opponent in reach.
        me->transform().SetPosition({10, 0, 8.2f});
        them->transform().SetPosition({10, 0, 2});
        cam->transform().SetPositionAndRotation({10, 5, 9}, math::Euler(25, 180, 0));
        world->Advance(1);
        ASSERT_TRUE(pilot->SeesNow(*them));
        if (skill == AutoplaySkill::Skilled) {
            EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::OffTrap);
            EXPECT_LT(Held().z, -0.5f) << "away from the trap";
        } else {
            EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Fight);
        }
        me->transform().SetPosition({0, 0, 0});
        them->transform().SetPosition({0, 0, -30});
        world->Advance(pilot->profile.memory + 0.5);
    }
}

TEST_F(PlayerLikeAutopilotTest, AWalkThatGetsNoNearerTurnsAlongTheObstacle) {
    // Lying down ahead, and however it pushes the stick it does not get any nearer (these
    // stand-ins never move: as against a wall between them).
    pilot->noProgressTime = 3;
    them->healthSystem->isNeutral = true;
    them->transform().SetPosition({0, 0, 6});
    world->Advance(1);
    ASSERT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Grab);
    EXPECT_GT(Held().z, 0.9f);
    world->Advance(pilot->noProgressTime + 0.2);
    EXPECT_EQ(pilot->goal(), PlayerLikeAutopilot::Goal::Unstick);
    EXPECT_LT(std::fabs(Held().z), 0.3f) << "sideways, along it";
    EXPECT_GT(std::fabs(Held().x), 0.9f);
}

}  // namespace
