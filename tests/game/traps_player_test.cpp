// What the traps do for the player alone (the close-up camera, the swollen capsule, the lost
// push-back), standing and knocked down; and a spring trap that goes on launching fighters.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/arenas/TrapTemplates.h"
#include "content/dev/TestFighterTemplate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots_support.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/PunchingFromGround.h"
#include "game/hazards/Spinner.h"
#include "game/hazards/SpringTrap.h"
#include "support/GameFixture.h"
#include "support/TrapTestFighter.h"

using namespace engine;

namespace {

// The player tests call a trap's trigger and collision handlers directly, through Enters and
// Touches, and read the outcome from the close-up object, the capsule radius and the flags on
// player and trap. Build makes the trap and records its trigger volume for Enters, so it has to
// run first in each case. Cases that need a fresh match call TearDown and SetUp themselves. The
// spring cycle test leaves the calls to the simulation: it drops fighters over the trap and
// watches them being launched.
enum class Trap { Puncher, Spring, Spinner };

const char* Name(Trap t) {
    switch (t) {
        case Trap::Puncher:
            return "ground puncher";
        case Trap::Spring:
            return "spring trap";
        case Trap::Spinner:
            return "spinner";
    }
    return "";
}

class PlayerTrapTest : public testing_support::BotMatch {
protected:
    void SetUp() override {
        BotMatch::SetUp();
        // Starts inactive, so an active flag later on means that a trap switched the close-up on.
        closeUp = world->CreateGameObject("PropHitCamera");
        closeUp->SetActive(false);
        driver->propHitCamera = closeUp;
        GameObject* g = world->Instantiate(content::kTestPlayerPath, {-6, 0.72f, 0}, math::Identity());
        g->name = "YOU";
        player = g->GetComponent<PlayerController>();
        driver->playerController = player;
        driver->InSessionPlayersFunc(player);
        bot = Bot("Bystander", {8, 0, 8});
        world->Advance(0.5);
        traps = world->CreateGameObject("Traps");
    }

    // One trap of `kind` away from everybody: the test hands it its contact reports.
    Component* Build(Trap kind) {
        content::TrapPlacement setup;
        // Far from both fighters: the player at (-6, 0) is about 13.4 units away and the bot at
        // (8, 8) about 8.9, so neither touches the trap while frames run.
        setup.at = {0, 0, 12};
        switch (kind) {
            case Trap::Puncher: {
                setup.kind = content::TrapKind::GroundPunchers;
                setup.points = {{0, 0, 12}};
                setup.activationDelay = 1000;  // fired by the test
                GameObject* set = content::BuildTrap(*traps, setup);
                auto* p = set->GetComponentInChildren<PunchingFromGround>();
                // Borrowed from the trap just built and overwritten by the next Build; it must not
                // be used after TearDown.
                triggerVolume = p->triggerCollider.get();
                return p;
            }
            case Trap::Spring: {
                setup.kind = content::TrapKind::SpringTrap;
                auto* s = content::BuildTrap(*traps, setup)->GetComponentInChildren<SpringTrap>();
                triggerVolume = s->triggerCollider.get();
                return s;
            }
            case Trap::Spinner:
                setup.kind = content::TrapKind::Spinner;
                // Has to be cleared: the fixture object outlives the TearDown and SetUp inside a
                // test, so the pointer would still name the previous case's spring volume, and
                // Enters would enable it.
                triggerVolume = nullptr;
                return content::BuildTrap(*traps, setup)->GetComponent<Spinner>();
        }
        return nullptr;
    }
    // The trap's trigger volume reports a collider entering it (while the trap has it open).
    void Enters(Component& trap, Collider& who) {
        if (triggerVolume) triggerVolume->SetEnabled(true);
        trap.OnTriggerEnter(who);
    }
    // The trap's solid part reports a contact with the fighter's body.
    void Touches(Component& trap, Controller& who) {
        Collision c;
        // Collider, body, object and transform all name the same fighter, so the report is
        // consistent whichever of them the handler reads.
        c.collider = who.bodyCollider.get();
        c.rigidbody = who.rigidBody.get();
        c.gameObject = &who.gameObject();
        c.transform = &who.transform();
        c.contacts.push_back({who.transform().position(), {0, 1, 0}});
        trap.OnCollisionEnter(c);
    }
    float CapsuleRadius() const { return player->GetComponent<CapsuleCollider>()->radius(); }

    GameObject* closeUp = nullptr;
    GameObject* traps = nullptr;
    Collider* triggerVolume = nullptr;
    PlayerController* player = nullptr;
    AnimalAiController* bot = nullptr;
};

TEST_F(PlayerTrapTest, EachTrapsVolumeGivesAStandingPlayerItsCloseUpAndAKnockedDownOneNothing) {
    struct Case {
        Trap trap;
        bool knockedDown;
        bool closeUp;
        float radius;  // of the player's capsule afterwards; 0: unchanged
        bool pushBack;
    };
    const Case cases[] = {
        {Trap::Puncher, false, true, 1.25f, false}, {Trap::Puncher, true, false, 0, true},
        {Trap::Spring, false, true, 0, true},       {Trap::Spring, true, false, 0, true},
        {Trap::Spinner, false, true, 2.5f, true},   {Trap::Spinner, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.trap)) + (c.knockedDown ? ", knocked down" : ", standing"));
        // The framework has already run SetUp once and will run TearDown after the last case.
        // Tearing down first keeps the pairs balanced and gives each row a player with its
        // original capsule and flags.
        TearDown();
        SetUp();
        Component* trap = Build(c.trap);
        world->AdvanceFrames(1);
        // Measured before any report reaches the trap. Rows with radius 0 are compared with this
        // value, while a standing player at the puncher must end at 1.25.
        const float own = CapsuleRadius();
        if (c.knockedDown) {
            player->GetHurt(100);
            ASSERT_TRUE(player->isKnockDown);
        }
        // A bot in the volume sees no close-up of its own.
        Enters(*trap, *bot->bodyCollider);
        // The bot has to go first: once the player has brought the close-up on, this check could
        // no longer tell who caused it.
        EXPECT_FALSE(closeUp->activeSelf()) << "a bot";
        Enters(*trap, *player->bodyCollider);
        EXPECT_EQ(closeUp->activeSelf(), c.closeUp);
        EXPECT_FLOAT_EQ(CapsuleRadius(), c.radius > 0 ? c.radius : own);
        EXPECT_EQ(player->canForcedBack, c.pushBack);
        // A failed cast skips the check, so the spinner passes both lines by. In the knocked-down
        // rows the flag must still be false after the bot and the player have both entered, so
        // neither of them sets the trap off.
        if (auto* p = dynamic_cast<PunchingFromGround*>(trap)) EXPECT_EQ(p->isTriggered, c.closeUp);
        if (auto* s = dynamic_cast<SpringTrap*>(trap)) EXPECT_EQ(s->isTriggered, c.closeUp);
        if (c.closeUp) {
            // The close-up is of the player: the camera stands off it and looks at it.
            const Vector3 off = closeUp->transform().position() - player->transform().position();
            EXPECT_GT(math::Magnitude(off), 2);
            EXPECT_LT(math::Magnitude(off), 7);
        }
    }
}

// Through the glove's contact the close-up comes on every hit until the trap's volume has caught
// the player once; from then on only the volume brings it.
TEST_F(PlayerTrapTest, AGlovesContactBringsTheCloseUpEachTimeUntilTheVolumeHasCaughtThePlayer) {
    for (Trap kind : {Trap::Puncher, Trap::Spring}) {
        SCOPED_TRACE(Name(kind));
        TearDown();
        SetUp();
        Component* trap = Build(kind);
        world->AdvanceFrames(1);
        player->GetHurt(100);  // lying on it: the volume does not catch it
        Enters(*trap, *player->bodyCollider);
        ASSERT_FALSE(closeUp->activeSelf());
        // The close-up is switched off by hand after each contact, so the second pass succeeds
        // only if the trap switches it on again.
        for (int hit = 0; hit < 2; ++hit) {
            Touches(*trap, *player);
            EXPECT_TRUE(closeUp->activeSelf()) << "contact " << hit;
            closeUp->SetActive(false);
        }
        Touches(*trap, *bot);
        EXPECT_FALSE(closeUp->activeSelf()) << "a bot's contact";

        // The other order needs a new match, since the player above is knocked down and this half
        // needs one the volume can catch.
        TearDown();
        SetUp();
        trap = Build(kind);
        world->AdvanceFrames(1);
        Enters(*trap, *player->bodyCollider);
        ASSERT_TRUE(closeUp->activeSelf());
        closeUp->SetActive(false);
        Touches(*trap, *player);
        EXPECT_FALSE(closeUp->activeSelf()) << "caught once by the volume";
    }
}

// ------------------------------------------------------------------ a spring trap's cycle

class SpringCycleTest : public testing_support::GameFixture {};

TEST_F(SpringCycleTest, TheSpringLaunchesTheNextFighterOnceItsGloveIsBack) {
    testing_support::MakeFloor(*world);
    GameObject* traps = world->CreateGameObject("Traps");
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::SpringTrap;
    setup.springForce = 40;
    auto* spring = content::BuildTrap(*traps, setup)->GetComponentInChildren<SpringTrap>();
    auto* first = testing_support::MakeTrapTestFighter(*world, {0, 2.0f, 0});
    // The lambda stops at the first frame with a punch, so the waits below are counted from the
    // hit; without one in 90 frames it returns false and the test ends here.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 90; ++i) {
            world->AdvanceFrames(1);
            if (first->punches > 0) return true;
        }
        return false;
    }()) << "the first fighter is launched";
    world->Advance(0.3);
    EXPECT_FALSE(spring->hitCollider->enabled()) << "off for a cycle after a hit";
    // Moved about 21 units off and stopped, so the first fighter cannot set the spring off again
    // while the glove returns.
    first->transform().SetPosition({15, 0.7f, 15});
    first->rigidBody->SetVelocity({0, 0, 0});
    // Together with the 0.3 s above, this checks the collider half a second after one full
    // animLength has passed since the hit.
    world->Advance(0.2 + spring->animLength);
    EXPECT_TRUE(spring->hitCollider->enabled()) << "back after the cycle";
    auto* second = testing_support::MakeTrapTestFighter(*world, {0, 2.0f, 0});
    // The peak is kept over all 120 frames because gravity slows the fighter again after the
    // launch; the speed on the last frame would say little.
    float maxUp = 0;
    for (int i = 0; i < 120; ++i) {
        world->AdvanceFrames(1);
        maxUp = std::max(maxUp, second->rigidBody->velocity().y);
    }
    EXPECT_GE(second->punches, 1);
    EXPECT_GT(maxUp, 6.0f);
}

}  // namespace
