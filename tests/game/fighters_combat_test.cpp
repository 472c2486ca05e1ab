/*
 * Spawns fighters in a simulated world, drives them by calling their operations directly and
 * compares health, flags, animator states, analytics events and leader board records before and
 * after. Simulated time moves when a test advances it by seconds or frames, so the delays between
 * checks encode the durations the game must keep. CombatTest lays a floor and offers helpers that
 * place fighters and measure a blow; ThrowTest builds on it with a loaded match and a carried
 * opponent. The remote switch for spinning attacks, the preferences and the GameManager and
 * LeaderBoard instances are shared state, so tests set them up before spawning the fighters that
 * depend on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/dev/TestFighterTemplate.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/Callables.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/HitFeedback.h"
#include "game/fighters/HitStop.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponHandler.h"
#include "game/interface/hud/ButtonFunctionality.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/tutorial/TutorialComponent.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Gives the angle between the transform's up axis and the world's vertical: up.y of 1 gives 0
// degrees, up.y of 0, a body lying flat, gives 90. The clamp is needed because rounding can push
// up.y just past 1, where acos returns NaN and any comparison with the result fails.
float TiltDegrees(const Transform& t) {
    return std::acos(std::clamp(t.up().y, -1.0f, 1.0f)) * math::Rad2Deg;
}

class CombatTest : public testing_support::GameFixture {
protected:
    // The base set-up comes first because Floor() builds into the world it provides. The spin
    // switch is static and would carry over from one test to the next, so it is cleared here as
    // well as in TearDown; a test that wants it on must set it before it spawns its player.
    void SetUp() override {
        GameFixture::SetUp();
        Constant::rotateAttack = false;
        Floor();
    }
    void TearDown() override {
        Constant::rotateAttack = false;
        GameFixture::TearDown();
    }
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, and it reaches 40 to
    // each side of the origin. A test that replaces the world has to call this again, as the floor
    // goes with the old world.
    void Floor() {
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
        floor->SetTag("Untagged");
    }
    // The default height of 0.7 is that of a fighter standing on the floor at y = 0. The world
    // owns the object, so the returned pointer is dead once the world is reset or the object
    // destroyed. Callers advance a little before using the fighter, so that it has started up and
    // settled.
    PlayerController* Player(const Vector3& at = {0, 0.7f, 0}) {
        GameObject* g = world->Instantiate(content::kTestPlayerPath, at, math::Identity());
        g->name = "YOU";
        return g->GetComponent<PlayerController>();
    }
    // A fighter standing where the player's right fist reaches it.
    Controller* VictimInReach(const Controller& attacker, float distance = 0.95f) {
        // The offset runs along the world's +x axis and does not follow the attacker's facing. A
        // distance of 0 spawns both at one spot, which suits a caller that moves the victim itself
        // afterwards.
        GameObject* g =
            world->Instantiate(content::kTestFighterPath,
                               attacker.transform().position() + Vector3(distance, 0, 0), math::Identity());
        g->name = "Rex";
        return g->GetComponent<Controller>();
    }
    float Health(const Controller& c) const { return c.healthSystem->currentHealth; }
    // Puts the victim back where the blow reaches it (blows knock it back), opens the
    // attacker's active volume for a few physics steps and closes it again.
    float Strike(Controller& attacker, Controller& victim, float distance = 0.95f) {
        // Returns the health lost, so 0 means that the blow missed or was ignored. The victim's
        // health is not restored here: a caller that strikes repeatedly must refill it, or the
        // victim is soon knocked down and stops taking blows.
        victim.transform().SetPosition(attacker.transform().position() + Vector3(distance, 0, 0));
        // Speed left over from the previous blow would carry the victim out of reach again before
        // the volume opens.
        victim.rigidBody->SetVelocity({0, 0, 0});
        world->AdvanceFrames(1);
        const float before = Health(victim);
        attacker.WeaponColliderActive(true);
        world->Advance(0.05);
        // A bare-handed blow that lands closes its volume by itself, but a miss leaves it open,
        // and it would then strike at some later moment outside the measurement.
        attacker.WeaponColliderActive(false);
        return before - Health(victim);
    }
};

// The base damage is 10 and the spread runs from -3 to +2, which makes 7 to 12 the only values
// allowed. Comparing whole sets catches both a value outside the range and one inside it that does
// not come up.
TEST_F(CombatTest, BareHandedBlowsSpreadFromThreeBelowToTwoAbove) {
    PlayerController* player = Player();
    world->Advance(0.2);
    Controller* victim = VictimInReach(*player);
    world->Advance(0.2);
    std::set<int> seen;
    // 120 draws make a missing value very unlikely: if the six values are equally probable, the
    // chance that at least one stays away is about 6 * (5/6)^120, roughly two in a billion.
    for (int i = 0; i < 120; ++i) {
        // Without the refill the victim would be down after some ten blows and the rest would deal
        // nothing.
        victim->healthSystem->currentHealth = 100;
        const float dealt = Strike(*player, *victim);
        const Vector3 fist = player->NormalAttackCollider->transform().position();
        ASSERT_GT(dealt, 0) << "blow " << i << " did not land; fist " << fist.x << "," << fist.y << ","
                            << fist.z << " victim " << victim->transform().position().x;
        // Health is a float, so the difference may come out as 8.99999; rounding keeps that a 9
        // where a plain cast would cut it to 8.
        seen.insert(static_cast<int>(std::lround(dealt)));
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9, 10, 11, 12}));
}

TEST_F(CombatTest, AnOpenedVolumeLandsOneBlowAndStaysClosed) {
    PlayerController* player = Player();
    world->Advance(0.2);
    Controller* victim = VictimInReach(*player);
    world->Advance(0.2);
    // The volume is opened once and this test does not close it, so finding it disabled below
    // proves that the landed blow did that.
    player->WeaponColliderActive(true);
    world->Advance(0.05);
    const float afterFirst = Health(*victim);
    EXPECT_LT(afterFirst, 100);
    EXPECT_FALSE(player->NormalAttackCollider->enabled());
    world->Advance(0.5);  // standing inside the victim lands nothing more
    EXPECT_EQ(Health(*victim), afterFirst);
    // And the fighter never strikes its own body, however the volume lies.
    EXPECT_EQ(Health(*player), 100);
}

TEST_F(CombatTest, AWeaponPickUpPutsThatWeaponInHandAndSetsItsDamage) {
    for (const content::WeaponKind& kind : content::WeaponKinds()) {
        SCOPED_TRACE(kind.name);
        // The old world is destroyed before the next one is made. Assigning the new world directly
        // would construct it while the old one still exists. A new world per kind is needed
        // because a fighter that already holds a weapon leaves further pick-ups lying.
        world.reset();
        world = std::make_unique<World>();
        Floor();
        PlayerController* player = Player();
        world->Advance(0.2);
        // A Ref turns false when its object is destroyed, which lets the last check of the loop
        // see that the pick-up is gone; a raw pointer would dangle there.
        Ref<GameObject> pickup(
            world->Instantiate(content::WeaponPickupPath(kind), {0, 0, 0}, math::Identity()));
        world->Advance(0.3);
        ASSERT_TRUE(player->isMeleeWeaponEquipped);
        ASSERT_TRUE(player->weaponHandler);
        // The kind's id is the index into weaponsInHand, so the list must hold one entry per kind
        // before it is indexed below. ASSERT stops the test here instead of letting it read past
        // the end.
        ASSERT_EQ(player->weaponHandler->weaponsInHand.size(), content::WeaponKinds().size());
        EXPECT_FALSE(player->NormalAttackCollider->gameObject().activeSelf());
        EXPECT_TRUE(player->weaponHandler->weaponsInHand[static_cast<size_t>(kind.id)]->activeSelf());
        EXPECT_EQ(player->weaponHandler->currentSelectedWeapon.get(),
                  player->weaponHandler->weaponsInHand[static_cast<size_t>(kind.id)].get());
        EXPECT_EQ(player->weaponHandler->weaponDamage, kind.damage);
        // The collider that blows use is switched to the box of the weapon now in hand. If it
        // still pointed at another weapon, opening the volume would act on an object that is not
        // showing.
        EXPECT_EQ(player->MeleeWeaponCollider.get(),
                  player->weaponHandler->currentSelectedWeapon->GetComponent<BoxCollider>());
        EXPECT_FALSE(pickup) << "the pick-up is gone 0.1 s later";
    }
}

TEST_F(CombatTest, AWeaponBlowDealsTheWeaponDamageWithoutSpreadAndTheLevelCanOverrideIt) {
    PlayerController* player = Player();
    world->Advance(0.2);
    // Arms the fighter without a pick-up, so the rest of what a pick-up does has to follow by
    // hand: the equipped flag, which makes blows use the weapon's volume, and putting away the
    // bare-handed one.
    ASSERT_TRUE(player->weaponHandler->enableWeapon(0, 20));
    player->isMeleeWeaponEquipped = true;
    player->NormalAttackCollider->gameObject().SetActive(false);
    Controller* victim = VictimInReach(*player, 1.2f);
    world->Advance(0.2);
    // Several blows are compared with the same number because a single one could match 20 by luck
    // if a spread were applied. The refill matters here too: five blows of 20 use up the whole
    // 100.
    for (int i = 0; i < 5; ++i) {
        victim->healthSystem->currentHealth = 100;
        EXPECT_FLOAT_EQ(Strike(*player, *victim, 1.2f), 20);
    }
    // The override replaces the damage stored on the weapon's own handler, so the 20 given to
    // enableWeapon no longer counts and the next blow takes 33.
    player->WeaponDamageOverride(33);
    EXPECT_EQ(player->meleeWeapon->damage, 33);
    victim->healthSystem->currentHealth = 100;
    EXPECT_FLOAT_EQ(Strike(*player, *victim, 1.2f), 33);
    // Dropping the weapon: bare hands again, with their own volume back.
    player->Throw();
    EXPECT_FALSE(player->isMeleeWeaponEquipped);
    EXPECT_TRUE(player->NormalAttackCollider->gameObject().activeSelf());
    EXPECT_FALSE(player->weaponHandler->weaponsInHand[0]->activeSelf());
}

TEST_F(CombatTest, AnArmedFighterKeepsItsWeaponAndLeavesASecondPickUpLying) {
    PlayerController* player = Player();
    world->Advance(0.2);
    const auto& kinds = content::WeaponKinds();
    // The pick-up appears at the fighter's feet, so it is taken within the 0.3 s that follow
    // without any movement.
    world->Instantiate(content::WeaponPickupPath(kinds[1]), {0, 0, 0}, math::Identity());
    world->Advance(0.3);
    ASSERT_TRUE(player->isMeleeWeaponEquipped);
    // Lies on the same spot but is of another kind, so a swap would show in the hand slot checked
    // at the end. The Ref must still be valid after half a second, well beyond the time in which a
    // taken pick-up disappears.
    Ref<GameObject> second(
        world->Instantiate(content::WeaponPickupPath(kinds[2]), {0, 0, 0}, math::Identity()));
    world->Advance(0.5);
    EXPECT_TRUE(second);
    EXPECT_EQ(player->weaponHandler->weaponDamage, kinds[1].damage);
    EXPECT_FALSE(player->weaponHandler->weaponsInHand[2]->activeSelf());
}

// Each case registers a template with one fault and expects instantiation to throw an error that
// carries the template's path and a fragment naming the fault. The weapons the game uses go
// through the same creation at the end, so a rule that is too strict fails here as well.
TEST_F(CombatTest, BrokenWeaponTemplatesAreRejectedWithTheirPath) {
    struct Case {
        const char* path;
        std::function<void(GameObject&)> build;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Weapons/NoVolume", [](GameObject& g) { g.AddComponent<AttackHandler>(); }, "hit volume"},
        {"Weapons/NoHandler", [](GameObject& g) { g.AddComponent<BoxCollider>()->SetTrigger(true); },
         "hit volume"},
        {"Weapons/NegativeDamage",
         [](GameObject& g) {
             // The trigger volume and the handler are both present, which leaves the negative
             // damage as the sole fault; otherwise the missing part could be reported in its
             // place.
             g.AddComponent<BoxCollider>()->SetTrigger(true);
             g.AddComponent<AttackHandler>()->damage = -5;
         },
         "negative"},
        {"Weapons/NegativePickup", [](GameObject& g) { g.AddComponent<Weapon>()->weaponDamage = -1; },
         "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The path and the builder are copied so that the registered function owns what it needs
        // and does not refer to the loop's case, which may be gone by the time the template is
        // built.
        const std::string path = c.path;
        auto build = c.build;
        // Validation runs at the end of the template's builder, so the exception comes out of
        // Instantiate below and not out of Register.
        Prefabs::Register(path, [path, build](GameObject& root) {
            build(root);
            content::ValidateWeaponTemplate(root, path);
        });
        try {
            world->Instantiate(path);
            // Reached only when nothing was thrown. An exception of a different type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "accepted";
        } catch (const content::WeaponTemplateError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // The game's own weapons all pass.
    for (const auto& kind : content::WeaponKinds()) {
        EXPECT_NO_THROW(world->Instantiate(content::WeaponInHandPath(kind)));
        EXPECT_NO_THROW(world->Instantiate(content::WeaponPickupPath(kind)));
    }
}

// Follows one knock-down on a time line: flags and materials change within the GetHurt call, the
// body lies limp 2 s later, and by 14 s the health has recovered far enough for the fighter to be
// up again. The revival must undo each of the changes checked after the blow.
TEST_F(CombatTest, KnockDownGoesLimpAndTheRevivalStandsUp) {
    PlayerController* player = Player();
    world->Advance(0.5);
    // The fighter has to stand upright first, or the tilt measured after the blow would say
    // nothing about the knock-down.
    ASSERT_LT(TiltDegrees(player->transform()), 5);
    player->GetHurt(100);
    EXPECT_TRUE(player->isKnockDown);
    EXPECT_TRUE(player->ragdollMode);
    EXPECT_TRUE(player->myAnimator->GetBool("KnockDown"));
    EXPECT_EQ(player->bodyCollider->material(), player->bouncyPhysicsmaterial);
    EXPECT_FALSE(player->dustParticlesVfx->activeSelf());
    world->Advance(2);
    EXPECT_TRUE(player->GetComponent<ActiveRagdoll>()->isLimp());
    EXPECT_GT(TiltDegrees(player->transform()), 50) << "a knocked-down fighter lies on the ground";
    EXPECT_TRUE(player->isKnockDown) << "still down while the health is below 30";
    // Revival waits for the health to climb back from 0 to the limit of 30, hence the long wait.
    // Together with the 2 s above this allows 14 s.
    world->Advance(12);
    EXPECT_FALSE(player->isKnockDown);
    EXPECT_FALSE(player->ragdollMode);
    EXPECT_FALSE(player->myAnimator->GetBool("KnockDown"));
    EXPECT_EQ(player->bodyCollider->material(), player->normalPhysicsmaterial);
    EXPECT_TRUE(player->dustParticlesVfx->activeSelf());
    EXPECT_FALSE(player->GetComponent<ActiveRagdoll>()->isLimp());
    // The flags clear before the body has straightened, so it gets another second to rise before
    // its tilt is measured.
    world->Advance(1);
    EXPECT_LT(TiltDegrees(player->transform()), 10) << "revived upright";
    const Vector3 p = player->transform().position();
    // The height limits below would fail on a NaN in y, but x and z are checked nowhere else; a
    // ragdoll whose joints blow up can leave those infinite or NaN. The limits 0.4 and 1.2 enclose
    // the standing height of 0.7.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.y, 0.4f);
    EXPECT_LT(p.y, 1.2f);
}

TEST_F(CombatTest, BlowsAreIgnoredWhileDownCarryingOrRolledBack) {
    struct Case {
        const char* name;
        // Sets a single flag on an otherwise healthy fighter, so each condition has to block the
        // blow on its own.
        std::function<void(PlayerController&)> set;
    };
    const std::vector<Case> cases = {
        {"carrying", [](PlayerController& p) { p.Grabbing = true; }},
        {"knocked down", [](PlayerController& p) { p.isKnockDown = true; }},
        {"rolled back", [](PlayerController& p) { p.isRolledBack = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<World>();
        // The recorded events belong to the fixture and outlive the world, so those of an earlier
        // case would otherwise be searched again below.
        analytics->events.clear();
        Floor();
        PlayerController* player = Player();
        world->Advance(0.2);
        c.set(*player);
        player->GetHurt(40);
        EXPECT_EQ(Health(*player), 100);
        EXPECT_FALSE(player->hitEffectVfx->activeSelf());
        for (const auto& e : DesignEvents()) EXPECT_NE(e, "Gameplay:player:playerGothit");
    }
}

TEST_F(CombatTest, AWeaponPushBackIsStrongerFromStandstill) {
    struct Case {
        float speed;
        float impulse;
    };
    // The speeds 2.9 and 3.0 sit on both sides of the limit: below 3 the push is 3.5, from exactly
    // 3 upwards it is 1.5. The cases 0 and 5 show that the push is constant on either side and
    // does not grow or shrink with the speed.
    for (const Case c : {Case{0, 3.5f}, Case{2.9f, 3.5f}, Case{3.0f, 1.5f}, Case{5, 1.5f}}) {
        SCOPED_TRACE(c.speed);
        world.reset();
        world = std::make_unique<World>();
        GameObject* g = world->CreateGameObject("Body");
        auto* body = g->AddComponent<Rigidbody>();
        // A change in velocity is impulse divided by mass, so with a mass of 1 the two have the
        // same number and the impulse can be read straight from the velocity: 3.5 / 1 = 3.5.
        // Gravity is off and there is no floor, so nothing else alters the motion.
        body->SetMass(1);
        body->SetUseGravity(false);
        auto* p = g->AddComponent<PlayerController>();
        p->ragdollPlayer = g;
        p->SetEnabled(false);  // no stick: movement would hold the body still
        world->Advance(0.05);
        p->rigidBody = body;
        body->SetVelocity({0, 0, c.speed});
        world->Advance(0.02);
        const Vector3 before = body->velocity();
        // The push comes from a point one unit to the -x side, so it must act along +x. The body
        // moves along z, which is why the change in z has to stay near 0: the push adds to the
        // motion and does not replace it.
        p->ForcedBack(g->transform().position() - Vector3(1, 0, 0));
        EXPECT_TRUE(p->isRolledBack);
        // One step of 0.02 s is enough for the impulse to take effect, and short enough that
        // nothing slower blurs the difference.
        world->AdvanceFrames(1, 0.02f);
        const Vector3 dv = body->velocity() - before;
        EXPECT_NEAR(dv.x, c.impulse, 0.05f);
        EXPECT_NEAR(dv.z, 0, 0.05f);
        world->Advance(0.6);
        EXPECT_FALSE(p->isRolledBack);
    }
}

TEST_F(CombatTest, SpinAttackModeTurnsTheFacingOnEveryAttack) {
    // The switch must be on before the player is spawned, as the fighter has taken it over into
    // isRotationActive by the time it has started up.
    Constant::rotateAttack = true;
    PlayerController* player = Player();
    world->Advance(0.2);
    ASSERT_TRUE(player->isRotationActive);
    player->rotateAmoutSpeed = 90;
    player->rotationControlVal = 45;
    // The facing is read from the joint's target and not from the transform, because the body
    // sways around that target and would show small turns that no attack caused.
    const Quaternion before = player->physicsJoint->targetRotation;
    player->PlayerAttack();
    world->AdvanceFrames(3);
    EXPECT_GT(math::Angle(before, player->physicsJoint->targetRotation), 1);
    EXPECT_GT(player->rotateAmount, 0);
    world->Advance(1);
    // rotateAmount adds up while the spin runs and goes back to 0 when it ends, so 0 after a
    // second means both that the spin stopped and that the next attack starts counting afresh.
    EXPECT_EQ(player->rotateAmount, 0) << "the spin ends once past its angle";
    // Without the remote switch the attack never touches the facing.
    Constant::rotateAttack = false;
    PlayerController* plain = Player({3, 0.7f, 0});
    world->Advance(0.2);
    EXPECT_FALSE(plain->isRotationActive);
    // This fighter was spawned with the switch off. Its target is compared for exact equality, as
    // even a tiny turn would mean that the attack touched the facing.
    const Quaternion still = plain->physicsJoint->targetRotation;
    plain->PlayerAttack();
    world->AdvanceFrames(5);
    EXPECT_EQ(plain->physicsJoint->targetRotation, still);
}

// A punch with the stick at rest turns the fighter towards an opponent standing beside or behind
// it close by; one far off or already out of the match leaves the facing alone.
TEST_F(CombatTest, APunchTurnsTowardsAnOpponentCloseByBesideOrBehind) {
    struct Case {
        const char* what;
        Vector3 offset;
        bool outOfMatch;
        bool turns;
    };
    // The distances are 1.6 beside, about 2.04 behind (the root of 0.4 squared plus 2.0 squared)
    // and 3.2 far off, so the reach of the turn has to end somewhere between 2.04 and 3.2. The
    // last case repeats the offset of the first, so that only the flag can make the difference.
    for (const Case& c :
         {Case{"beside", {1.6f, 0, 0}, false, true}, Case{"behind", {-0.4f, 0, -2.0f}, false, true},
          Case{"far off", {3.2f, 0, 0}, false, false}, Case{"out of the match", {1.6f, 0, 0}, true, false}}) {
        SCOPED_TRACE(c.what);
        PlayerController* player = Player();
        world->Advance(0.2);
        Controller* other = VictimInReach(*player, 0);
        other->transform().SetPosition(player->transform().position() + c.offset);
        other->isAlreadyLeaderBoardListUpdated = c.outOfMatch;
        world->AdvanceFrames(1);
        const Quaternion before = player->physicsJoint->targetRotation;
        player->PlayerAttack();
        // The attack moves the joint's target, and the body needs some time to swing round to it
        // before its real facing can be measured.
        world->Advance(0.5);
        Vector3 facing = player->transform().forward();
        // Height is dropped from both directions, so that a leaning body or an opponent at another
        // height does not count as a wrong facing.
        facing.y = 0;
        Vector3 towards = other->transform().position() - player->transform().position();
        towards.y = 0;
        if (c.turns)
            EXPECT_LT(math::Angle(facing, towards), 20);
        else
            EXPECT_EQ(player->physicsJoint->targetRotation, before);
        // Both fighters must go before the next case, or they would still stand near the new
        // player as opponents. A frame is run so that the destruction has taken effect.
        world->Destroy(&player->gameObject());
        world->Destroy(&other->gameObject());
        world->AdvanceFrames(1);
    }
}

// The inspection scene named after the spin shows it: its dino whirls round on the punch at 0.5 s,
// where the same punch in "PunchLanding" leaves the facing alone.
TEST_F(CombatTest, TheSpinAttackSceneSpinsTheDinoOnItsFirstPunch) {
    // "PunchLanding" is the control: the same punch without a spin must add less than 1 degree,
    // which shows that the turn in the other scene comes from the spin and not from the punch.
    for (const char* scene : {"PunchLanding", "SpinAttack"}) {
        SCOPED_TRACE(scene);
        world.reset();  // a fresh clock: the scenes' blows are timed from the start
        world = std::make_unique<World>();
        world->LoadScene(scene);
        // Stops shortly before the punch at 0.5 s, so that the starting facing is known and the 60
        // frames below, about one second, cover the whole attack.
        world->Advance(0.4);
        GameObject* dino = world->Find("Dino");
        ASSERT_NE(dino, nullptr);
        auto* fighter = dino->GetComponent<PlayerController>();
        // The turn summed frame by frame, so whole turns count too.
        float turned = 0;
        Quaternion last = fighter->physicsJoint->targetRotation;
        for (int frame = 0; frame < 60; ++frame) {
            world->AdvanceFrames(1);
            // Two rotations are at most 180 degrees apart, so comparing the start with the end
            // would miss long spins: a full turn of 360 would read as 0. Summed in steps of, say,
            // 20 degrees it reads as 360.
            turned += math::Angle(last, fighter->physicsJoint->targetRotation);
            last = fighter->physicsJoint->targetRotation;
        }
        if (std::string(scene) == "SpinAttack")
            EXPECT_GT(turned, 180) << "the dino did not spin";
        else
            EXPECT_LT(turned, 1);
    }
}

TEST_F(CombatTest, AttackButtonsFireTheirAnimationsOnlyWhenTheFighterCanAct) {
    PlayerController* player = Player();
    world->Advance(0.2);
    // An unarmed attack draws one of two kinds, so the state checked below may be either. Attacks
    // play on animator layer 1, whose state at rest is "Empty".
    player->PlayerAttack();
    world->AdvanceFrames(1);
    const std::string attack = player->myAnimator->GetCurrentAnimatorStateInfo(1).name;
    EXPECT_TRUE(attack == "HeadAttack" || attack == "HandAttack") << attack;
    EXPECT_EQ(DesignEvents().back(), "Gameplay:player:playerAttacked");
    // Lets the attack run out before the kick, so that the kick starts from rest.
    world->Advance(1);
    player->PlayerFlyingKick();
    world->AdvanceFrames(1);
    EXPECT_EQ(player->myAnimator->GetCurrentAnimatorStateInfo(1).name, "FlyingKick");
    world->Advance(1);
    // The leading + turns each captureless lambda into a plain function pointer. Lambdas have
    // distinct types, and without a common one the braced list could not be deduced for the loop.
    for (auto set : {+[](PlayerController& p) { p.isActive = false; },
                     +[](PlayerController& p) { p.isKnockDown = true; },
                     +[](PlayerController& p) { p.isRolledBack = true; }}) {
        PlayerController* q = Player({4, 0.7f, 0});
        world->Advance(0.2);
        set(*q);
        // The events of the earlier attacks are still in the list, so a refused press is
        // recognised by an unchanged count and not by the last entry.
        const size_t events = DesignEvents().size();
        q->PlayerAttack();
        q->PlayerFlyingKick();
        world->AdvanceFrames(1);
        EXPECT_EQ(q->myAnimator->GetCurrentAnimatorStateInfo(1).name, "Empty");
        EXPECT_EQ(DesignEvents().size(), events);
        world->Destroy(&q->gameObject());
        world->AdvanceFrames(1);
    }
}

TEST_F(CombatTest, TheSwingClipOpensTheVolumeAndItsEndAllowsTheNextSwing) {
    // With this preference set, MainScene comes up as a match and not as the tutorial. It has to
    // be set before the scene is loaded.
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    Floor();
    PlayerController* player = Player({30, 0.7f, 30});  // clear of the menu's brawlers
    GameManager::instance->playerController = player;
    world->Advance(0.2);
    ASSERT_TRUE(player->weaponHandler->enableWeapon(3, 15));
    player->isMeleeWeaponEquipped = true;
    // With a weapon equipped the same button starts the swing. The flag rises within the call
    // itself, before the animation has played a frame.
    player->PlayerAttack();
    EXPECT_TRUE(player->isMeleeAttacking);
    world->Advance(0.3);  // the clip's event at 0.2 s has opened the weapon's volume
    EXPECT_TRUE(player->MeleeWeaponCollider->enabled());
    EXPECT_TRUE(player->meleeWeapon->trailEffect->activeSelf());
    // Now 0.55 s after the press. The clip has closed the volume again, so the weapon can strike
    // only between its two events, and the trail is shown for just that time.
    world->Advance(0.25);
    EXPECT_FALSE(player->MeleeWeaponCollider->enabled());
    EXPECT_FALSE(player->meleeWeapon->trailEffect->activeSelf());
    // Now 0.85 s after the press, past the end of the clip. If the flag stayed up here, the weapon
    // could not be swung a second time.
    world->Advance(0.3);
    EXPECT_FALSE(player->isMeleeAttacking) << "the end of the \"MeleeAttack\" clip clears the flag";
    // A press while the swing plays fires nothing more.
    player->PlayerAttack();
    world->AdvanceFrames(2);
    player->PlayerAttack();
    EXPECT_EQ(player->myAnimator->GetCurrentAnimatorStateInfo(1).name, "MeleeAttack");
}

// A swing cut short by a blow or a knock-down never reaches its clip's end; the weapon swings
// again all the same once the fighter is free.
TEST_F(CombatTest, ASwingCutShortStillAllowsTheNextSwing) {
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    Floor();
    // The first cut interrupts the swing with a blow too light to knock down, the second with a
    // knock-down set by hand, which leaves the health full and needs the animator's bool as well
    // as the flag.
    for (auto cut : {+[](PlayerController& p) { p.GetHurt(10); },
                     +[](PlayerController& p) {
                         p.isKnockDown = true;
                         p.myAnimator->SetBool("KnockDown", true);
                     }}) {
        PlayerController* player = Player({30, 0.7f, 30});  // clear of the menu's brawlers
        GameManager::instance->playerController = player;
        world->Advance(0.2);
        ASSERT_TRUE(player->weaponHandler->enableWeapon(3, 15));
        player->isMeleeWeaponEquipped = true;
        player->PlayerAttack();
        // 0.1 s lies before the clip's event at 0.2 s, so the swing is cut before its volume has
        // opened and long before the end of the clip could clear the attacking flag.
        world->Advance(0.1);
        const auto swinging = [&] {
            return player->myAnimator->GetCurrentAnimatorStateInfo(1).name == "MeleeAttack";
        };
        ASSERT_TRUE(swinging());
        cut(*player);
        world->Advance(1.5);
        // Frees the fighter by clearing both things the second cut sets. With only the flag
        // cleared, the animator would remain in its knock-down and the next swing could not show.
        player->isKnockDown = false;
        player->myAnimator->SetBool("KnockDown", false);
        world->Advance(1.5);
        EXPECT_FALSE(player->isMeleeAttacking);
        player->PlayerAttack();
        world->Advance(0.1);
        EXPECT_TRUE(swinging()) << "swings again";
        world->Destroy(&player->gameObject());
        world->AdvanceFrames(1);
    }
}

TEST_F(CombatTest, HeavyBlowsFreezeBothFightersForAFewFramesAndKickTheCamera) {
    int kicks = 0;
    // The handler checks each kick it receives, so a kick without strength or length fails even if
    // the number of kicks is right.
    const Connection kicked = Listen<CameraKick>([&](const CameraKick& e) {
        ++kicks;
        EXPECT_GT(e.amount, 0);
        EXPECT_GT(e.duration, 0);
    });
    PlayerController* player = Player();
    PlayerController* other = Player({0.95f, 0.7f, 0});
    world->Advance(0.3);
    // A light blow: no freeze, no kick.
    EXPECT_GT(Strike(*player, *other), 0);
    EXPECT_EQ(player->myAnimator->speed, 1);
    EXPECT_EQ(kicks, 0);
    // The knock-out blow is heavy.
    other->healthSystem->currentHealth = 5;
    const double clock = world->time();
    // The health of 5 is below the weakest bare-handed blow of 7, so this one knocks out whatever
    // the spread. The volume is opened directly because the freeze has to be looked at two frames
    // later, while Strike runs the world on for longer before it returns.
    player->WeaponColliderActive(true);
    world->AdvanceFrames(2);
    ASSERT_TRUE(other->isKnockDown);
    EXPECT_EQ(player->myAnimator->speed, 0);
    EXPECT_EQ(other->myAnimator->speed, 0);
    EXPECT_EQ(kicks, 1);
    // One frame more than the length of the freeze, so both animators must be back at normal
    // speed.
    world->AdvanceFrames(HitFeedback::kHeavyFreezeFrames + 1);
    EXPECT_EQ(player->myAnimator->speed, 1);
    EXPECT_EQ(other->myAnimator->speed, 1);
    // The freeze sets the speed of the two animators to 0 and leaves the world's time alone, so
    // timers and other fighters carry on meanwhile.
    EXPECT_GT(world->time(), clock) << "the game clock never stops";
}

TEST_F(CombatTest, TheHudButtonsReachThePlayersOperations) {
    // The names are collected from the HUD itself, so a button added to it later is covered
    // without touching this test. Buttons reach the player by a name given as text, which the
    // compiler cannot check: renaming a method would break its button silently.
    GameObject* hud = world->Instantiate("Hud/GameplayHUD");
    PlayerController* player = Player();
    std::set<std::string> names;
    for (auto* button : hud->GetComponentsInChildren<ButtonFunctionality>(true))
        names.insert(button->functionName);
    // An empty set would let the loop below pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        if (name == "PlayerJump") continue;  // movement's own button
        EXPECT_NE(Callables::Find(*player, name), nullptr) << name;
    }
    // These names must be callable whether or not a button of the HUD carries them.
    for (const char* name : {"PlayerAttack", "PlayerMeleeAttack", "PlayerFlyingKick", "Attack", "Throw",
                             "GetHit", "UnGrabBeforeHealthRevival"})
        EXPECT_NE(Callables::Find(*player, name), nullptr) << name;
}

TEST_F(CombatTest, DeathReportsOnceAndStopsTheFighter) {
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    Floor();
    PlayerController* player = Player();
    world->Advance(0.2);
    player->Dead();
    // The second call must have no effect, which the count of elimination events below confirms:
    // it has to stay at 1.
    player->Dead();
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(player->isActive);
    EXPECT_TRUE(player->isAlreadyLeaderBoardListUpdated);
    EXPECT_TRUE(player->myAnimator->GetBool("Dead"));
    int eliminated = 0;
    for (const auto& e : DesignEvents()) eliminated += e == "Gameplay:player:playerEliminated";
    EXPECT_EQ(eliminated, 1);
    // The dead watch that finds the health already dead dies at once.
    PlayerController* zoned = Player({3, 0.7f, 0});
    world->Advance(0.2);
    zoned->healthSystem->isDead = true;
    // No time passes between this call and the check, so the death has to happen inside the call
    // and not on a later frame.
    zoned->StartDeadRoutine();
    EXPECT_TRUE(zoned->isDead);
}

}  // namespace

namespace {

class ThrowTest : public CombatTest {
protected:
    // Prepares a match with a registered player. The order matters: the preference decides what
    // MainScene becomes, the GameManager instance used below comes with the scene, and the floor
    // is laid again after loading so that the player has ground under it.
    void SetUp() override {
        CombatTest::SetUp();
        Prefs::Instance().SetInt("TutorialLevel", 1);  // a gameplay match, not the tutorial
        world->LoadSceneNow("MainScene");
        Floor();
        player = Player();
        GameManager::instance->playerController = player;
        GameManager::instance->InSessionPlayersFunc(player);
        world->Advance(0.2);
    }
    // A knocked-down fighter carried at the player's hold point for its kind.
    Controller* Carry(CharacterType kind) {
        // Builds the state of a carry step by step without the grab itself: the victim is knocked
        // down by 100 damage, attached to the hold point and only then entered as the player's
        // load. Grabbing and _GrabbedOpponent are what a throw needs; without them a throw point
        // does nothing.
        GameObject* g = world->Instantiate(content::kTestFighterPath, {2, 0.7f, 0}, math::Identity());
        g->name = "Rex";
        auto* victim = g->GetComponent<Controller>();
        // Must be set before PlayerGrabbingPositions, which chooses the hold point by this kind.
        victim->characterType = kind;
        GameManager::instance->InSessionPlayersFunc(victim);
        world->Advance(0.1);
        victim->GetHurt(100);
        player->PlayerGrabbingPositions(victim);
        // A kinematic body is not moved by forces or gravity, so it follows the hold point and
        // does not fall away from it.
        victim->rigidBody->SetKinematic(true);
        player->Grabbing = true;
        player->_GrabbedOpponent = g;
        return victim;
    }
    int RecordsOf(const std::string& name) const {
        int n = 0;
        // Records are matched by name alone, so fighters that share a name are counted together.
        for (const auto& r : LeaderBoard::instance->playersDataArray) n += r.playerName == name ? 1 : 0;
        return n;
    }
    PlayerController* player = nullptr;
};

TEST_F(ThrowTest, ACarriedFighterHangsAtTheHoldPointForItsKind) {
    struct Case {
        CharacterType kind;
        const char* holdPoint;
    };
    for (const Case c :
         {Case{CharacterType::Dino, "DinoGrabbedPos"}, Case{CharacterType::Panda, "PandaGrabbedPos"},
          Case{CharacterType::Penguin, "PenguinGrabbedPos"}}) {
        SCOPED_TRACE(c.holdPoint);
        Controller* victim = Carry(c.kind);
        engine::Transform* hold = player->transform().Find(c.holdPoint);
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(victim->transform().parent(), hold);
        world->Advance(1);  // carried along: it stays on the hold point however the carrier moves
        EXPECT_LT(math::Distance(victim->transform().position(), hold->position()), 1e-3f);
        // Undoes the carry completely, so that the next kind meets a player with empty hands.
        world->Destroy(&victim->gameObject());
        player->Grabbing = false;
        player->_GrabbedOpponent = nullptr;
        world->AdvanceFrames(1);
    }
}

TEST_F(ThrowTest, AThrowAtAThrowPointFlingsTheCarriedFighterOutAndReportsItOnce) {
    Controller* victim = Carry(CharacterType::Panda);
    Ref<GameObject> thrown(&victim->gameObject());
    const Vector3 throwPoint{0, 90, 0};  // facing +x, out of the arena
    // The vector holds angles, so the 90 is a yaw: a fighter facing +z turns to face +x, the
    // direction in which the flight is measured further down.
    player->ThrowGrabbedPlayer(throwPoint);
    EXPECT_TRUE(player->isEliminateButtonClick);
    EXPECT_TRUE(player->isThrowing);
    world->Advance(0.12);  // the turn takes 0.1 s
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 5);
    EXPECT_EQ(RecordsOf("Rex"), 0) << "the fling comes 0.2 s after the entry";
    // A second throw point on the way starts nothing.
    player->ThrowGrabbedPlayer({0, 180, 0});
    // Now 0.22 s after the entry, just past the fling at 0.2 s. The record, the release from the
    // hold point and the kill have to be in place together, and a single kill shows that the
    // second throw point was ignored.
    world->Advance(0.1);
    EXPECT_EQ(RecordsOf("Rex"), 1);
    EXPECT_TRUE(victim->isAlreadyLeaderBoardListUpdated);
    EXPECT_EQ(victim->transform().parent(), nullptr);
    EXPECT_FALSE(player->Grabbing);
    EXPECT_EQ(player->noOfKills, 1);
    const Vector3 start = victim->transform().position();
    world->Advance(0.5);
    EXPECT_GT(victim->transform().position().y, start.y + 1) << "in a high arc";
    world->Advance(1);
    const Vector3 flown = victim->transform().position() - start;
    EXPECT_GT(flown.x, 2.0f) << "flung along the player's new facing";
    world->Advance(2);
    EXPECT_LT(victim->transform().position().y, -1)
        << "and down through the arena: its capsule is a trigger now";
    // The death zone reaching the flying fighter reports nothing more.
    victim->Dead();
    EXPECT_EQ(RecordsOf("Rex"), 1);
    // Brings the total to 5.72 s after the entry. The fling came at 0.2 s, so the 5 s until the
    // victim is destroyed have passed by about half a second.
    world->Advance(2);
    EXPECT_FALSE(thrown) << "destroyed 5 s after the fling";
    EXPECT_FALSE(player->isThrowing);
    EXPECT_FALSE(player->isEliminateButtonClick);
}

TEST_F(ThrowTest, AThrowPointWithoutACarriedFighterDoesNothing) {
    player->ThrowGrabbedPlayer({0, 90, 0});
    EXPECT_FALSE(player->isEliminateButtonClick);
    EXPECT_FALSE(player->isThrowing);
    // Waits beyond 0.2 s, the moment at which a throw would fling, so that one started by mistake
    // would show up as a kill.
    world->Advance(0.5);
    EXPECT_EQ(player->noOfKills, 0);
    EXPECT_TRUE(LeaderBoard::instance->playersDataArray.empty());
}

TEST_F(ThrowTest, TheSecondKillAsksForTheCrownOneSecondAfterTheFling) {
    for (int kill = 1; kill <= 2; ++kill) {
        Controller* victim = Carry(CharacterType::Dino);
        // Gives each victim its own name, Bot1 and Bot2, as the leader board tells its entries
        // apart by name.
        victim->gameObject().name = "Bot" + std::to_string(kill);
        player->ThrowGrabbedPlayer({0, 90, 0});
        world->Advance(0.3);
        EXPECT_EQ(player->noOfKills, kill);
        // Now 1.5 s after the entry: the fling came at 0.2 s and its follow-up one second later,
        // at 1.2 s.
        world->Advance(1.2);
        EXPECT_TRUE(player->highlighterPaticle->activeSelf()) << "the kill follow-up lit the player";
        player->ExitFromBoundryCollider();
        world->Advance(1);
    }
    EXPECT_TRUE(player->hasCrown) << "two kills make the player the leader";
}

}  // namespace

namespace {

// Stands in for the tutorial level's lessons: counts the attacks it is told of.
class LessonProbe : public engine::Behaviour {
public:
    int attacks = 0;
    void AfterAttackScenerio() { ++attacks; }
};
// Makes the method callable by its name. The probe's type is known only here, so a call by name is
// how the game can reach it.
ENGINE_CALLABLE(LessonProbe, AfterAttackScenerio);

TEST_F(CombatTest, InTheTutorialEveryAttackPressReachesTheLessonsAndTheThrowCompletesIt) {
    // The other tests that load MainScene set the preference to 1 first; this one leaves it alone,
    // since it depends on the tutorial still being due.
    ASSERT_TRUE(PreferenceManager::IsTutorialLevel());
    world->LoadSceneNow("MainScene");
    Floor();
    auto* lessons = world->CreateGameObject("Tutorial")->AddComponent<LessonProbe>();
    PlayerController* player = Player();
    GameManager::instance->playerController = player;
    world->Advance(0.2);
    // The probe stands in for the real lessons: the tutorial level's own are put away.
    for (auto* real : world->FindObjectsOfType<TutorialComponent>()) real->gameObject().SetActive(false);
    player->PlayerAttack();
    world->AdvanceFrames(1);
    player->PlayerAttack();  // the attack still plays: nothing fires, the lesson still hears of it
    // Two presses give two calls although just one attack was started, so the lessons are told of
    // the press and not of the animation.
    EXPECT_EQ(lessons->attacks, 2);

    GameObject* bot = world->Instantiate(content::kTestFighterPath, {2, 0.7f, 0}, math::Identity());
    Ref<GameObject> thrown(bot);
    auto* victim = bot->GetComponent<Controller>();
    world->Advance(0.1);
    player->PlayerGrabbingPositions(victim);
    player->Grabbing = true;
    player->_GrabbedOpponent = bot;
    // Taken before the throw, because finishing the tutorial must raise the number of sessions by
    // exactly one.
    const int sessions = PreferenceManager::TotalNoOfSession();
    player->ThrowGrabbedPlayer({0, 90, 0});
    world->Advance(0.5);
    EXPECT_TRUE(LeaderBoard::instance->playersDataArray.empty()) << "the tutorial records nothing";
    EXPECT_TRUE(victim->isAlreadyLeaderBoardListUpdated);
    for (const auto& e : DesignEvents()) EXPECT_NE(e, "Tutorial:End");
    // Now 1.6 s after the throw point was entered. The tutorial had not ended at 0.5 s, when the
    // victim was already flung, so its end follows the fling with a delay.
    world->Advance(1.1);
    EXPECT_EQ(DesignEvents().back(), "Tutorial:End");
    EXPECT_EQ(PreferenceManager::TotalNoOfSession(), sessions + 1);
    EXPECT_FALSE(PreferenceManager::IsTutorialLevel());
    // Brings the total to 5.6 s, past the 5 s after the fling at which the thrown fighter is
    // destroyed, the same as in a match.
    world->Advance(4);
    EXPECT_FALSE(thrown);
}

}  // namespace

namespace {

TEST_F(CombatTest, ARandomWeaponSpotOffersExactlyOneOfItsPickUps) {
    std::set<int> offered;
    // One round cannot show that the choice varies. If, for example, four kinds were equally
    // likely, twelve rounds would all give the same one with a chance of (1/4)^11, about one in
    // four million.
    for (int round = 0; round < 12; ++round) {
        GameObject* spot = world->CreateGameObject("WeaponSpot");
        // The spot stays inactive until its pick-ups hang under it, so that the draw, made once it
        // is switched on, has all of them to choose from.
        spot->SetActive(false);
        spot->AddComponent<RandomWeapon>();
        for (const auto& kind : content::WeaponKinds()) {
            GameObject* p = world->Instantiate(content::WeaponPickupPath(kind), &spot->transform());
            // All pick-ups start switched off, so one found active afterwards was switched on by
            // the spot.
            p->SetActive(false);
        }
        spot->SetActive(true);
        world->AdvanceFrames(1);
        int on = 0;
        for (int i = 0; i < spot->transform().childCount(); ++i)
            if (spot->transform().GetChild(i)->gameObject().activeSelf()) {
                ++on;
                offered.insert(i);
            }
        EXPECT_EQ(on, 1);
        world->Destroy(spot);
        world->AdvanceFrames(1);
    }
    EXPECT_GT(offered.size(), 1u) << "the choice is drawn, not fixed";
}

TEST_F(CombatTest, AWeaponPullsALooseTaggedObjectAndStaysOpen) {
    PlayerController* player = Player();
    world->Advance(0.2);
    ASSERT_TRUE(player->weaponHandler->enableWeapon(0, 20));
    player->isMeleeWeaponEquipped = true;
    // A loose crate tagged like a fighter but without one.
    GameObject* crate = world->CreateGameObject("Crate");
    crate->SetTag("AnimalBot");
    // The crate lies further out than the 1.2 at which a weapon strikes a fighter in the tests
    // above. It is on the +x side, so being pulled in shows as a negative x velocity.
    crate->transform().SetPosition(player->transform().position() + Vector3(1.45f, 0, 0));
    crate->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    world->AdvanceFrames(1);
    player->WeaponColliderActive(true);
    world->AdvanceFrames(3);
    EXPECT_LT(body->velocity().x, -0.1f) << "drawn towards the weapon";
    // A blow that lands on a fighter closes the volume; a loose object without a fighter must not
    // use the blow up.
    EXPECT_TRUE(player->MeleeWeaponCollider->enabled()) << "the volume can strike again at once";
}

TEST_F(CombatTest, OnlyThePlayersJumpClipEndingAllowsTheNextJump) {
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    Floor();
    PlayerController* player = Player({30, 0.7f, 30});
    PlayerController* other = Player({30, 0.7f, 26});
    other->myPlayerType = PlayerType::Bot;  // a bot's animator playing the same clips
    GameManager::instance->playerController = player;
    world->Advance(0.2);
    // Puts the player in the state of a jump under way, so that the flag can come back only
    // through the end of a clip.
    player->canJump = false;
    other->myAnimator->SetTrigger("Jump");
    world->Advance(1);
    EXPECT_FALSE(player->canJump) << "a bot's jump ending is not the player's";
    player->myAnimator->SetTrigger("Jump");
    // Half a second is too early and 0.7 s is enough, which places the end of the clip between the
    // two.
    world->Advance(0.5);
    EXPECT_FALSE(player->canJump);
    world->Advance(0.2);
    EXPECT_TRUE(player->canJump) << "the end of the player's \"Jump\" clip, in the air or not";
}

}  // namespace

namespace {

TEST_F(CombatTest, EveryTrapIsIgnoredWhileTheFighterIsDownOrRolledBack) {
    struct Trap {
        // Calls the operation that the trap would call on the fighter, so no trap has to be built
        // or hit.
        const char* name;
        std::function<void(PlayerController&)> hit;
    };
    const std::vector<Trap> traps = {
        {"rod",
         [](PlayerController& p) {
             p.RodOnHit(&p.transform(), {1, 0, 0});
         }},
        {"ground punch", [](PlayerController& p) { p.PunchFromGroundHit(0, 40); }},
        {"bouncer",
         [](PlayerController& p) {
             p.RollBackBouncer(p.transform().position(), {0, 0.7f, -1}, 10);
         }},
    };
    for (const Trap& trap : traps)
        for (bool knockedDown : {true, false}) {
            SCOPED_TRACE(std::string(trap.name) + (knockedDown ? " while down" : " while rolled back"));
            world.reset();
            world = std::make_unique<World>();
            Floor();
            PlayerController* player = Player();
            world->Advance(0.2);
            (knockedDown ? player->isKnockDown : player->isRolledBack) = true;
            const Vector3 at = player->transform().position();
            trap.hit(*player);
            world->Advance(0.3);
            // Each check catches a different effect of the traps: lost health, the controls
            // switched off by the rod and the ground punch, the flag raised by the ground punch,
            // and the throw itself. The distance allows 0.2 for a body that sways or sags while it
            // stands.
            EXPECT_EQ(Health(*player), 100);
            EXPECT_TRUE(player->enabled());
            EXPECT_FALSE(player->collideWithProp);
            EXPECT_LT(math::Distance(player->transform().position(), at), 0.2f);
        }
}

TEST_F(CombatTest, ABouncerRollsTheFighterBackAndItIsUpAgainAfterTwoSeconds) {
    PlayerController* player = Player();
    world->Advance(0.3);
    const Vector3 start = player->transform().position();
    // The bouncer is placed one unit behind the fighter on the z axis, so being thrown away from
    // it means moving along +z.
    player->RollBackBouncer(start, start - Vector3(0, 0, 1), 10);
    EXPECT_TRUE(player->isRolledBack);
    EXPECT_TRUE(player->ragdollMode);
    EXPECT_EQ(Health(*player), 70);
    EXPECT_FALSE(player->isKnockDown) << "30 damage does not knock a healthy fighter down";
    world->Advance(0.5);
    EXPECT_GT(player->transform().position().z, start.z + 0.25f) << "thrown away from the bouncer";
    // Now 1.9 s after the hit and still rolled back; the next wait ends at 2.4 s, when it must be
    // over. The two checks enclose the 2 s.
    world->Advance(1.4);
    EXPECT_TRUE(player->isRolledBack);
    world->Advance(0.5);
    EXPECT_FALSE(player->isRolledBack);
    EXPECT_FALSE(player->ragdollMode);
}

TEST_F(CombatTest, ASpinnerRodKnocksTheFighterDownAndItTakesControlAgainOnItsFeet) {
    PlayerController* player = Player();
    world->Advance(0.3);
    player->RodOnHit(&player->transform(), {1, 0, 0});
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(player->isKnockDown);
    // As long as the knock-down test above allows for recovering the health and standing up.
    // Reviving must also switch the controller back on, which the rod had switched off.
    world->Advance(14);
    EXPECT_FALSE(player->isKnockDown) << "it revives";
    EXPECT_TRUE(player->enabled()) << "and moves again: frozen, it could only wait to be thrown out";
}

TEST_F(CombatTest, ASpinnerRodThatDoesNotKnockThePlayerDownStillGivesItsControlsBack) {
    PlayerController* player = Player();
    world->Advance(0.3);
    player->Grabbing = true;  // carrying: the rod's blow does not reach the fighter
    player->RodOnHit(&player->transform(), {1, 0, 0});
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(player->isKnockDown);
    // The carry was needed only to ward off the blow. The controls have to return by the rod's own
    // timing, as there is no knock-down here whose revival could bring them back.
    player->Grabbing = false;
    world->Advance(1.0);
    EXPECT_FALSE(player->enabled()) << "off for the flight";
    world->Advance(1.0);
    EXPECT_TRUE(player->enabled()) << "and back once it is over";
}

TEST_F(CombatTest, ALaunchedPlayerLandingOnGroundDiesOnceAndVanishes) {
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    // This ground covers 30 to 50 in both x and z with its top at y = 0, and the player starts at
    // its centre. It carries the tag "Ground", which the common floor does not, and the landing is
    // meant to be fatal on that tag.
    GameObject* ground = world->CreateGameObject("Outside");
    ground->SetTag("Ground");
    ground->transform().SetPosition({40, -0.5f, 40});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    int shakes = 0;
    const Connection shaken = Listen<PropHitShake>([&](const PropHitShake&) { ++shakes; });
    PlayerController* player = Player({40, 0.7f, 40});
    player->gameObject().name = "Launched";
    GameManager::instance->playerController = player;
    GameManager::instance->InSessionPlayersFunc(player);
    world->Advance(0.2);
    // Takes chance out of the launch, so that the fighter comes down on the ground prepared here.
    player->outsideThrowProbability = 0;
    player->PunchFromGroundHit(0, 30);
    EXPECT_TRUE(player->collideWithProp);
    EXPECT_FALSE(player->enabled());
    world->Advance(4);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(player->bodyMesh->activeSelf());
    EXPECT_TRUE(player->rigidBody->isKinematic());
    EXPECT_EQ(shakes, 1);
    player->Dead();  // the death zone too
    // The fighter has died by landing and was then told to die again; both together may leave one
    // record.
    int records = 0;
    for (const auto& r : LeaderBoard::instance->playersDataArray) records += r.playerName == "Launched";
    EXPECT_EQ(records, 1);
}

}  // namespace

namespace {

TEST_F(CombatTest, PressingAttackAgainWhileTheSameAttackPlaysFiresNothing) {
    PlayerController* player = Player();
    world->Advance(0.2);
    int fired = 0;
    for (int press = 0; press < 20; ++press) {
        // An attack that starts reports an event within the call, so a longer list right after the
        // press means that this press fired.
        const size_t before = DesignEvents().size();
        player->PlayerAttack();
        fired += DesignEvents().size() > before;
        world->AdvanceFrames(2);
    }
    // Twenty presses over two thirds of a second: an attack lasts about half a second, and only
    // a press drawing the kind not already playing starts one.
    EXPECT_GE(fired, 2);
    EXPECT_LT(fired, 20);
}

}  // namespace

namespace {

TEST_F(CombatTest, InAMatchThePunchAndKickButtonsMoveTheAnimal) {
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    world->Advance(0.2);
    ASSERT_TRUE(GameManager::instance);
    if (!GameManager::instance->gameObject().activeSelf())
        GameManager::instance->gameObject().SetActive(true);
    // Uses the player that the match itself created, not one spawned by the test, so the
    // connection from the HUD to that player is tested too.
    PlayerController* player = GameManager::instance->playerController.get();
    ASSERT_NE(player, nullptr) << "the match has an animal for the player";
    ASSERT_TRUE(GameManager::instance->gameplayHud);
    world->Advance(12);  // the count-down; then the controls show
    engine::Transform& hud = GameManager::instance->gameplayHud->transform();
    // Clicks the real button, so the whole path from the HUD to the animator is covered. A failed
    // ASSERT inside a lambda leaves only the lambda: the test carries on and fails at the checks
    // that follow.
    auto press = [&](const char* button) {
        engine::Transform* b = hud.FindDeep(button);
        ASSERT_NE(b, nullptr) << button;
        b->gameObject().GetComponent<ui::Button>()->Click();
        world->AdvanceFrames(6);  // past the short cross-fade into the attack
    };
    press("AttackButton");
    const std::string attack = player->myAnimator->GetCurrentAnimatorStateInfo(1).name;
    EXPECT_TRUE(attack == "HeadAttack" || attack == "HandAttack") << attack;
    // Gives the punch time to finish, so that the kick is not pressed while it still plays.
    world->Advance(1);
    press("KickButton");
    EXPECT_EQ(player->myAnimator->GetCurrentAnimatorStateInfo(1).name, "FlyingKick");
}

}  // namespace
