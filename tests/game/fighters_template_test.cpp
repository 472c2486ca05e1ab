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

}  // namespace
