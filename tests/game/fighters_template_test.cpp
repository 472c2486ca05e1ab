/*
 * Spawns fighters from the test template into a live physics world and checks that they stand,
 * run, turn, repeat exactly and switch their ragdoll on and off. The fixture's two helpers lay a
 * floor and place a fighter on it; each test then advances the world and reads positions,
 * velocities and joints back. Heights are measured from the floor's top at 0, with a standing
 * fighter's root at 0.7.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "content/dev/TestFighterTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/Controller.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class FighterTemplateTest : public testing_support::GameFixture {
protected:
    GameObject* Floor(const std::string& tag = "Untagged") {
        GameObject* f = world->CreateGameObject("Floor");
        f->SetTag(tag);
        // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0.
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
    // Nine ragdoll parts and the root's own body make 10; the floor has a collider but no
    // Rigidbody, so it adds none.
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
    // The joint takes the inverse of the wanted turn. A 90 degree turn about Y carries forward
    // from +Z to +X, the direction of the run.
    c->physicsJoint->targetRotation = glm::inverse(math::AngleAxis(90, {0, 1, 0}));
    for (int i = 0; i < 50; ++i) {
        const Vector3 v = c->rigidBody->velocity();
        // Keeping v.y leaves falling and floor contact to the physics; writing 0 would cancel
        // gravity at every step.
        c->rigidBody->SetVelocity({6, v.y, 0});
        world->Frame(World::fixedDeltaTime);
    }
    // The 50 fixed steps should add up to about one second, so 6 m/s covers about 6 m.
    EXPECT_NEAR(c->transform().position().x, 6, 0.5f);
    EXPECT_NEAR(c->transform().position().y, 0.7f, 0.1f);
    const Vector3 f = c->transform().forward();
    EXPECT_NEAR(f.x, 1, 0.05f);                    // faces where it runs
    EXPECT_NEAR(c->transform().up().y, 1, 1e-3f);  // and stays upright
}

// The same seed and inputs give the same fighters to the bit, launches and reports included.
TEST_F(FighterTemplateTest, TwoRunsWithTheSameSeedMatchToTheBit) {
    auto run = [this] {
        // A new world for each run keeps bodies and contacts of the first from reaching the
        // second. Seeding comes before anything is spawned, so both runs draw the same numbers
        // from the start.
        world = std::make_unique<World>();
        Random::InitState(77);
        Floor("Ground");
        std::vector<Controller*> fighters;
        for (int i = 0; i < 4; ++i) fighters.push_back(Fighter({i * 2.5f, 0.7f, 0}));
        world->Advance(0.5);
        // All four fighters are already in the list, so each gets the same strength: 30 + 5 * 4 =
        // 50.
        for (auto* f : fighters) f->PunchFromGroundHit(0, 30 + 5.0f * static_cast<float>(fighters.size()));
        world->Advance(3);
        std::vector<float> out;
        for (auto* f : fighters) {
            for (Transform* t :
                 {&f->transform(), f->transform().FindDeep("Head"), f->transform().FindDeep("LegL")}) {
                const Vector3 p = t->position();
                const Quaternion q = t->rotation();
                out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            }
            // Each fighter adds 3 transforms of 7 floats and then this flag, 22 values in all,
            // which puts the first fighter's flag at index 21.
            out.push_back(f->isAlreadyLeaderBoardListUpdated ? 1.0f : 0.0f);
        }
        return out;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than ==, which would let 0 and -0 pass as equal.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(float)), 0) << i;
    EXPECT_EQ(a[21], 1.0f);  // the first fighter landed on the ground and was eliminated
}

// The using declarations make both ragdoll switches callable from a test.
class RagdollFighter : public Controller {
public:
    using Controller::ActivateRagdoll;
    using Controller::DeactivateRagdoll;
};

TEST_F(FighterTemplateTest, RagdollSwitchesLimbBodiesAndTheRootJoint) {
    Floor();
    Controller* base = Fighter({0, 0.7f, 0});
    // This second controller joins the one from the template on the same object. It is added bare,
    // so the parts, root and body must be copied over before either switch is called.
    auto* c = base->gameObject().AddComponent<RagdollFighter>();
    c->ragdollParts = base->ragdollParts;
    c->rootMain = base->rootMain;
    c->rigidBody = base->rigidBody;
    world->Advance(0.2);
    auto* rootJoint = c->rootMain->GetComponent<ConfigurableJoint>();
    c->DeactivateRagdoll();
    for (auto& j : c->ragdollParts) {
        EXPECT_TRUE(j->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_FALSE(j->GetComponent<Collider>()->enabled());
    }
    // Switching off also unhooks the root joint; switching on must tie it to the fighter's main
    // body again, as checked below.
    EXPECT_FALSE(rootJoint->connectedBody);
    world->Advance(0.5);  // kinematic limbs ride along with the body
    c->ActivateRagdoll();
    for (auto& j : c->ragdollParts) {
        EXPECT_FALSE(j->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_TRUE(j->GetComponent<Collider>()->enabled());
    }
    EXPECT_EQ(rootJoint->connectedBody.get(), c->rigidBody.get());
    // A further second of simulation shows that freeing the limbs neither throws the fighter nor
    // lets it sink.
    world->Advance(1);
    EXPECT_NEAR(c->transform().position().y, 0.7f, 0.1f);
}

}  // namespace
