// Every trap on the real animal fighters, a player's and a bot's body, at the strengths the
// levels use: each launch is measured from the body's velocity and must be one a player would
// call a real hit, without throwing the body off the map or out of the numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "content/arenas/TrapTemplates.h"
#include "content/bots/BotTemplates.h"
#include "content/fighters/AnimalBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/DeathZone.h"
#include "support/GameFixture.h"
#include "support/TrapTestFighter.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// What a hit is judged by, from the body's velocity and position.
enum class Measure { Up, Back, Forward, Outward };

struct TrapCase {
    const char* name;
    content::TrapPlacement setup;
    Vector3 feet;           // where the fighter stands (or falls from)
    double wait;            // seconds before the trap can reach the fighter
    double watch;           // seconds the launch is watched for
    Measure measure;        // the launch's direction
    float least;            // the slowest launch that still reads as a real hit, m/s
    Vector3 push{0, 0, 0};  // a walk into the trap, m/s, held until the fighter is hit
};

struct Fighter {
    const char* path;
    bool player;
};

struct Case {
    TrapCase trap;
    Fighter fighter;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.trap.name << " on " << c.fighter.path;
}

content::TrapPlacement Placed(content::TrapKind kind) {
    content::TrapPlacement s;
    s.kind = kind;
    return s;
}

std::vector<TrapCase> Traps() {
    // The strengths the levels give their traps (assets/levels/Levels.json).
    content::TrapPlacement puncher = Placed(content::TrapKind::GroundPunchers);
    puncher.points = {{0, 0, 0}};
    puncher.springForce = 40;
    content::TrapPlacement spring = Placed(content::TrapKind::SpringTrap);
    spring.springForce = 40;
    content::TrapPlacement roller = Placed(content::TrapKind::PuncherRoller);
    roller.arms = 1;
    content::TrapPlacement bouncer = Placed(content::TrapKind::Bouncer);
    bouncer.radius = 1;
    bouncer.bounceForce = 24;
    content::TrapPlacement spinner = Placed(content::TrapKind::Spinner);
    spinner.length = 6;
    spinner.spinSpeed = 50;
    return {
        // 0.2 s to gather the punchers, then the 3 s activation delay.
        {"GroundPuncher", puncher, {0, 0, 0}, 3.0, 1.0, Measure::Up, 6.0f},
        // Just above the spring: a player drops onto it, a bot (kinematic) waits for its rise.
        {"SpringTrap", spring, {0, 1.3f, 0}, 0.0, 3.5, Measure::Up, 6.0f},
        // The driver waits 2 s before the arm first punches.
        {"PuncherRoller", roller, {0, 0, 2.9f}, 1.9, 1.2, Measure::Forward, 4.0f},
        {"Bouncer", bouncer, {-2.2f, 0, 0}, 0.0, 1.2, Measure::Back, 4.0f, {3, 0, 0}},
        // A quarter turn ahead of the bar, within its reach.
        {"Spinner", spinner, {0, 0, -2.2f}, 0.0, 3.0, Measure::Outward, 4.0f},
    };
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const TrapCase& t : Traps())
        for (const Fighter f :
             {Fighter{content::kDinoPlayerPath, true}, Fighter{content::kBotDinoPath, false},
              Fighter{content::kPandaPlayerPath, true}, Fighter{content::kBotPenguinPath, false}})
            out.push_back({t, f});
    return out;
}

class AnimalTrapTest : public testing_support::GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    Controller* Spawn(const Vector3& feet) {
        GameObject* g = world->Instantiate(GetParam().fighter.path, feet + Vector3(0, 0.72f, 0),
                                           engine::math::Identity());
        return g->GetComponent<Controller>();
    }
    // The fighter's own reaction to a trap has begun.
    static bool Hit(Controller* c) {
        if (auto* p = dynamic_cast<PlayerController*>(c)) return p->isRolledBack || p->isKnockDown;
        if (auto* b = dynamic_cast<AnimalAiController*>(c))
            return b->currentState == CharacterStates::KnockDown;
        return false;
    }
    static float Along(Measure m, const Vector3& v, const Vector3& p) {
        switch (m) {
            case Measure::Up:
                return v.y;
            case Measure::Back:
                return -v.x;
            case Measure::Forward:
                return v.z;
            case Measure::Outward:
                return (v.x * p.x + v.z * p.z) / std::max(0.01f, std::hypot(p.x, p.z));
        }
        return 0;
    }
};

TEST_P(AnimalTrapTest, LaunchesTheAnimalClearlyAndKeepsItOnTheMap) {
    const TrapCase& t = GetParam().trap;
    testing_support::MakeFloor(*world, 60);
    GameObject* traps = world->CreateGameObject("Traps");
    content::BuildTrap(*traps, t.setup);
    Controller* c = Spawn(t.feet);
    ASSERT_NE(c, nullptr);
    engine::Rigidbody* body = c->rigidBody.get();
    ASSERT_NE(body, nullptr);
    world->Advance(t.wait);
    EXPECT_FALSE(Hit(c)) << "not reached before the trap comes round";
    float best = 0, fastest = 0;
    bool finite = true, hit = false;
    const int frames = static_cast<int>(std::lround(t.watch * 60));
    for (int i = 0; i < frames; ++i) {
        // The walk-in is moved by hand: neither a player without input nor a bot without a
        // brain walks on its own.
        if (!hit && glm::length(t.push) > 0)
            c->transform().SetPosition(c->transform().position() + t.push * (1.0f / 60));
        world->AdvanceFrames(1);
        hit = hit || Hit(c);
        const Vector3 v = body->velocity();
        const Vector3 p = c->transform().position();
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                 std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        best = std::max(best, Along(t.measure, v, p));
        fastest = std::max(fastest, glm::length(v));
        std::printf("%d v=(%.2f %.2f %.2f) p=(%.2f %.2f %.2f) hit=%d kin=%d\n", i, v.x, v.y, v.z, p.x, p.y,
                    p.z, hit, body->isKinematic());
    }
    std::printf("[ launch ] %s on %s: %.2f m/s (fastest %.2f)\n", t.name, GetParam().fighter.path, best,
                fastest);
    EXPECT_TRUE(hit) << "the fighter's trap reaction ran";
    EXPECT_GT(best, t.least);
    ASSERT_TRUE(finite);
    EXPECT_LT(fastest, 20.0f) << "a hit, not a shot off the map";
    world->Advance(2.0);
    const Vector3 p = c->transform().position();
    EXPECT_LT(std::hypot(p.x, p.z), 18.0f) << "thrown, but not across the whole arena";
    EXPECT_LT(p.y, 8.0f);
}

// The ground puncher and the spinner swell the player's capsule as they catch it. Grown into
// the floor it would throw the player up, and reach the sea's death zone under the island; left
// swollen it would hold the player (and the name over it) up in the air for the rest of the match.
TEST_P(AnimalTrapTest, APlayersSwollenCapsuleStaysOutOfTheFloorAndShrinksBack) {
    const TrapCase& t = GetParam().trap;
    const std::string name = t.name;
    if (!GetParam().fighter.player || (name != "GroundPuncher" && name != "Spinner"))
        GTEST_SKIP() << "only these traps swell the player's capsule";
    testing_support::MakeFloor(*world, 60);
    GameObject* sea = world->CreateGameObject("WaterDeathZone");
    sea->transform().SetPosition({0, -1.65f, 0});
    auto* volume = sea->AddComponent<engine::BoxCollider>();
    volume->SetSize({200, 0.5f, 200});
    volume->SetTrigger(true);
    sea->AddComponent<DeathZone>()->interactableTags = InteractableTags::Named("Fighters");
    GameObject* traps = world->CreateGameObject("Traps");
    content::BuildTrap(*traps, t.setup);
    auto* player = dynamic_cast<PlayerController*>(Spawn(t.feet));
    ASSERT_NE(player, nullptr);
    auto* capsule = player->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    const PlayerController::CapsuleShape own = player->ownCapsule;
    float widest = own.radius, lowest = 1e9f;
    const int frames = static_cast<int>(std::lround((t.wait + t.watch) * 60));
    for (int i = 0; i < frames; ++i) {
        world->AdvanceFrames(1);
        if (capsule->radius() <= own.radius) continue;
        widest = std::max(widest, capsule->radius());
        const float reach = std::max(capsule->radius(), capsule->height() * 0.5f);
        lowest = std::min(lowest, player->transform().position().y + capsule->center().y - reach);
    }
    ASSERT_GT(widest, own.radius) << "the trap caught the player";
    EXPECT_GT(lowest, -0.05f) << "the swollen capsule reached into the floor";
    EXPECT_EQ(player->eliminationCause, EliminationCause::None);
    EXPECT_FALSE(player->isDead);
    world->Advance(8);
    EXPECT_FLOAT_EQ(capsule->radius(), own.radius);
    EXPECT_FLOAT_EQ(capsule->height(), own.height);
    EXPECT_FLOAT_EQ(capsule->center().y, own.center.y);
    // Lying (0.35) or up again (0.7), on its own capsule.
    const float y = player->transform().position().y;
    EXPECT_TRUE(y > 0.25f && y < 0.8f) << y;
}

// A fighter already knocked down, lying over a ground puncher when it fires, is left alone: its
// reaction ignores the punch, and the glove does not ram the lying body across the arena either.
TEST_P(AnimalTrapTest, AKnockedDownFighterLyingOnAPuncherIsNotShovedByTheGlove) {
    const TrapCase& t = GetParam().trap;
    if (std::string(t.name) != "GroundPuncher") GTEST_SKIP() << "the ground puncher's case";
    testing_support::MakeFloor(*world, 60);
    GameObject* traps = world->CreateGameObject("Traps");
    content::BuildTrap(*traps, t.setup);
    Controller* c = Spawn(t.feet);
    ASSERT_NE(c, nullptr);
    world->Advance(0.5);
    c->GetHurt(100);
    world->Advance(2.0);
    ASSERT_TRUE(Hit(c)) << "down before the glove comes";
    // The hips, limp: a bot's capsule stays put while its limbs lie on the floor.
    ASSERT_FALSE(c->ragdollParts.empty());
    engine::Transform& hips = c->ragdollParts[0]->transform();
    const Vector3 lay = hips.position();
    float farthest = 0, highest = lay.y;
    const int frames = static_cast<int>(std::lround((t.wait + t.watch - 2.5) * 60));
    for (int i = 0; i < frames; ++i) {
        world->AdvanceFrames(1);
        const Vector3 p = hips.position();
        farthest = std::max(farthest, std::hypot(p.x - lay.x, p.z - lay.z));
        highest = std::max(highest, p.y);
    }
    EXPECT_LT(farthest, 0.5f) << "shoved along the floor by the glove";
    EXPECT_LT(highest - lay.y, 0.5f) << "tossed up by the glove";
}

INSTANTIATE_TEST_SUITE_P(Traps, AnimalTrapTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string path = i.param.fighter.path;
                             std::replace(path.begin(), path.end(), '/', '_');
                             return std::string(i.param.trap.name) + "_" + path;
                         });

}  // namespace
