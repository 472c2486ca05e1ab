#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/fighters/TestFighterTemplate.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/Callables.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/FighterRagdoll.h"
#include "game/fighters/HitFeedback.h"
#include "game/fighters/HitStop.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponHandler.h"
#include "game/interface/ButtonFunctionality.h"
#include "game/match/Constant.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

float TiltDegrees(const Transform& t) {
    return std::acos(std::clamp(t.up().y, -1.0f, 1.0f)) * math::Rad2Deg;
}

class CombatTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Constant::rotateAttack = false;
        CameraRequests::Kick = nullptr;
        CameraRequests::Follow = nullptr;
        CameraRequests::PropHitShake = nullptr;
        Floor();
    }
    void TearDown() override {
        CameraRequests::Kick = nullptr;
        CameraRequests::Follow = nullptr;
        CameraRequests::PropHitShake = nullptr;
        Constant::rotateAttack = false;
        GameFixture::TearDown();
    }
    void Floor() {
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
        floor->SetTag("Untagged");
    }
    PlayerController* Player(const Vector3& at = {0, 0.7f, 0}) {
        GameObject* g = world->Instantiate(content::kTestPlayerPath, at, math::Identity());
        g->name = "YOU";
        return g->GetComponent<PlayerController>();
    }
    // A fighter standing where the player's right fist reaches it.
    Controller* VictimInReach(const Controller& attacker, float distance = 0.95f) {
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
        victim.transform().SetPosition(attacker.transform().position() + Vector3(distance, 0, 0));
        victim.rigidBody->SetVelocity({0, 0, 0});
        world->AdvanceFrames(1);
        const float before = Health(victim);
        attacker.WeaponColliderActive(true);
        world->Advance(0.05);
        attacker.WeaponColliderActive(false);
        return before - Health(victim);
    }
};

TEST_F(CombatTest, BareHandedBlowsSpreadFromThreeBelowToTwoAbove) {
    PlayerController* player = Player();
    world->Advance(0.2);
    Controller* victim = VictimInReach(*player);
    world->Advance(0.2);
    std::set<int> seen;
    for (int i = 0; i < 120; ++i) {
        victim->healthSystem->currentHealth = 100;
        const float dealt = Strike(*player, *victim);
        const Vector3 fist = player->NormalAttackCollider->transform().position();
        ASSERT_GT(dealt, 0) << "blow " << i << " did not land; fist " << fist.x << "," << fist.y << ","
                            << fist.z << " victim " << victim->transform().position().x;
        seen.insert(static_cast<int>(std::lround(dealt)));
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9, 10, 11, 12}));
}

TEST_F(CombatTest, AnOpenedVolumeLandsOneBlowAndStaysClosed) {
    PlayerController* player = Player();
    world->Advance(0.2);
    Controller* victim = VictimInReach(*player);
    world->Advance(0.2);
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
        world.reset();
        world = std::make_unique<World>();
        Floor();
        PlayerController* player = Player();
        world->Advance(0.2);
        Ref<GameObject> pickup(
            world->Instantiate(content::WeaponPickupPath(kind), {0, 0, 0}, math::Identity()));
        world->Advance(0.3);
        ASSERT_TRUE(player->isMeleeWeaponEquipped);
        ASSERT_TRUE(player->weaponHandler);
        ASSERT_EQ(player->weaponHandler->weaponsInHand.size(), content::WeaponKinds().size());
        EXPECT_FALSE(player->NormalAttackCollider->gameObject().activeSelf());
        EXPECT_TRUE(player->weaponHandler->weaponsInHand[static_cast<size_t>(kind.id)]->activeSelf());
        EXPECT_EQ(player->weaponHandler->currentSelectedWeapon.get(),
                  player->weaponHandler->weaponsInHand[static_cast<size_t>(kind.id)].get());
        EXPECT_EQ(player->weaponHandler->weaponDamage, kind.damage);
        EXPECT_EQ(player->MeleeWeaponCollider.get(),
                  player->weaponHandler->currentSelectedWeapon->GetComponent<BoxCollider>());
        EXPECT_FALSE(pickup) << "the pick-up is gone 0.1 s later";
    }
}

TEST_F(CombatTest, AWeaponBlowDealsTheWeaponDamageWithoutSpreadAndTheLevelCanOverrideIt) {
    PlayerController* player = Player();
    world->Advance(0.2);
    ASSERT_TRUE(player->weaponHandler->enableWeapon(0, 20));
    player->isMeleeWeaponEquipped = true;
    player->NormalAttackCollider->gameObject().SetActive(false);
    Controller* victim = VictimInReach(*player, 1.2f);
    world->Advance(0.2);
    for (int i = 0; i < 5; ++i) {
        victim->healthSystem->currentHealth = 100;
        EXPECT_FLOAT_EQ(Strike(*player, *victim, 1.2f), 20);
    }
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
    world->Instantiate(content::WeaponPickupPath(kinds[1]), {0, 0, 0}, math::Identity());
    world->Advance(0.3);
    ASSERT_TRUE(player->isMeleeWeaponEquipped);
    Ref<GameObject> second(
        world->Instantiate(content::WeaponPickupPath(kinds[2]), {0, 0, 0}, math::Identity()));
    world->Advance(0.5);
    EXPECT_TRUE(second);
    EXPECT_EQ(player->weaponHandler->weaponDamage, kinds[1].damage);
    EXPECT_FALSE(player->weaponHandler->weaponsInHand[2]->activeSelf());
}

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
             g.AddComponent<BoxCollider>()->SetTrigger(true);
             g.AddComponent<AttackHandler>()->damage = -5;
         },
         "negative"},
        {"Weapons/Pickups/NegativeDamage", [](GameObject& g) { g.AddComponent<Weapon>()->weaponDamage = -1; },
         "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.path;
        auto build = c.build;
        Prefabs::Register(path, [path, build](GameObject& root) {
            build(root);
            content::ValidateWeaponTemplate(root, path);
        });
        try {
            world->Instantiate(path);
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

TEST_F(CombatTest, KnockDownGoesLimpAndTheRevivalStandsUp) {
    PlayerController* player = Player();
    world->Advance(0.5);
    ASSERT_LT(TiltDegrees(player->transform()), 5);
    player->GetHurt(100);
    EXPECT_TRUE(player->isKnockDown);
    EXPECT_TRUE(player->ragdollMode);
    EXPECT_TRUE(player->myAnimator->GetBool("KnockDown"));
    EXPECT_EQ(player->bodyCollider->material(), player->bouncyPhysicsmaterial);
    EXPECT_FALSE(player->dustParticlesVfx->activeSelf());
    world->Advance(2);
    EXPECT_TRUE(player->GetComponent<FighterRagdoll>()->isLimp());
    EXPECT_GT(TiltDegrees(player->transform()), 50) << "a knocked-down fighter lies on the ground";
    EXPECT_TRUE(player->isKnockDown) << "still down while the health is below 30";
    world->Advance(12);
    EXPECT_FALSE(player->isKnockDown);
    EXPECT_FALSE(player->ragdollMode);
    EXPECT_FALSE(player->myAnimator->GetBool("KnockDown"));
    EXPECT_EQ(player->bodyCollider->material(), player->normalPhysicsmaterial);
    EXPECT_TRUE(player->dustParticlesVfx->activeSelf());
    EXPECT_FALSE(player->GetComponent<FighterRagdoll>()->isLimp());
    world->Advance(1);
    EXPECT_LT(TiltDegrees(player->transform()), 10) << "revived upright";
    const Vector3 p = player->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.y, 0.4f);
    EXPECT_LT(p.y, 1.2f);
}

TEST_F(CombatTest, BlowsAreIgnoredWhileDownCarryingOrRolledBack) {
    struct Case {
        const char* name;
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
    for (const Case c : {Case{0, 3.5f}, Case{2.9f, 3.5f}, Case{3.0f, 1.5f}, Case{5, 1.5f}}) {
        SCOPED_TRACE(c.speed);
        world.reset();
        world = std::make_unique<World>();
        GameObject* g = world->CreateGameObject("Body");
        auto* body = g->AddComponent<Rigidbody>();
        body->SetMass(1);
        body->SetUseGravity(false);
        auto* p = g->AddComponent<PlayerController>();
        p->ragdollPlayer = g;
        world->Advance(0.05);
        p->rigidBody = body;
        body->SetVelocity({0, 0, c.speed});
        world->Advance(0.02);
        const Vector3 before = body->velocity();
        p->ForcedBack(g->transform().position() - Vector3(1, 0, 0));
        EXPECT_TRUE(p->isRolledBack);
        world->AdvanceFrames(1, 0.02f);
        const Vector3 dv = body->velocity() - before;
        EXPECT_NEAR(dv.x, c.impulse, 0.05f);
        EXPECT_NEAR(dv.z, 0, 0.05f);
        world->Advance(0.6);
        EXPECT_FALSE(p->isRolledBack);
    }
}

TEST_F(CombatTest, SpinAttackModeTurnsTheFacingOnEveryAttack) {
    Constant::rotateAttack = true;
    PlayerController* player = Player();
    world->Advance(0.2);
    ASSERT_TRUE(player->isRotationActive);
    player->rotateAmoutSpeed = 90;
    player->rotationControlVal = 45;
    const Quaternion before = player->physicsJoint->targetRotation;
    player->PlayerAttack();
    world->AdvanceFrames(3);
    EXPECT_GT(math::Angle(before, player->physicsJoint->targetRotation), 1);
    EXPECT_GT(player->rotateAmount, 0);
    world->Advance(1);
    EXPECT_EQ(player->rotateAmount, 0) << "the spin ends once past its angle";
    // Without the remote switch the attack never touches the facing.
    Constant::rotateAttack = false;
    PlayerController* plain = Player({3, 0.7f, 0});
    world->Advance(0.2);
    EXPECT_FALSE(plain->isRotationActive);
    const Quaternion still = plain->physicsJoint->targetRotation;
    plain->PlayerAttack();
    world->AdvanceFrames(5);
    EXPECT_EQ(plain->physicsJoint->targetRotation, still);
}

TEST_F(CombatTest, AttackButtonsFireTheirAnimationsOnlyWhenTheFighterCanAct) {
    PlayerController* player = Player();
    world->Advance(0.2);
    player->PlayerAttack();
    world->AdvanceFrames(1);
    const std::string attack = player->myAnimator->GetCurrentAnimatorStateInfo(0).name;
    EXPECT_TRUE(attack == "HeadAttack" || attack == "HandAttack") << attack;
    EXPECT_EQ(DesignEvents().back(), "Gameplay:player:playerAttacked");
    world->Advance(1);
    player->PlayerFlyingKick();
    world->AdvanceFrames(1);
    EXPECT_EQ(player->myAnimator->GetCurrentAnimatorStateInfo(0).name, "FlyingKick");
    world->Advance(1);
    for (auto set : {+[](PlayerController& p) { p.isActive = false; },
                     +[](PlayerController& p) { p.isKnockDown = true; },
                     +[](PlayerController& p) { p.isRolledBack = true; }}) {
        PlayerController* q = Player({4, 0.7f, 0});
        world->Advance(0.2);
        set(*q);
        const size_t events = DesignEvents().size();
        q->PlayerAttack();
        q->PlayerFlyingKick();
        world->AdvanceFrames(1);
        EXPECT_EQ(q->myAnimator->GetCurrentAnimatorStateInfo(0).name, "Idle");
        EXPECT_EQ(DesignEvents().size(), events);
        world->Destroy(&q->gameObject());
        world->AdvanceFrames(1);
    }
}

TEST_F(CombatTest, TheSwingClipOpensTheVolumeAndItsEndAllowsTheNextSwing) {
    Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    Floor();
    PlayerController* player = Player();
    GameManager::instance->playerController = player;
    world->Advance(0.2);
    ASSERT_TRUE(player->weaponHandler->enableWeapon(3, 15));
    player->isMeleeWeaponEquipped = true;
    player->PlayerAttack();
    EXPECT_TRUE(player->isMeleeAttacking);
    world->Advance(0.3);  // the clip's event at 0.2 s has opened the weapon's volume
    EXPECT_TRUE(player->MeleeWeaponCollider->enabled());
    EXPECT_TRUE(player->meleeWeapon->trailEffect->activeSelf());
    world->Advance(0.25);
    EXPECT_FALSE(player->MeleeWeaponCollider->enabled());
    EXPECT_FALSE(player->meleeWeapon->trailEffect->activeSelf());
    world->Advance(0.3);
    EXPECT_FALSE(player->isMeleeAttacking) << "the end of the \"MeleeAttack\" clip clears the flag";
    // A press while the swing plays fires nothing more.
    player->PlayerAttack();
    world->AdvanceFrames(2);
    player->PlayerAttack();
    EXPECT_EQ(player->myAnimator->GetCurrentAnimatorStateInfo(0).name, "MeleeAttack");
}

TEST_F(CombatTest, HeavyBlowsFreezeBothFightersForAFewFramesAndKickTheCamera) {
    int kicks = 0;
    CameraRequests::Kick = [&](float amount, float duration) {
        ++kicks;
        EXPECT_GT(amount, 0);
        EXPECT_GT(duration, 0);
    };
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
    player->WeaponColliderActive(true);
    world->AdvanceFrames(2);
    ASSERT_TRUE(other->isKnockDown);
    EXPECT_EQ(player->myAnimator->speed, 0);
    EXPECT_EQ(other->myAnimator->speed, 0);
    EXPECT_EQ(kicks, 1);
    world->AdvanceFrames(HitFeedback::kHeavyFreezeFrames + 1);
    EXPECT_EQ(player->myAnimator->speed, 1);
    EXPECT_EQ(other->myAnimator->speed, 1);
    EXPECT_GT(world->time(), clock) << "the game clock never stops";
}

TEST_F(CombatTest, TheHudButtonsReachThePlayersOperations) {
    GameObject* hud = world->Instantiate("Hud/GameplayHUD");
    PlayerController* player = Player();
    std::set<std::string> names;
    for (auto* button : hud->GetComponentsInChildren<ButtonFunctionality>(true))
        names.insert(button->functionName);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        if (name != "PlayerJump")  // movement's own button
            EXPECT_NE(Callables::Find(*player, name), nullptr) << name;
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
    zoned->StartDeadRoutine();
    EXPECT_TRUE(zoned->isDead);
}

}  // namespace
