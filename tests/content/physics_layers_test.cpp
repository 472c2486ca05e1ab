// The game's collision matrix: whichever template a world builds first, it holds the whole
// matrix, and the pairs the game relies on meet or do not.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "content/PhysicsLayers.h"
#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/bots/BotTemplates.h"
#include "content/dev/TestFighterTemplate.h"
#include "content/fighters/AnimalBody.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/GameFixture.h"

namespace {

using Matrix = std::array<uint32_t, 32>;

// Compares collision matrices as 32 masks, one per layer: bit b of entry a is set when layers a
// and b ignore each other, so if 3 ignores 5, entry 3 holds 1u << 5, which is 32. One test takes
// the masks of a world that only ApplyCollisionMatrix has touched and expects the same from worlds
// in which a single builder ran. The other asks about chosen pairs directly, which catches a
// matrix that is the same everywhere but wrong.
Matrix Read(const engine::PhysicsWorld& physics) {
    Matrix m{};
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (physics.GetIgnoreLayerCollision(a, b)) m[static_cast<size_t>(a)] |= 1u << b;
    return m;
}

class PhysicsLayersTest : public testing_support::GameFixture {};

TEST_F(PhysicsLayersTest, EveryBuilderLeavesTheWholeMatrix) {
    // Replaces the fixture's world, so the reference masks owe nothing to earlier set-up.
    world = std::make_unique<engine::World>();
    content::ApplyCollisionMatrix(engine::PhysicsWorld::Of(*world));
    const Matrix whole = Read(engine::PhysicsWorld::Of(*world));

    // Returns a function to be run later. It captures `this` and not the world, because the loop
    // below puts a new world in place before each build.
    const auto instantiate = [this](const char* path) {
        return [this, path] { world->Instantiate(path, {0, 0.7f, 0}, engine::math::Identity()); };
    };
    const struct {
        const char* what;
        std::function<void()> build;
    } builders[] = {
        {"test fighter", instantiate(content::kTestFighterPath)},
        {"player's animal", instantiate(content::kDinoPlayerPath)},
        {"bot", instantiate(content::kBotPandaPath)},
        {"arena",
         [this] {
             // Stays open until the lambda returns, so the whole environment is built inside it.
             engine::World::ConstructionScope scope(*world);
             EnvironmentManager::EnvironmentSet set;
             content::BuildEnvironment(*world, content::ArenaLayouts()[0], 0, set);
         }},
    };
    for (const auto& b : builders) {
        SCOPED_TRACE(b.what);
        // A fresh world for each builder; in a shared one, the matrix left by the first would
        // cover for a later builder that sets none.
        world = std::make_unique<engine::World>();
        b.build();
        const Matrix built = Read(engine::PhysicsWorld::Of(*world));
        // Compared layer by layer so that a failure names the layer whose mask differs.
        for (size_t layer = 0; layer < 32; ++layer)
            EXPECT_EQ(built[layer], whole[layer]) << "layer " << layer;
    }
}

TEST_F(PhysicsLayersTest, PairsTheGameReliesOn) {
    world = std::make_unique<engine::World>();
    auto& physics = engine::PhysicsWorld::Of(*world);
    content::ApplyCollisionMatrix(physics);
    using namespace content;
    // `meet` is the wanted behaviour, the opposite of the ignore flag the physics world stores,
    // hence the negation in the loop. Pairs that must not meet are listed as carefully as those
    // that must, since a layer that ignores nothing would pass every `true` row.
    const struct {
        int a, b;
        bool meet;
    } pairs[] = {
        {kFighterLayer, kFighterLayer, true},            // fighters push each other
        {kFighterLayer, engine::Layers::Default, true},  // and stand on the ground
        {kFighterLayer, kLimbLayer, false},              // a ragdoll never pushes its own capsule
        {kLimbLayer, kLimbLayer, false},
        {kLimbLayer, engine::Layers::Default, true},  // limbs fall on the ground
        {kHitVolumeLayer, kFighterLayer, true},       // a punch lands on a capsule
        {kHitVolumeLayer, kLimbLayer, false},
        {kHitVolumeLayer, kHitVolumeLayer, false},
        {kSenseLayer, kFighterLayer, true},  // a bot sees and reaches fighters
        {kSenseLayer, kLimbLayer, false},
        {kSenseLayer, kSenseLayer, false},
        {kSenseLayer, engine::Layers::Default, false},
        {kFighterVolumeLayer, kFighterLayer, true},  // the safe circle, death zones, throw points
        {kFighterVolumeLayer, kLimbLayer, false},
        {kFighterVolumeLayer, kSenseLayer, false},
        {kFighterVolumeLayer, kFighterVolumeLayer, false},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p.a) + "-" + std::to_string(p.b));
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(p.a, p.b), p.meet);
        // Asked again with the layers swapped: the answer must not depend on which body comes
        // first.
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(p.b, p.a), p.meet);
    }
}

}  // namespace
