// What blows and landings do to a fighter beyond its health: the dizzy stars, the camera shot after
// the player's fatal landing, and the player turning to a throw point's angles before a throw.
#include <gtest/gtest.h>

#include <cmath>

#include "content/dev/TestFighterTemplate.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/bots_support.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"

using namespace engine;

namespace {

class FighterReactionTest : public testing_support::BotMatch {
protected:
    PlayerController* Player(Vector3 at) {
        GameObject* g = world->Instantiate(content::kTestPlayerPath, {at.x, 0.72f, at.z}, math::Identity());
        g->name = "YOU";
        auto* p = g->GetComponent<PlayerController>();
        driver->playerController = p;
        driver->InSessionPlayersFunc(p);
        return p;
    }
    static float Yaw(const Transform& t) {
        const Vector3 f = t.forward();
        return static_cast<float>(std::atan2(f.x, f.z) * 180 / M_PI);
    }
};

// Stars come on with a blow that leaves less than 30 and go 0.2 s after the fighter is well again
// (30 or more), knocked down, or held.
TEST_F(FighterReactionTest, TheDizzyStarsLastWhileHealthIsUnder30AndTheFighterStandsFree) {
    enum class End { Healed, KnockedDown, Held };
    struct Case {
        bool bot;
        End end;
    };
    for (const Case c : {Case{false, End::Healed}, Case{false, End::KnockedDown}, Case{false, End::Held},
                         Case{true, End::Healed}, Case{true, End::KnockedDown}, Case{true, End::Held}}) {
        SCOPED_TRACE(std::string(c.bot ? "bot" : "player") + ", " +
                     (c.end == End::Healed        ? "healed"
                      : c.end == End::KnockedDown ? "knocked down"
                                                  : "held"));
        TearDown();
        SetUp();
        AnimalAiController* holder = Bot("Holder", {4, 0, 4});
        Controller* f = c.bot ? static_cast<Controller*>(Bot("Dizzy", {0, 0, 0}))
                              : static_cast<Controller*>(Player({0, 0, 0}));
        Bot("Bystander", {-8, 0, -8});
        world->Advance(0.5);
        f->healthSystem->regenDelay = 60;
        f->GetHurt(70);  // 30 left: no stars yet
        world->AdvanceFrames(2);
        EXPECT_FALSE(f->dizzyEffectVfx->activeSelf()) << "exactly 30";
        f->GetHurt(5);
        world->AdvanceFrames(2);
        ASSERT_TRUE(f->dizzyEffectVfx->activeSelf());
        world->Advance(1);
        EXPECT_TRUE(f->dizzyEffectVfx->activeSelf()) << "still under 30";
        switch (c.end) {
            case End::Healed:
                f->healthSystem->currentHealth = 30;
                break;
            case End::KnockedDown:
                f->GetHurt(100);
                break;
            case End::Held:
                if (auto* bot = dynamic_cast<AnimalAiController*>(f)) {
                    bot->ApplyState(CharacterStates::GrabbedByOthers, true);
                } else {
                    holder->inRangeController = f;
                    holder->GrabPlayer();
                    ASSERT_TRUE(dynamic_cast<PlayerController*>(f)->GrabbedByOthers);
                }
                break;
        }
        world->Advance(0.45);
        EXPECT_FALSE(f->dizzyEffectVfx->activeSelf());
    }
}

// The player's fatal landing: the close-up drifts towards a point 3 m over and 3 m behind where it
// landed, slowly at first, and keeps its orientation.
TEST_F(FighterReactionTest, ThePlayersFatalLandingDriftsTheCloseUpOverAndBehindIt) {
    GameObject* closeUp = world->CreateGameObject("PropHitCamera");
    closeUp->transform().SetPosition({10, 8, 10});
    closeUp->transform().SetRotation(math::Euler(30, 200, 0));
    const Quaternion turned = closeUp->transform().rotation();
    driver->propHitCamera = closeUp;
    PlayerController* player = Player({0, 0, 0});
    Bot("Bystander", {-8, 0, -8});
    world->Advance(0.5);
    GameObject* ground = world->CreateGameObject("Outside");
    ground->SetTag("Ground");
    player->collideWithProp = true;  // launched by a trap
    Collision landing;
    landing.gameObject = ground;
    landing.transform = &ground->transform();
    landing.contacts.push_back({player->transform().position(), {0, 1, 0}});
    static_cast<Component*>(player)->OnCollisionEnter(landing);
    const Vector3 goal = player->transform().position() + Vector3(0, 3, -3);
    const float start = math::Distance(closeUp->transform().position(), goal);
    EXPECT_TRUE(player->rigidBody->isKinematic());

    world->Advance(0.5);
    const Vector3 at = closeUp->transform().position();
    // The factor grows as t / 50 a frame: after half a second about 86 % of the way is left.
    EXPECT_GT(math::Distance(at, goal), 0.75f * start);
    EXPECT_LT(math::Distance(at, goal), 0.95f * start);
    // On the straight line from where it was to the goal.
    const Vector3 way = math::Normalized(goal - Vector3(10, 8, 10));
    EXPECT_NEAR(glm::dot(math::Normalized(at - Vector3(10, 8, 10)), way), 1, 1e-4f);
    world->Advance(4.5);
    EXPECT_LT(math::Distance(closeUp->transform().position(), goal), 0.01f * start);
    EXPECT_LT(math::Angle(closeUp->transform().rotation(), turned), 1e-3f) << "only moved, not turned";
}

// The player carrying a bot into a throw point turns to the point's own heading before the fling.
TEST_F(FighterReactionTest, AThrowPointTurnsThePlayerToItsAnglesForTheThrow) {
    for (const float heading : {90.0f, -135.0f}) {
        SCOPED_TRACE(heading);
        TearDown();
        SetUp();
        AnimalAiController* bot = Bot("Carried", {3, 0, 0});
        PlayerController* player = Player({-3, 0, 0});
        Bot("Bystander", {-8, 0, -8});
        world->Advance(0.5);
        bot->GetHurt(100);
        player->transform().SetPosition(bot->transform().position() - Vector3(1.0f, 0, 0));
        world->Advance(0.3);
        ASSERT_TRUE(player->Grabbing);
        GameObject* point = world->CreateGameObject("ThrowPoint");
        point->transform().SetLocalEulerAngles({0, heading, 0});
        auto* throwPoint = point->AddComponent<ThrowPointForPlayer>();
        world->AdvanceFrames(1);
        throwPoint->StartInteraction(*player->bodyCollider);
        world->Advance(0.15);
        EXPECT_NEAR(std::remainder(Yaw(player->rigidBody->transform()) - heading, 360.0f), 0, 1.0f);
        world->Advance(0.2);
        EXPECT_EQ(bot->currentState, CharacterStates::Eliminated);
    }
}

}  // namespace
