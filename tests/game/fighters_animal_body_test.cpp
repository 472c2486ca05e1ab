// The three animal bodies as physics sees them: standing, running, turning, knock-down and
// revival, on a floor, run for real through the world's frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/PhysicsLayers.h"
#include "content/bots/BotTemplates.h"
#include "content/dev/TestFighterTemplate.h"
#include "content/fighters/AnimalBody.h"
#include "content/fighters/FighterLineupScene.h"
#include "engine/asset/AssetError.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/CopyLimb.h"
#include "game/fighters/CrownHandler.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/WeaponHandler.h"
#include "game/interface/menu/MainMenuhud.h"
#include "game/match/CharacterChoice.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

struct Animal {
    const char* path;
    CharacterType kind;
    size_t limbs;
};

void PrintTo(const Animal& a, std::ostream* os) {
    *os << a.path;
}

class AnimalBodyTest : public testing_support::GameFixture, public ::testing::WithParamInterface<Animal> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* floor = world->CreateGameObject("Floor");
        floor->SetTag("Ground");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    }
    PlayerController* Spawn(const Vector3& at = {0, 0.7f, 0}) {
        GameObject* g = world->Instantiate(GetParam().path, at, math::Identity());
        return g->GetComponent<PlayerController>();
    }
    // Degrees between the trunk limb's up and the world's.
    static float TrunkTilt(Controller& c) {
        Transform* trunk = c.transform().FindDeep("SpineBody");
        return math::Angle(trunk->up(), Vector3(0, 1, 0));
    }
    static bool AllFinite(Controller& c) {
        bool ok = true;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            const Vector3 p = t.position();
            ok = ok && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            for (Transform* ch : t.children()) walk(*ch);
        };
        walk(c.transform());
        return ok;
    }
    // The farthest any limb strays from the capsule's centre (a body flying apart shows here).
    static float Spread(Controller& c) {
        float far = 0;
        for (auto& j : c.ragdollParts)
            far = std::max(far, math::Distance(j->transform().position(), c.transform().position()));
        return far;
    }
};

TEST_P(AnimalBodyTest, Stands30SecondsUprightAndInPlace) {
    PlayerController* c = Spawn({2, 0.7f, -1});
    EXPECT_EQ(c->characterType, GetParam().kind);
    EXPECT_EQ(c->ragdollParts.size(), GetParam().limbs);
    float worstTilt = 0, worstSpread = 0, fastestLimb = 0;
    for (int s = 0; s < 30; ++s) {
        for (int f = 0; f < 60; ++f) {
            world->Frame(1.0f / 60);
            if (s < 2) continue;  // settled: from here on only the idle's slow breathing moves it
            for (auto& j : c->ragdollParts)
                fastestLimb =
                    std::max(fastestLimb, math::Magnitude(j->GetComponent<Rigidbody>()->velocity()));
        }
        worstTilt = std::max(worstTilt, TrunkTilt(*c));
        worstSpread = std::max(worstSpread, Spread(*c));
        ASSERT_TRUE(AllFinite(*c)) << "after " << s + 1 << " s";
    }
    EXPECT_LT(fastestLimb, 0.5f) << "no jitter";
    const Vector3 p = c->transform().position();
    EXPECT_LT(math::Distance({p.x, 0, p.z}, {2, 0, -1}), 0.5f);
    EXPECT_NEAR(p.y, 0.7f, 0.05f);
    EXPECT_LT(worstTilt, 20);
    EXPECT_LT(worstSpread, 1.0f);
    // Every limb is still on its joint.
    for (auto& j : c->ragdollParts) EXPECT_FALSE(j->broken()) << j->gameObject().name;
}

// The stick held one way for 2 s (no camera: the stick's axes are the world's).
TEST_P(AnimalBodyTest, ARunEndsFacingTheStickAtFullSpeed) {
    PlayerController* c = Spawn();
    world->Advance(0.5);
    const struct { float x, y; } sticks[] = {{1, 0}, {0, -1}, {-0.7f, 0.7f}};
    for (const auto& stick : sticks) {
        float worstTilt = 0;
        for (int f = 0; f < 120; ++f) {
            c->horizontal = stick.x;
            c->vertical = stick.y;
            world->Frame(1.0f / 60);
            worstTilt = std::max(worstTilt, TrunkTilt(*c));
        }
        const Vector3 want = math::Normalized({stick.x, 0, stick.y});
        const Vector3 v = c->rigidBody->velocity();
        EXPECT_NEAR(math::Magnitude(Vector3(v.x, 0, v.z)),
                    c->moveSpeed * math::Magnitude(Vector3(stick.x, 0, stick.y)), 0.3f);
        const Vector3 f = c->transform().forward();
        EXPECT_LT(math::Angle(Vector3(f.x, 0, f.z), want), 10) << stick.x << "," << stick.y;
        EXPECT_LT(math::Angle(Vector3(v.x, 0, v.z), want), 3);
        EXPECT_LT(worstTilt, 40) << "the trunk leans into the run but does not topple";
        EXPECT_NEAR(c->transform().position().y, 0.7f, 0.08f);
        ASSERT_TRUE(AllFinite(*c));
        EXPECT_LT(Spread(*c), 1.0f);
    }
    // Let go: it stops at once and stands.
    c->horizontal = c->vertical = 0;
    world->Advance(1);
    EXPECT_LT(math::Magnitude(c->rigidBody->velocity()), 0.1f);
    EXPECT_LT(TrunkTilt(*c), 20);
}

// The game's knock-down sets the animator's "KnockDown" and stops the movement; the revival
// clears both.
TEST_P(AnimalBodyTest, AKnockDownGoesLimpAndTheRevivalStandsUp) {
    PlayerController* c = Spawn();
    auto* ragdoll = c->GetComponent<ActiveRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    world->Advance(1);
    c->myAnimator->SetBool("KnockDown", true);
    c->isKnockDown = c->ragdollMode = true;
    world->Advance(3);
    EXPECT_TRUE(ragdoll->isLimp());
    EXPECT_GT(TrunkTilt(*c), 50) << "lies on the ground";
    EXPECT_LT(c->transform().position().y, 0.5f);
    for (auto& j : c->ragdollParts)
        EXPECT_LT(j->angularDrive.positionSpring, 0.1f * 400) << j->gameObject().name;
    const Vector3 down = c->transform().position();
    world->Advance(2);
    EXPECT_LT(math::Distance(c->transform().position(), down), 0.1f) << "lies still";
    ASSERT_TRUE(AllFinite(*c));

    c->myAnimator->SetBool("KnockDown", false);
    c->isKnockDown = c->ragdollMode = false;
    world->Advance(1.5);
    EXPECT_FALSE(ragdoll->isLimp());
    EXPECT_FALSE(ragdoll->isStandingUp());
    EXPECT_LT(TrunkTilt(*c), 20);
    EXPECT_NEAR(c->transform().position().y, 0.7f, 0.08f);
    EXPECT_NEAR(c->transform().up().y, 1, 1e-3f);
    EXPECT_EQ(c->rigidBody->constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    // And it runs again.
    for (int f = 0; f < 60; ++f) {
        c->horizontal = 1;
        world->Frame(1.0f / 60);
    }
    EXPECT_GT(c->rigidBody->velocity().x, 5);
    EXPECT_LT(TrunkTilt(*c), 40);
    ASSERT_TRUE(AllFinite(*c));
}

// The name and health bar ride as far above the body's top lying on the ground as standing.
TEST_P(AnimalBodyTest, TheNameAndHealthBarStayJustAboveTheBodyLyingOrStanding) {
    PlayerController* c = Spawn();
    Transform* bar = c->transform().Find("HealthBar");
    ASSERT_NE(bar, nullptr);
    const auto gap = [&] {
        float top = -1e9f;
        for (auto& j : c->ragdollParts) top = std::max(top, j->transform().position().y);
        return bar->position().y - top;
    };
    world->Advance(1);
    const float standing = gap();
    EXPECT_GT(standing, 0.2f) << "over the head, not in it";
    c->myAnimator->SetBool("KnockDown", true);
    c->isKnockDown = c->ragdollMode = true;
    world->Advance(3);
    ASSERT_GT(TrunkTilt(*c), 50) << "lies on the ground";
    EXPECT_NEAR(gap(), standing, 0.15f) << "the bar came down with the body";
}

// A blow (health taken) and a hard landing shake the body visibly; it settles again.
TEST_P(AnimalBodyTest, BlowsAndLandingsWobbleTheBodyAndItSettles) {
    PlayerController* c = Spawn();
    world->Advance(1);
    const float calm = TrunkTilt(*c);
    c->healthSystem->currentHealth -= 20;
    float peak = 0;
    for (int f = 0; f < 30; ++f) {
        world->Frame(1.0f / 60);
        peak = std::max(peak, TrunkTilt(*c));
    }
    EXPECT_GT(peak, calm + 8) << "the trunk rocks back";
    EXPECT_LT(peak, 60) << "but the fighter stays on its feet";
    world->Advance(1.5);
    EXPECT_LT(TrunkTilt(*c), calm + 3);
    EXPECT_NEAR(c->transform().position().y, 0.7f, 0.05f);

    c->transform().SetPosition(c->transform().position() + Vector3(0, 1.6f, 0));  // dropped from high
    peak = 0;
    for (int f = 0; f < 90; ++f) {
        world->Frame(1.0f / 60);
        peak = std::max(peak, TrunkTilt(*c));
    }
    EXPECT_GT(peak, calm + 5) << "the landing nods the trunk";
    world->Advance(1.5);
    EXPECT_LT(TrunkTilt(*c), calm + 3);
    ASSERT_TRUE(AllFinite(*c));
}

// Everything at once, the way a match treats a fighter: running circles and jumping, a
// knock-down and revival, being picked up and carried at a hold point, thrown, landing.
// The body never flies apart and every position stays finite.
TEST_P(AnimalBodyTest, RoughAndTumbleKeepsTheBodyTogether) {
    PlayerController* c = Spawn();
    GameObject* carrier = world->Instantiate(content::kDinoPlayerPath, {4, 0.7f, 4}, math::Identity());
    auto* holder = carrier->GetComponent<PlayerController>();
    float worstSpread = 0;
    auto run = [&](float seconds, bool steer) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (steer) {
                const float a = static_cast<float>(world->time()) * 2.0f;
                c->horizontal = std::sin(a);
                c->vertical = std::cos(a);
                if (f % 50 == 0) {
                    c->canJump = true;  // what the jump clip's end reports
                    c->PlayerJump();
                }
            }
            world->Frame(1.0f / 60);
            worstSpread = std::max(worstSpread, Spread(*c));
            ASSERT_TRUE(AllFinite(*c)) << "at " << world->time();
        }
    };
    run(4, true);
    c->horizontal = c->vertical = 0;
    c->myAnimator->SetBool("KnockDown", true);
    c->isKnockDown = c->ragdollMode = true;
    run(2, false);
    // Picked up while down, as a grab does: held kinematic at the carrier's hold point.
    c->rigidBody->SetKinematic(true);
    c->rigidBody->SetConstraints(RigidbodyConstraints::None);
    holder->PlayerGrabbingPositions(c);
    for (int f = 0; f < 120; ++f) {
        holder->horizontal = 1;
        world->Frame(1.0f / 60);
        worstSpread = std::max(worstSpread, Spread(*c));
    }
    ASSERT_TRUE(AllFinite(*c));
    EXPECT_LT(math::Distance(c->transform().position(), holder->PandaGrabbedPos->transform().position()),
              0.3f);
    // Thrown out: let go, flung forward and up, and lands.
    c->transform().SetParent(nullptr, true);
    c->rigidBody->SetKinematic(false);
    c->rigidBody->AddForce({3 * 4, 8 * 4, 0}, ForceMode::Impulse);
    holder->horizontal = 0;
    run(3, false);
    c->myAnimator->SetBool("KnockDown", false);
    c->isKnockDown = c->ragdollMode = false;
    run(2, false);
    EXPECT_LT(worstSpread, 1.2f);
    EXPECT_LT(TrunkTilt(*c), 20) << "back on its feet";
}

// Calm, the limbs follow the animated pose as kinematic bodies, out of the solver but still
// there to be hit; the end of the calm (a blow, being picked up) makes them the jointed ragdoll
// again, moving on as they were, and the calm after it makes them kinematic again.
TEST_P(AnimalBodyTest, ACalmBodyLeavesTheSolverAndABlowBringsItBackJointed) {
    auto& physics = PhysicsWorld::Of(*world);
    PlayerController* c = Spawn();
    auto* ragdoll = c->GetComponent<ActiveRagdoll>();
    auto limbBody = [](const Ref<ConfigurableJoint>& j) { return j->GetComponent<Rigidbody>(); };
    auto allLimbs = [&](bool kinematic) {
        for (auto& j : c->ragdollParts)
            if (limbBody(j)->isKinematic() != kinematic || j->suspended() != kinematic) return false;
        return true;
    };
    auto offsets = [&] {
        std::vector<Vector3> out;
        for (auto& j : c->ragdollParts) out.push_back(j->transform().position() - c->transform().position());
        return out;
    };
    world->Advance(0.1);
    const int tied = physics.jointCount();
    ASSERT_GE(tied, static_cast<int>(c->ragdollParts.size()));
    EXPECT_TRUE(allLimbs(false)) << "jointed at first";

    // Into the calm without a jump: no limb moves more than the idle does from frame to frame.
    std::vector<Vector3> before = offsets();
    float worstJump = 0;
    for (int f = 0; f < 84; ++f) {
        world->Frame(1.0f / 60);
        const std::vector<Vector3> now = offsets();
        for (size_t i = 0; i < now.size(); ++i)
            worstJump = std::max(worstJump, math::Distance(now[i], before[i]));
        before = now;
    }
    ASSERT_TRUE(ragdoll->limbsKinematic());
    EXPECT_TRUE(allLimbs(true));
    EXPECT_EQ(physics.jointCount(), tied - static_cast<int>(c->ragdollParts.size()));
    EXPECT_LT(worstJump, 0.02f) << "no pop at the switch";
    // On the pose the drives aim at, give or take the follow's lag (the limbs are built unrotated
    // under their parents).
    for (auto& j : c->ragdollParts)
        EXPECT_LT(math::Angle(j->transform().localRotation() * j->targetRotation, math::Identity()), 3)
            << j->gameObject().name;
    // Out of collision detection, the trap sense in their place: a ray from above on the limbs'
    // layer finds the sense round the body, not the head.
    Transform* head = c->transform().FindDeep("HeadBody");
    ASSERT_TRUE(ragdoll->trapSense);
    EXPECT_FALSE(limbBody(c->ragdollParts[0])->detectCollisions());
    EXPECT_TRUE(ragdoll->trapSense->detectCollisions());
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(head->position() + Vector3(0, 2, 0), {0, -1, 0}, hit, 3,
                                Layers::Mask(content::kLimbLayer)));
    EXPECT_EQ(hit.transform(), &ragdoll->trapSense->transform());
    EXPECT_EQ(hit.collider->GetComponentInParent<Controller>(), c);

    // Running stays calm; a blow mid-run brings the joints back, every limb moving on as it
    // moved over the last step (one physics step a frame here), arms swinging and all.
    auto positions = [&] {
        std::vector<Vector3> out;
        for (auto& j : c->ragdollParts) out.push_back(j->transform().position());
        return out;
    };
    std::vector<Vector3> previous, last = positions();
    for (int f = 0; f < 50; ++f) {
        c->horizontal = 1;
        world->AdvanceFrames(1, World::fixedDeltaTime);
        previous = last;
        last = positions();
    }
    ASSERT_TRUE(ragdoll->limbsKinematic()) << "running is calm";
    ASSERT_GT(c->rigidBody->velocity().x, 5);
    before = offsets();
    ragdoll->Wobble(c->transform().position() + c->transform().forward(), 0.6f);
    EXPECT_FALSE(ragdoll->limbsKinematic());
    EXPECT_TRUE(allLimbs(false));
    EXPECT_TRUE(limbBody(c->ragdollParts[0])->detectCollisions());
    EXPECT_FALSE(ragdoll->trapSense->detectCollisions());
    for (size_t i = 0; i < c->ragdollParts.size(); ++i) {
        Rigidbody* limb = limbBody(c->ragdollParts[i]);
        if (limb == ragdoll->trunk.get()) continue;  // kicked by the blow
        const Vector3 moved = (last[i] - previous[i]) / World::fixedDeltaTime;
        EXPECT_LT(math::Distance(limb->velocity(), moved), 0.6f) << c->ragdollParts[i]->gameObject().name;
    }
    world->AdvanceFrames(1, World::fixedDeltaTime);
    EXPECT_EQ(physics.jointCount(), tied);
    const std::vector<Vector3> after = offsets();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_LT(math::Distance(after[i], before[i]), 0.12f) << "from where it was: " << i;

    // The wobble over and calm for a moment: kinematic again.
    c->horizontal = 0;
    world->Advance(1.5);
    EXPECT_TRUE(allLimbs(true));
    // Picked up (held kinematic at a hold point, free to tip) is not calm.
    c->rigidBody->SetKinematic(true);
    c->rigidBody->SetConstraints(RigidbodyConstraints::None);
    world->Frame(1.0f / 60);
    world->Frame(1.0f / 60);
    EXPECT_TRUE(allLimbs(false));
    EXPECT_EQ(physics.jointCount(), tied);
    ASSERT_TRUE(AllFinite(*c));
}

// An armed body goes calm too, its weapon riding the hand; a swing gives the arm its joints back
// for the swing, so a blade lands where the jointed arm always landed it, not where a limb
// chasing the animated pose (slower, and swinging less far in) would.
TEST_P(AnimalBodyTest, AnArmedBodyIsCalmBetweenSwingsAndItsSwingHitsWhatTheJointedArmHit) {
    auto& physics = PhysicsWorld::Of(*world);
    // Where the target stands from the attacker, in its axes (right, forward).
    struct Target {
        float right, ahead;
    };
    // Close beside the blade's path, ahead of it at the jointed arm's reach, on the other side,
    // far ahead, behind.
    const Target targets[] = {{0.5f, 0.85f}, {0.2f, 1.3f}, {0.3f, 1.45f}, {-0.5f, 0.85f}, {0, 1.9f}, {0, -1}};
    int hitsBefore = 0;
    float x = -32;  // side by side on the floor
    for (const Target& where : targets) {
        SCOPED_TRACE(::testing::Message()
                     << "target " << where.right << " right, " << where.ahead << " ahead");
        bool hit[2] = {false, false};
        for (const bool calm : {false, true}) {
            SCOPED_TRACE(calm ? "calm between swings" : "always jointed");
            x += 4;
            PlayerController* c = Spawn({x, 0.7f, 0});
            c->faceOpponentReach = 0;  // the swing as the body stands, not turned to its target
            auto* ragdoll = c->GetComponent<ActiveRagdoll>();
            if (!calm) ragdoll->calmDelay = 1e9f;
            // Stands still and is struck like the training dummy; out of reach until the swing.
            GameObject* t = world->Instantiate(GetParam().path, {x, 0.7f, 4}, math::Identity());
            t->name = "Target";
            auto* target = t->GetComponent<PlayerController>();
            target->rigidBody->SetKinematic(true);
            target->GetComponent<ActiveRagdoll>()->calmDelay = 1e9f;
            world->Advance(0.2);
            ASSERT_TRUE(c->weaponHandler->enableWeapon(0, 20));
            c->isMeleeWeaponEquipped = true;
            BoxCollider* blade = c->MeleeWeaponCollider.get();
            ASSERT_TRUE(blade);
            world->Advance(1);
            ASSERT_EQ(ragdoll->limbsKinematic(), calm);
            if (calm) {
                // The blade's volume is where the hand holds it, in the physics world as well.
                blade->SetEnabled(true);
                world->AdvanceFrames(1, World::fixedDeltaTime);
                const Vector3 centre = blade->transform().TransformPoint(blade->center());
                RaycastHit found;
                ASSERT_TRUE(physics.Raycast(centre + Vector3(0, 1, 0), {0, -1, 0}, found, 1.5f,
                                            Layers::Mask(c->gameObject().layer()), true));
                EXPECT_EQ(found.collider, blade);
                blade->SetEnabled(false);
                EXPECT_LT(math::Distance(blade->transform().position(),
                                         c->transform().FindDeep("HandR")->position()),
                          0.1f);
            }
            t->transform().SetPosition({x + where.right, 0.7f, where.ahead});
            world->AdvanceFrames(1, World::fixedDeltaTime);
            const float health = target->healthSystem->currentHealth;
            c->PlayerAttack();
            world->AdvanceFrames(2, World::fixedDeltaTime);
            EXPECT_FALSE(ragdoll->limbsKinematic()) << "the swing is the jointed arm's";
            world->Advance(1.2);
            hit[calm] = target->healthSystem->currentHealth < health;
            EXPECT_FALSE(c->isMeleeAttacking) << "the swing is over";
            world->Advance(1);
            EXPECT_EQ(ragdoll->limbsKinematic(), calm) << "and calm again after it";
            EXPECT_TRUE(c->weaponHandler->weaponsInHand[0]->activeSelf());
            ASSERT_TRUE(AllFinite(*c));
            Destroy(&c->gameObject());
            Destroy(t);
            world->AdvanceFrames(1, World::fixedDeltaTime);
        }
        EXPECT_EQ(hit[1], hit[0]);
        hitsBefore += hit[0];
    }
    // Near targets are struck, the far ones and the one on the other side are not.
    EXPECT_EQ(hitsBefore, 3);
}

// A knocked-down body flops onto the ground as a ragdoll and, once it lies still, is held where
// it lies, out of the solver; whatever disturbs it gives it its joints back from exactly that
// pose, and it comes to rest again.
TEST_P(AnimalBodyTest, ASettledLyingBodyLeavesTheSolverUntilSomethingDisturbsIt) {
    auto& physics = PhysicsWorld::Of(*world);
    struct Disturbance {
        const char* what;
        std::function<void(PlayerController&, GameObject& trap)> act;
        float moves;  // metres a limb may move over the first jointed step
        bool restsAgain;
    };
    const Disturbance cases[] = {
        {"a blow", [](PlayerController& c, GameObject&) { c.healthSystem->currentHealth -= 10; }, 0.08f,
         true},
        {"a push",
         [](PlayerController& c, GameObject&) {
             c.rigidBody->SetVelocity({1.5f, 0.5f, 0});
         },
         true},
        {"a trap swinging into a limb",
         [](PlayerController& c, GameObject& trap) {
             trap.transform().SetPosition(c.transform().FindDeep("SpineBody")->position() +
                                          Vector3(0, 0.1f, 0));
         },
         0.2f,  // pushed out of the box
         true},
        {"a pick-up",
         [](PlayerController& c, GameObject&) {
             c.rigidBody->SetKinematic(true);
             c.transform().SetPosition(c.transform().position() + Vector3(0, 0.02f, 0));
         },
         0.08f, false},
        {"getting up",
         [](PlayerController& c, GameObject&) {
             c.myAnimator->SetBool("KnockDown", false);
             c.isKnockDown = c.ragdollMode = false;
         },
         0.08f, false},
    };
    float x = -20;
    for (const Disturbance& d : cases) {
        SCOPED_TRACE(d.what);
        x += 8;
        PlayerController* c = Spawn({x, 0.7f, 0});
        auto* ragdoll = c->GetComponent<ActiveRagdoll>();
        // Kinematic like a trap's moving part, parked out of the way until it is needed.
        GameObject* trap = world->CreateGameObject("Trap");
        trap->transform().SetPosition({x, 5, 6});
        trap->AddComponent<Rigidbody>()->SetKinematic(true);
        trap->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        auto allLimbs = [&](bool held) {
            for (auto& j : c->ragdollParts)
                if (j->GetComponent<Rigidbody>()->isKinematic() != held || j->suspended() != held)
                    return false;
            return true;
        };
        auto positions = [&] {
            std::vector<Vector3> out;
            for (auto& j : c->ragdollParts) out.push_back(j->transform().position());
            return out;
        };
        world->Advance(0.5);
        c->myAnimator->SetBool("KnockDown", true);
        c->isKnockDown = c->ragdollMode = true;
        world->AdvanceFrames(1, World::fixedDeltaTime);
        const int jointed = physics.jointCount();
        EXPECT_TRUE(allLimbs(false)) << "falls as a ragdoll";
        for (int f = 0; f < 300 && !ragdoll->limbsAtRest(); ++f)
            world->AdvanceFrames(1, World::fixedDeltaTime);
        ASSERT_TRUE(ragdoll->limbsAtRest()) << "comes to rest within 6 s";
        EXPECT_TRUE(allLimbs(true));
        EXPECT_EQ(physics.jointCount(), jointed - static_cast<int>(c->ragdollParts.size()));
        // Lying limp on the ground, not caught in the air or upright.
        EXPECT_GT(TrunkTilt(*c), 50);
        EXPECT_LT(c->transform().position().y, 0.5f);
        for (auto& j : c->ragdollParts) EXPECT_LT(j->transform().position().y, 0.6f) << j->gameObject().name;
        const std::vector<Vector3> lay = positions();
        world->Advance(1);
        ASSERT_TRUE(ragdoll->limbsAtRest()) << "held while nothing happens";
        for (size_t i = 0; i < lay.size(); ++i) EXPECT_LT(math::Distance(positions()[i], lay[i]), 1e-3f);

        d.act(*c, *trap);
        for (int f = 0; f < 3 && ragdoll->limbsKinematic(); ++f)
            world->AdvanceFrames(1, World::fixedDeltaTime);
        ASSERT_FALSE(ragdoll->limbsKinematic()) << "jointed again";
        EXPECT_TRUE(allLimbs(false));
        EXPECT_EQ(physics.jointCount(), jointed);
        // From where it lay, moving on only as the disturbance moves it.
        const std::vector<Vector3> now = positions();
        for (size_t i = 0; i < lay.size(); ++i)
            EXPECT_LT(math::Distance(now[i], lay[i]), d.moves) << c->ragdollParts[i]->gameObject().name;
        trap->transform().SetPosition({x, 5, 6});
        if (d.restsAgain) {
            for (int f = 0; f < 300 && !ragdoll->limbsAtRest(); ++f)
                world->AdvanceFrames(1, World::fixedDeltaTime);
            EXPECT_TRUE(ragdoll->limbsAtRest()) << "and rests again";
        }
        ASSERT_TRUE(AllFinite(*c));
        Destroy(&c->gameObject());
        Destroy(trap);
        world->AdvanceFrames(1, World::fixedDeltaTime);
    }
}

// A dead fighter stays down.
TEST_P(AnimalBodyTest, DeadStaysLimp) {
    PlayerController* c = Spawn();
    world->Advance(0.5);
    c->myAnimator->SetBool("Dead", true);
    c->isDead = true;
    c->isActive = false;
    world->Advance(4);
    EXPECT_TRUE(c->GetComponent<ActiveRagdoll>()->isLimp());
    EXPECT_GT(TrunkTilt(*c), 50);
    ASSERT_TRUE(AllFinite(*c));
    EXPECT_LT(Spread(*c), 1.0f);
}

// What the fighter base and the match expect to find on every animal.
TEST_P(AnimalBodyTest, CarriesEveryPartTheFighterBaseUses) {
    PlayerController* c = Spawn();
    world->Advance(0.1);
    EXPECT_EQ(c->gameObject().tag(), "Player");
    EXPECT_EQ(c->playerName(), "YOU");
    ASSERT_TRUE(c->healthSystem && c->healthSystem->playerName);
    EXPECT_EQ(c->healthSystem->playerName->text(), "YOU");
    EXPECT_TRUE(c->healthSystem->healthBar);
    EXPECT_EQ(&c->rigidBody->gameObject(), &c->gameObject());
    EXPECT_TRUE(c->physicsJoint) << "the player turns through its joint";
    EXPECT_TRUE(c->bodyCollider && c->controllerAudio && c->highlightEffect && c->myAnimator);
    EXPECT_TRUE(c->NormalAttackCollider && c->NormalAttackCollider->isTrigger());
    EXPECT_FALSE(c->NormalAttackCollider->enabled()) << "off until a blow opens it";
    for (auto* hold : {c->DinoGrabbedPos.get(), c->PandaGrabbedPos.get(), c->PenguinGrabbedPos.get()}) {
        ASSERT_NE(hold, nullptr);
        EXPECT_TRUE(hold->transform().IsChildOf(c->transform())) << "a held fighter travels with its holder";
        EXPECT_GT(hold->transform().position().y, c->transform().position().y + 1.3f) << "over the head";
    }
    EXPECT_TRUE(c->crownObject && !c->crownObject->gameObject().activeSelf());
    for (auto* fx : {c->dizzyEffectVfx.get(), c->hitEffectVfx.get(), c->highlighterPaticle.get(),
                     c->flyParticleEffect.get()}) {
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->activeSelf());
    }
    EXPECT_TRUE(c->dustParticlesVfx && c->dustParticlesVfx->activeSelf());
    EXPECT_FALSE(c->collisionVFX.empty());
    EXPECT_TRUE(c->emojiRenderer && c->emojis);
    EXPECT_TRUE(c->neckTransform && c->rootMain && c->bodyMesh);
    EXPECT_FALSE(c->playerMesh.empty());
    for (auto& mesh : c->playerMesh) EXPECT_EQ(mesh->material, c->defaultMat);
    EXPECT_TRUE(c->normalPhysicsmaterial && c->bouncyPhysicsmaterial);
    EXPECT_TRUE(c->transform().FindDeep("WeaponSlot"));
}

INSTANTIATE_TEST_SUITE_P(Animals, AnimalBodyTest,
                         ::testing::Values(Animal{content::kDinoPlayerPath, CharacterType::Dino, 12},
                                           Animal{content::kPandaPlayerPath, CharacterType::Panda, 11},
                                           Animal{content::kPenguinPlayerPath, CharacterType::Penguin, 11}),
                         [](const auto& info) { return std::string(info.param.path).substr(8); });

}  // namespace

namespace {

class AnimalTemplatesTest : public testing_support::GameFixture {};

TEST_F(AnimalTemplatesTest, TheMatchDriverPicksAmongTheThreeAnimals) {
    world->LoadSceneNow("MainScene");
    const auto drivers = world->FindObjectsOfType<GameManager>(true);  // it waits inactive
    ASSERT_EQ(drivers.size(), 1u);
    std::vector<std::string> players;
    for (const auto& p : drivers[0]->players) players.push_back(p.path);
    for (const char* animal :
         {content::kDinoPlayerPath, content::kPandaPlayerPath, content::kPenguinPlayerPath})
        EXPECT_NE(std::find(players.begin(), players.end(), animal), players.end()) << animal;
}

TEST_F(AnimalTemplatesTest, TheLineupShowsTheThreeAnimalsSideBySide) {
    world->LoadSceneNow(content::FighterLineupSceneName);
    world->Advance(2);
    std::vector<CharacterType> kinds;
    for (Controller* c : world->FindObjectsOfType<Controller>()) {
        kinds.push_back(c->characterType);
        EXPECT_NEAR(c->transform().position().y, 0.7f, 0.05f);
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<CharacterType>{CharacterType::Dino, CharacterType::Panda,
                                                 CharacterType::Penguin}));
}

// The selection stage and the menu show each animal as it fights: every piece of the display
// model is one of the fighter's own meshes, in the fighter's colour for that piece (one body
// builder; the selection's dino once read as a green penguin).
TEST_F(AnimalTemplatesTest, TheMenusShowEachAnimalWithTheFightersOwnBody) {
    engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);
    world->LoadSceneNow("MainScene");
    auto* menu = world->FindObjectOfType<MainMenuhud>();
    ASSERT_TRUE(menu && menu->allPanels.size() > 4 && menu->chosenCharacterModels.size() == 3);
    const char* fighters[] = {content::kDinoPlayerPath, content::kPandaPlayerPath,
                              content::kPenguinPlayerPath};
    for (int i = 0; i < 3; ++i) {
        const std::string name = CharacterChoice::Name(static_cast<CharacterType>(i));
        GameObject* fighter = world->Instantiate(fighters[i], {0, 50, 0}, math::Identity());
        std::vector<std::pair<const void*, engine::Color>> looks;
        for (auto* mr : fighter->GetComponentsInChildren<engine::render::MeshRenderer>(true))
            if (mr->mesh && mr->material) looks.emplace_back(mr->mesh.get(), mr->material->color);
        engine::Transform* stageModel = menu->allPanels[4]->transform().FindDeep(name + "Model");
        ASSERT_TRUE(stageModel) << name;
        for (engine::Transform* display :
             {stageModel, &menu->chosenCharacterModels[static_cast<size_t>(i)]->transform()}) {
            SCOPED_TRACE(display->gameObject().name);
            engine::Transform* figure = display->Find("Figure");
            ASSERT_TRUE(figure);
            const auto pieces =
                figure->gameObject().GetComponentsInChildren<engine::render::MeshRenderer>(true);
            EXPECT_GE(pieces.size(), 15u);
            for (auto* mr : pieces) {
                ASSERT_TRUE(mr->mesh && mr->material) << mr->gameObject().name;
                const std::pair<const void*, engine::Color> look{mr->mesh.get(), mr->material->color};
                EXPECT_NE(std::find(looks.begin(), looks.end(), look), looks.end()) << mr->gameObject().name;
            }
        }
        world->Destroy(fighter);
        world->AdvanceFrames(1);
    }
}

// Only the player's fighter stands in a ring: a bot of the same animal has none.
TEST_F(AnimalTemplatesTest, OnlyThePlayersFighterStandsInARing) {
    GameObject* player = world->Instantiate(content::kDinoPlayerPath, {0, 0.7f, 0}, math::Identity());
    GameObject* bot = world->Instantiate(content::kBotDinoPath, {3, 0.7f, 0}, math::Identity());
    engine::Transform* ring = player->transform().Find("PlayerRing");
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->gameObject().activeInHierarchy());
    EXPECT_NEAR(ring->position().y, 0.03f, 0.02f);  // at the feet, on the floor
    EXPECT_TRUE(ring->gameObject().GetComponentInChildren<engine::render::MeshRenderer>());
    EXPECT_FALSE(bot->transform().FindDeep("PlayerRing"));
}

// A clip that names a bone or an event the fighters do not have stops the game at start-up.
TEST_F(AnimalTemplatesTest, AFighterClipWithAnUnknownBoneOrEventIsRejectedByName) {
    struct Case {
        const char* curvePath;
        const char* event;
        const char* field;
        const char* name;
    } cases[] = {{"Wing", "PlayJumpSound", "curves[0].path", "Wing"},
                 {"Spine", "Dance", "events[0].function", "Dance"}};
    for (const auto& k : cases) {
        testing_support::TempDir tmp;
        std::ofstream(tmp.path() / "bad.clip.json")
            << R"({"name": "Bad", "length": 1, "curves": [{"path": ")" << k.curvePath
            << R"(", "property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}],
                  "events": [{"time": 0.5, "function": ")"
            << k.event << R"("}]})";
        std::ofstream(tmp.path() / "bad.controller.json")
            << R"({"layers": [{"defaultState": "A", "states": [{"name": "A", "clip": "bad.clip.json"}]}]})";
        try {
            content::LoadFighterAnimations((tmp.path() / "bad.controller.json").string());
            ADD_FAILURE() << "accepted " << k.name;
        } catch (const engine::asset::AssetError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("bad.clip.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(std::string("\"") + k.field + "\""), std::string::npos) << msg;
            EXPECT_NE(msg.find(k.name), std::string::npos) << msg;
        }
    }
    EXPECT_NO_THROW(content::LoadFighterAnimations());
}

}  // namespace
