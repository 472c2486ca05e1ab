// The three animal bodies as physics sees them: standing, running, turning, knock-down and
// revival, on a floor, run for real through the world's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/fighters/AnimalBody.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/CopyLimb.h"
#include "game/fighters/PlayerController.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

struct Animal {
    const char* path;
    CharacterType kind;
    size_t limbs;
};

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
    float worstTilt = 0, worstSpread = 0;
    for (int s = 0; s < 30; ++s) {
        world->Advance(1);
        worstTilt = std::max(worstTilt, TrunkTilt(*c));
        worstSpread = std::max(worstSpread, Spread(*c));
        ASSERT_TRUE(AllFinite(*c)) << "after " << s + 1 << " s";
    }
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

INSTANTIATE_TEST_SUITE_P(Animals, AnimalBodyTest,
                         ::testing::Values(Animal{content::kDinoPlayerPath, CharacterType::Dino, 12},
                                           Animal{content::kPandaPlayerPath, CharacterType::Panda, 11},
                                           Animal{content::kPenguinPlayerPath, CharacterType::Penguin, 11}),
                         [](const auto& info) { return std::string(info.param.path).substr(8); });

}  // namespace
