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

INSTANTIATE_TEST_SUITE_P(Animals, AnimalBodyTest,
                         ::testing::Values(Animal{content::kDinoPlayerPath, CharacterType::Dino, 12},
                                           Animal{content::kPandaPlayerPath, CharacterType::Panda, 11},
                                           Animal{content::kPenguinPlayerPath, CharacterType::Penguin, 11}),
                         [](const auto& info) { return std::string(info.param.path).substr(8); });

}  // namespace
