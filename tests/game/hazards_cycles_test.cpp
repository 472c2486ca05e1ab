// The hazards' own rhythms and guards: the puncher roller's play and rest, the shark's headings and
// dives, a second exit from the safe circle, and a solid death zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "content/arenas/TrapTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/InteractableTags.h"
#include "game/hazards/DeathZone.h"
#include "game/hazards/PlayingPuncherRoller.h"
#include "game/hazards/SharkMovement.h"
#include "game/hazards/SharkSpawner.h"
#include "game/hazards/ZoneDamageController.h"
#include "support/GameFixture.h"
#include "support/TrapTestFighter.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::MakeTrapTestFighter;
using testing_support::TrapTestFighter;

class HazardCycleTest : public testing_support::GameFixture {};

// The contact reports as the physics delivers them, through the component's public hooks.
engine::Component& Reports(engine::Component& c) {
    return c;
}

// ------------------------------------------------------------------ puncher roller

// The longest stretch, in seconds, during which no arm was punching, and how many such stretches
// of at least `rest` seconds there were, over `seconds` of play.
struct Idle {
    double longest = 0;
    int rests = 0;
};

TEST_F(HazardCycleTest, ThePuncherRollerPlaysThenRestsThenPlaysAgainAndNeverRestsWithoutSpeedUp) {
    for (const float speedUp : {0.0f, 30.0f}) {
        SCOPED_TRACE(speedUp);
        world = std::make_unique<engine::World>();
        GameObject* traps = world->CreateGameObject("Traps");
        content::TrapPlacement setup;
        setup.kind = content::TrapKind::PuncherRoller;
        setup.arms = 3;
        setup.speedUp = speedUp;
        auto* roller = content::BuildTrap(*traps, setup)->GetComponent<PlayingPuncherRoller>();
        ASSERT_NE(roller, nullptr);
        std::vector<engine::anim::Animator*> arms;
        for (auto& a : roller->animateObjects) arms.push_back(a->GetComponent<engine::anim::Animator>());
        world->Advance(2.5);  // the start-up wait
        Idle idle;
        double since = world->time();
        int punchesBeforeFirstRest = -1, punches = 0;
        std::vector<bool> was(arms.size(), false);
        for (int frame = 0; frame < 60 * 30; ++frame) {
            world->AdvanceFrames(1);
            bool any = false;
            for (size_t i = 0; i < arms.size(); ++i) {
                const bool on = arms[i]->enabled();
                if (on && !was[i]) ++punches;
                was[i] = on;
                any = any || on;
            }
            if (any) {
                const double gap = world->time() - since;
                idle.longest = std::max(idle.longest, gap);
                if (gap >= 2.0) {
                    ++idle.rests;
                    if (punchesBeforeFirstRest < 0) punchesBeforeFirstRest = punches - 1;
                }
                since = world->time();
            }
        }
        if (speedUp == 0) {
            EXPECT_LT(idle.longest, 0.5) << "one punch after another, without end";
            EXPECT_EQ(roller->freezeTime, 0);
        } else {
            // Each punch adds a frame's time × 30 (half a unit) to the play counter: past 2 after
            // the fifth; the rest counter the same every half second, the rest lasting 2.5 s.
            EXPECT_GE(idle.rests, 3) << "rests, and plays again after each";
            EXPECT_GE(idle.longest, 2.4);
            EXPECT_LT(idle.longest, 2.5 + 0.6);
            EXPECT_EQ(punchesBeforeFirstRest, 5);
        }
    }
}

// ------------------------------------------------------------------ shark

TEST_F(HazardCycleTest, ASharkSpawnerTurnsItsSharksToEitherHeadingOfItsPairOnly) {
    for (const bool yAngles : {true, false}) {
        SCOPED_TRACE(yAngles);
        world = std::make_unique<engine::World>();
        GameObject* water = world->CreateGameObject("SharkSpawner");
        water->transform().SetPosition({0, -30, 0});
        auto* spawner = water->AddComponent<SharkSpawner>();
        spawner->interactableTags = InteractableTags::Named("Fighters");
        spawner->yAngles = yAngles;
        TrapTestFighter* out = MakeTrapTestFighter(*world, {3, 5, -2});
        out->eliminated = true;
        out->rigidBody->SetUseGravity(false);
        std::map<int, int> headings;
        for (int i = 0; i < 40; ++i) {
            out->sharkCalledAt = -1;  // one shark a fighter: each call stands for a new one
            Reports(*spawner).OnTriggerEnter(*out->bodyCollider);
            const float yaw = engine::math::EulerAngles(spawner->sharkSpawningRot).y;
            ++headings[static_cast<int>(std::lround(std::fmod(yaw + 360.0f, 360.0f))) % 360];
        }
        const std::set<int> pair = yAngles ? std::set<int>{0, 180} : std::set<int>{90, 270};
        std::set<int> seen;
        for (auto& [h, n] : headings) seen.insert(h);
        EXPECT_EQ(seen, pair);
        for (auto& [h, n] : headings) EXPECT_GE(n, 8) << "about an even chance, heading " << h;
    }
}

// Each one-second look dives with a chance of 0.15; counted on many looks of one shark, with
// nothing else in the world drawing numbers, whatever the seed.
TEST_F(HazardCycleTest, ACirclingSharkDivesInAboutFifteenPercentOfItsLooks) {
    for (const uint32_t seed : {7u, 2024u}) {
        SCOPED_TRACE(seed);
        world = std::make_unique<engine::World>();
        engine::Random::InitState(seed);
        GameObject* centre = world->CreateGameObject("Centre");
        GameObject* shark = world->CreateGameObject("Shark", &centre->transform());
        shark->transform().SetLocalPosition({10, 0, 0});
        auto* movement = shark->AddComponent<SharkMovement>();
        world->Advance(0.5);
        int dives = 0;
        const int looks = 1500;
        for (int i = 0; i < looks; ++i) {
            world->Advance(1.0);  // half a second past each look
            dives += movement->randomRange ? 1 : 0;
        }
        const double share = static_cast<double>(dives) / looks;
        EXPECT_GT(share, 0.12);
        EXPECT_LT(share, 0.18);
    }
}

// ------------------------------------------------------------------ zone and death zone

// A safe circle of radius 5 that does not shrink, and a fighter floating at its centre.
std::pair<ZoneDamageController*, TrapTestFighter*> FighterInsideACircle(engine::World& world) {
    GameObject* o = world.CreateGameObject("DamageZone");
    o->transform().SetLocalScale(Vector3(5));
    auto* volume = o->AddComponent<engine::SphereCollider>();
    volume->SetRadius(1);
    volume->SetTrigger(true);
    auto* zone = o->AddComponent<ZoneDamageController>();
    zone->tagToInteractWith = InteractableTags::Named("Fighters");
    zone->timeAfterCircleStartShrinking = 1000;
    TrapTestFighter* bot = MakeTrapTestFighter(world, {0, 0, 0});
    bot->rigidBody->SetUseGravity(false);
    world.Advance(0.5);
    return {zone, bot};
}

TEST_F(HazardCycleTest, ASecondExitReportFromTheCircleStartsNoSecondZoneDamage) {
    auto [zone, bot] = FighterInsideACircle(*world);
    // Reported twice, as by two of its colliders, while it stays put inside.
    Reports(*zone).OnTriggerExit(*bot->bodyCollider);
    Reports(*zone).OnTriggerExit(*bot->bodyCollider);
    EXPECT_TRUE(bot->isOutFromZone);
    world->Advance(2.5);
    EXPECT_FLOAT_EQ(bot->healthSystem->currentHealth, 70) << "10 a second";
    // One report of coming back ends the damage: a second damage run would go on inside.
    Reports(*zone).OnTriggerEnter(*bot->bodyCollider);
    EXPECT_FALSE(bot->isOutFromZone);
    EXPECT_FALSE(bot->healthSystem->isTakingZoneDamage());
    world->Advance(2.5);
    EXPECT_GE(bot->healthSystem->currentHealth, 70) << "no zone damage once back inside";
}

// A fighter inside reported entering again (another of its colliders) is left alone: its health
// comes back on the delay of its last blow.
TEST_F(HazardCycleTest, ASecondEntryReportIntoTheCircleChangesNothing) {
    auto [zone, bot] = FighterInsideACircle(*world);
    bot->GetHurt(40);
    const float hurt = bot->healthSystem->currentHealth;
    world->Advance(bot->healthSystem->regenDelay - 0.5);
    Reports(*zone).OnTriggerEnter(*bot->bodyCollider);
    world->Advance(1.0);
    EXPECT_GT(bot->healthSystem->currentHealth, hurt) << "regenerating on the blow's own delay";
}

TEST_F(HazardCycleTest, ASolidDeathZoneEliminatesTheFighterThatLandsOnIt) {
    GameObject* death = world->CreateGameObject("DeathZone");
    death->transform().SetPosition({0, -3, 0});
    death->AddComponent<engine::BoxCollider>()->SetSize({40, 2, 40});  // solid: it is landed on
    death->AddComponent<DeathZone>()->interactableTags = InteractableTags::Named("Fighters");
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, 0});
    world->Advance(1.5);
    EXPECT_GT(bot->transform().position().y, -2.5f) << "it stands on the zone, not in it";
    EXPECT_TRUE(bot->isAlreadyLeaderBoardListUpdated);
    EXPECT_EQ(bot->eliminationCause, EliminationCause::DeathZone);
    EXPECT_EQ(bot->healthSystem->currentHealth, 100) << "whatever its health";
}

}  // namespace
