#include <gtest/gtest.h>

#include "content/fighters/TestFighterTemplate.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/fighters/Controller.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class FighterTemplateTest : public testing_support::GameFixture {
protected:
    GameObject* Floor(const std::string& tag = "Untagged") {
        GameObject* f = world->CreateGameObject("Floor");
        f->SetTag(tag);
        f->transform().SetPosition({0, -0.5f, 0});
        f->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        return f;
    }
    Controller* Fighter(const Vector3& at) {
        GameObject* g = world->Instantiate(content::kTestFighterPath, at, math::Identity());
        return g->GetComponent<Controller>();
    }
};

TEST_F(FighterTemplateTest, StandsStillOnTheFloorWithEveryPartInPlace) {
    Floor();
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(3);
    const Vector3 p = c->transform().position();
    EXPECT_NEAR(p.y, 0.7f, 0.05f);
    EXPECT_NEAR(p.x, 0, 0.05f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_NEAR(math::Magnitude(c->rigidBody->velocity()), 0, 0.05f);
    EXPECT_EQ(c->ragdollParts.size(), 9u);
    ASSERT_TRUE(c->rigidBody);
    EXPECT_EQ(&c->rigidBody->gameObject(), &c->gameObject());
    EXPECT_TRUE(c->bodyCollider);
    EXPECT_TRUE(c->controllerAudio);
    EXPECT_TRUE(c->highlightEffect);
    auto& physics = PhysicsWorld::Of(*world);
    EXPECT_EQ(physics.bodyCount(), 10);
    EXPECT_EQ(physics.jointCount(), 10);
    // The head stays on the chest.
    Transform* head = c->transform().FindDeep("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->position().y, 0.7f + 0.25f + 0.4f, 0.1f);
}

// The player's way of moving: velocity set every step, turning through the joint's target.
TEST_F(FighterTemplateTest, RunsWhenItsVelocityIsSetAndTurnsThroughItsJoint) {
    Floor();
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.5);
    ASSERT_TRUE(c->physicsJoint);
    c->physicsJoint->targetRotation = glm::inverse(math::AngleAxis(90, {0, 1, 0}));
    for (int i = 0; i < 50; ++i) {
        const Vector3 v = c->rigidBody->velocity();
        c->rigidBody->SetVelocity({6, v.y, 0});
        world->Frame(World::fixedDeltaTime);
    }
    EXPECT_NEAR(c->transform().position().x, 6, 0.5f);
    EXPECT_NEAR(c->transform().position().y, 0.7f, 0.1f);
    const Vector3 f = c->transform().forward();
    EXPECT_NEAR(f.x, 1, 0.05f);  // faces where it runs
    EXPECT_NEAR(c->transform().up().y, 1, 1e-3f);  // and stays upright
}

}  // namespace
