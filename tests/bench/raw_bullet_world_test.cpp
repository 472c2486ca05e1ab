// The physics world copied into plain types and built again with Bullet alone: the copy holds
// the same bodies and joints, steps to the same places with the same inputs, and the recorded
// inputs are the ones the game gave.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/raw/RawBulletWorld.h"
#include "content/Content.h"
#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/fighters/AnimalBody.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/PlayerController.h"
#include "support/GameFixture.h"

using namespace engine;
using namespace engine::physics_export;

namespace {

// Metres after one step. Bodies that rest on something when the copy is taken meet it through
// fresh contacts in the raw world, which settle over a few steps (a resting box: 1.5 mm on the
// first, a jointed limb on the ground up to 5 mm); bodies in flight and everything that touches
// later match to the last bits.
constexpr float kSamePlace = 6e-3f;
// Metres, 500 times tighter than kSamePlace, for scenes whose bodies are still in the air when the
// copy is taken.
constexpr float kExactly = 1e-5f;

// BuildArena fills the fixture's world, Run drives it, and the tests switch recording on and off
// between calls to Run. BuildArena comes first where fighters are wanted; the small scenes leave
// the list empty and step the world themselves.
class RawBulletWorldTest : public testing_support::GameFixture {
protected:
    // The last gameplay level's arena, its traps and three fighters on their stick.
    void BuildArena() {
        // Seeded before anything is built, so whatever draws from Random during the build and the
        // run repeats from one test run to the next.
        Random::InitState(3);
        const content::LevelEntry& level = content::Levels().gameplay.back();
        const int environment = static_cast<int>(level.data->environmentNumber);
        {
            World::ConstructionScope scope(*world);
            EnvironmentManager::EnvironmentSet set;
            content::BuildEnvironment(*world, content::ArenaLayouts().at(static_cast<size_t>(environment)),
                                      environment, set);
            // The generic traps follow the level's own flag, while the small props are switched on
            // whatever the level says.
            set.genericTraps->SetActive(level.data->genericTrapsEnable);
            set.smallProps->SetActive(true);
            world->Instantiate(level.trapSetPath);
        }
        const char* animals[] = {content::kDinoPlayerPath, content::kPandaPlayerPath,
                                 content::kPenguinPlayerPath};
        for (int i = 0; i < 3; ++i) {
            // Steps of 2.1 radians are about a third of a turn, so the three stand spread round a
            // circle of radius 5: at x, z of about (0, 5), (4.3, -2.5) and (-4.4, -2.5).
            const float a = 2.1f * static_cast<float>(i);
            GameObject* f =
                world->Instantiate(animals[i], {5 * std::sin(a), 0.8f, 5 * std::cos(a)}, math::Identity());
            fighters.push_back(f->GetComponent<PlayerController>());
        }
    }
    // Each frame lasts exactly one fixed step, so a recording made over n frames holds n steps.
    // The stick is set before the frame that uses it and turns in a circle.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            t += World::fixedDeltaTime;
            // The check inside lets Run go on after a test has destroyed a fighter. Its slot stays
            // in the list, so the others keep their index and with it their phase on the stick.
            for (size_t k = 0; k < fighters.size(); ++k)
                if (fighters[k]) {
                    fighters[k]->horizontal = std::sin(static_cast<float>(t) * 1.3f + static_cast<float>(k));
                    fighters[k]->vertical = std::cos(static_cast<float>(t) * 1.3f + static_cast<float>(k));
                }
            world->Frame(World::fixedDeltaTime);
        }
    }
    PhysicsWorld& physics() { return PhysicsWorld::Of(*world); }

    std::vector<Ref<PlayerController>> fighters;
    // Seconds driven so far. It is kept between calls, so Run(100) followed by Run(1) moves the
    // stick on smoothly instead of starting the circle again.
    double t = 0;
};

TEST_F(RawBulletWorldTest, RebuiltWithBulletAloneItHoldsTheSameBodiesAndStepsToTheSamePlaces) {
    BuildArena();
    Run(100);  // fighters up and running, traps going
    PhysicsRecording rec;
    physics().Record(&rec);
    Run(1);
    physics().Record(nullptr);
    ASSERT_EQ(rec.steps.size(), 1u);
    ASSERT_TRUE(rec.steps[0].world);
    const PhysicsSnapshot& s = *rec.steps[0].world;

    rawbullet::RawBulletWorld raw(s);
    EXPECT_EQ(raw.rigidBodyCount(), physics().bodyCount());
    EXPECT_EQ(raw.jointCount(), physics().jointCount());
    EXPECT_EQ(raw.objectCount(), static_cast<int>(s.objects.size()));
    EXPECT_GT(physics().jointCount(), 20) << "three ragdolls' joints";
    int lone = 0;
    for (const ObjectSnapshot& o : s.objects) lone += o.rigidBody ? 0 : 1;
    EXPECT_GT(lone, 10) << "the arena's static colliders and triggers are in the copy too";

    raw.Step();
    ASSERT_EQ(rec.steps[0].positionsAfter.size(), s.objects.size());
    float moved = 0, apart = 0;
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const Vector3 ours = rec.steps[0].positionsAfter[i];
        moved = std::max(moved, math::Magnitude(ours - s.objects[i].pose.position));
        apart = std::max(apart, math::Magnitude(raw.position(static_cast<int>(i)) - ours));
    }
    EXPECT_GT(moved, 15 * kSamePlace) << "the step moves things, so the comparison means something";
    EXPECT_LT(apart, kSamePlace);
}

TEST_F(RawBulletWorldTest, ExportHoldsWhatTheSimulationHolds) {
    BuildArena();
    Run(20);
    const PhysicsSnapshot s = physics().Export();
    // The broadphase's margin is a setting of the world like the solver's: the copy takes it.
    EXPECT_GT(s.broadphaseMargin, 0.1f) << "ours, looser than Bullet's stock 5 cm";
    int bodies = 0;
    for (const ObjectSnapshot& o : s.objects) {
        bodies += o.rigidBody ? 1 : 0;
        if (!o.compound) {
            EXPECT_EQ(o.shapes.size(), 1u);
        }
        if (o.rigidBody && o.inverseMass > 0) {
            EXPECT_GT(o.localInertia.x, 0);
            EXPECT_NE(o.owner, 0u);
        }
    }
    EXPECT_EQ(bodies, physics().bodyCount());
    EXPECT_EQ(static_cast<int>(s.joints.size()), physics().jointCount());
    for (const JointSnapshot& j : s.joints) {
        ASSERT_GE(j.objectA, 0);
        ASSERT_LT(j.objectA, static_cast<int>(s.objects.size()));
        EXPECT_LT(j.objectB, static_cast<int>(s.objects.size()));
        EXPECT_NE(j.objectA, j.objectB);
    }
    EXPECT_EQ(s.gravity, physics().gravity());
    EXPECT_FLOAT_EQ(s.timeStep, World::fixedDeltaTime);
}

TEST_F(RawBulletWorldTest, ABodyCopiedInFlightLandsWhereOursLands) {
    GameObject* floor = world->CreateGameObject("Floor");
    // With a height of 1 and its centre at -0.5, the floor has its top at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* box = world->CreateGameObject("Box");
    box->transform().SetPosition({0, 1.5f, 0});
    // Tilted, the box comes down on a corner and tips over, which exercises changing contacts and
    // not just a flat landing.
    box->transform().SetRotation(math::Euler(20, 30, 10));
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    // One frame before recording, so the copy is of a box already in the world and still falling,
    // with no resting contact to rebuild.
    world->Frame(World::fixedDeltaTime);
    PhysicsRecording rec;
    physics().Record(&rec);
    for (int i = 0; i < 60; ++i) world->Frame(World::fixedDeltaTime);  // lands, tips over, rests
    physics().Record(nullptr);
    // From a start at 1.5 this shows that the box has landed. Without it the drift could have been
    // measured in free fall alone.
    EXPECT_LT(rb->position().y, 0.6f);
    // Replay builds a raw world from the recorded copy, feeds it each step's inputs and reports
    // how far it strayed from the recorded positions.
    const rawbullet::ReplayCost cost = rawbullet::Replay(rec);
    EXPECT_EQ(cost.steps, 60);
    EXPECT_LT(cost.largestDrift, kExactly);
}

// A part moved within its body and a collider resized are changes in place: the recording hands
// them over as inputs and the raw world follows them exactly.
TEST_F(RawBulletWorldTest, MovedPartsAndResizedCollidersReplayInPlace) {
    GameObject* floor = world->CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* floorBox = floor->AddComponent<BoxCollider>();
    floorBox->SetSize({20, 1, 20});
    GameObject* body = world->CreateGameObject("Tumbler");
    body->transform().SetPosition({0, 6, 0});
    body->AddComponent<BoxCollider>();
    // The arm has a collider but no Rigidbody, so it is a part of the parent's body, and moving it
    // changes that body's shape rather than a body of its own.
    GameObject* arm = world->CreateGameObject("Arm", &body->transform());
    arm->transform().SetLocalPosition({0.8f, 0, 0});
    arm->AddComponent<BoxCollider>()->SetSize({0.6f, 0.2f, 0.2f});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetAngularVelocity({1, 3, 0});
    world->Frame(World::fixedDeltaTime);
    PhysicsRecording rec;
    physics().Record(&rec);
    // The first pass sets the values already there, 0.8 and 20, so only 29 of the 30 frames change
    // anything; by the last the arm is at 1.09 and the floor 22.9 wide. That is why 29 is the
    // least expected below.
    for (int i = 0; i < 30; ++i) {
        arm->transform().SetLocalPosition({0.8f + 0.01f * static_cast<float>(i), 0, 0});
        floorBox->SetSize({20 + 0.1f * static_cast<float>(i), 1, 20});
        world->Frame(World::fixedDeltaTime);
    }
    physics().Record(nullptr);
    int parts = 0, reshaped = 0;
    // Counts objects entering the world after the copy. A change made by taking a body out and
    // adding it again would show up here.
    size_t putIn = 0;
    for (const StepRecord& step : rec.steps) {
        putIn += step.addedObjects.size();
        for (const ObjectInput& in : step.objects) {
            parts += in.parts ? 1 : 0;
            reshaped += in.reshaped ? 1 : 0;
        }
    }
    EXPECT_EQ(putIn, 0u) << "nothing had to leave the world and come back";
    EXPECT_GE(parts, 29);
    EXPECT_GE(reshaped, 29);
    const rawbullet::ReplayCost cost = rawbullet::Replay(rec);
    EXPECT_EQ(cost.steps, 30);
    EXPECT_LT(cost.largestDrift, kExactly);
}

// A small scene: each kind of input shows up as exactly what the game set.
TEST_F(RawBulletWorldTest, RecordsTheVelocitiesPosesAndForcesTheGameSets) {
    GameObject* floor = world->CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    // Drag is set to zero so that nothing but the inputs and contacts slows a body. At y = 0.5
    // each box starts just touching the floor.
    auto body = [&](const char* name, Vector3 at, bool kinematic) {
        GameObject* o = world->CreateGameObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->drag = 0;
        rb->angularDrag = 0;
        rb->SetKinematic(kinematic);
        return rb;
    };
    Rigidbody* pushed = body("Pushed", {0, 0.5f, 0}, false);
    Rigidbody* pulled = body("Pulled", {3, 0.5f, 0}, false);
    Rigidbody* moved = body("Moved", {-3, 0.5f, 0}, true);
    Rigidbody* resting = body("Resting", {6, 0.5f, 0}, false);
    world->AdvanceFrames(5, World::fixedDeltaTime);

    PhysicsRecording rec;
    physics().Record(&rec);
    world->Frame(World::fixedDeltaTime);  // the first recorded step copies the world
    // These three changes fall between the two recorded frames, so they arrive as inputs of the
    // second step; made before the first, they would have been part of the copy.
    pushed->SetVelocity({2, 0, 0});
    pulled->AddForce({0, 0, 30});
    moved->transform().SetPosition({-3, 0.5f, 1});
    world->Frame(World::fixedDeltaTime);
    physics().Record(nullptr);
    ASSERT_EQ(rec.steps.size(), 2u);
    ASSERT_TRUE(rec.steps[0].world);
    ASSERT_FALSE(rec.steps[1].world) << "nothing came or went";

    // Inputs name an object by its place in the copied world, so a body is first looked up there
    // by its physics id. The places still hold for the second step because nothing came or went.
    auto indexOf = [&](const Rigidbody* rb) {
        const auto& objects = rec.steps[0].world->objects;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].id == rb->physicsId()) return static_cast<int>(i);
        return -1;
    };
    // The pointer leads into the recording, which must not change while it is in use. Null means
    // the step has no input for that body.
    auto inputFor = [&](const Rigidbody* rb) -> const ObjectInput* {
        for (const ObjectInput& in : rec.steps[1].objects)
            if (in.object == indexOf(rb)) return &in;
        return nullptr;
    };
    const ObjectInput* p = inputFor(pushed);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->velocity);
    // The flags are separate: setting a velocity must not also hand over a pose, which would put
    // the raw body in place instead of letting it move there.
    EXPECT_FALSE(p->pose);
    EXPECT_EQ(p->linearVelocity, Vector3(2, 0, 0));
    const ObjectInput* f = inputFor(pulled);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->forces);
    // The force is recorded as given, not already turned into a change of velocity.
    EXPECT_EQ(f->force, Vector3(0, 0, 30));
    const ObjectInput* k = inputFor(moved);
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->pose);
    EXPECT_EQ(k->to.position, Vector3(-3, 0.5f, 1));
    EXPECT_EQ(inputFor(resting), nullptr) << "a body nobody touched has no input";

    // Replayed, the raw world follows: the pushed body slides, the kinematic one is where it was put.
    const rawbullet::ReplayCost cost = rawbullet::Replay(rec);
    EXPECT_EQ(cost.steps, 2);
    // One world for two steps: the second was reached through its inputs, without building the
    // world again.
    EXPECT_EQ(cost.worlds, 1);
    EXPECT_LT(cost.largestDrift, kSamePlace);
}

TEST_F(RawBulletWorldTest, AFighterThatGoesLeavesTheRecordingWithItsBodiesAndJoints) {
    BuildArena();
    Run(50);
    // Taken before the fighter goes, since the live counts afterwards are subtracted from these.
    const int bodiesBefore = physics().bodyCount();
    const int jointsBefore = physics().jointCount();
    PhysicsRecording rec;
    physics().Record(&rec);
    Run(5);
    world->Destroy(&fighters[0]->gameObject());
    Run(5);
    physics().Record(nullptr);
    ASSERT_EQ(rec.steps.size(), 10u);
    size_t removedObjects = 0, removedJoints = 0;
    int copies = 0;
    // Removals are summed over the whole recording, so the test does not depend on which step they
    // land in.
    for (const StepRecord& step : rec.steps) {
        copies += step.world ? 1 : 0;
        removedObjects += step.removedObjects.size();
        removedJoints += step.removedJoints.size();
    }
    EXPECT_EQ(copies, 1) << "only the first step copies the world";
    EXPECT_EQ(static_cast<int>(removedJoints), jointsBefore - physics().jointCount());
    // Joints must match exactly, but objects need only be at least as many: removedObjects may
    // also hold objects that are not rigid bodies, which bodyCount leaves out.
    EXPECT_GE(static_cast<int>(removedObjects), bodiesBefore - physics().bodyCount());
    EXPECT_LT(physics().bodyCount(), bodiesBefore);

    // The raw world lets them go too and goes on stepping the rest.
    const rawbullet::ReplayCost cost = rawbullet::Replay(rec);
    EXPECT_EQ(cost.steps, 10);
    EXPECT_EQ(cost.worlds, 1);
    // Only the first step's drift is bounded here, unlike in the small scenes, where the largest
    // over all steps is.
    EXPECT_LT(cost.firstStepDrift, kSamePlace);
    // Replay returns only its figures, so a second raw world is built to read the final counts.
    rawbullet::RawBulletWorld raw(*rec.steps[0].world);
    // Starts at 1 because record 0 supplied the world itself. The records must be applied in
    // order, and Apply is enough without Step, as counts and not places are compared.
    for (size_t i = 1; i < rec.steps.size(); ++i) raw.Apply(rec.steps[i]);
    EXPECT_EQ(raw.rigidBodyCount(), physics().bodyCount());
    EXPECT_EQ(raw.jointCount(), physics().jointCount());
}

// Given our layer's two shortcuts, the raw world keeps the pairs ours keeps (to a pair or two:
// which pairs linger depends on the path) and steps to the same places; stock Bullet keeps a
// good third more (kinematic limbs against the arena and each other), which only cost time.
TEST_F(RawBulletWorldTest, LikeForLikeItKeepsThePairsOurWorldKeeps) {
    BuildArena();
    Run(50);
    PhysicsRecording rec;
    physics().Record(&rec);
    Run(30);
    physics().Record(nullptr);
    ASSERT_EQ(rec.steps.size(), 30u);
    struct Case {
        rawbullet::RawOptions options;
        bool filtered;
    };
    for (const Case& c : {Case{{}, false}, Case{{true, false}, false}, Case{{false, true}, true},
                          Case{rawbullet::RawOptions::LikeOurs(), true}}) {
        SCOPED_TRACE(testing::Message()
                     << "trigger test " << c.options.triggerTest << ", pair filter " << c.options.pairFilter);
        const rawbullet::ReplayCost cost = rawbullet::Replay(rec, c.options);
        EXPECT_EQ(cost.steps, 30);
        const double ours = static_cast<double>(cost.recordedPairs);
        ASSERT_GT(ours, 30 * 20);
        if (c.filtered)
            EXPECT_NEAR(static_cast<double>(cost.pairs), ours, ours * 0.05);
        else
            EXPECT_GT(static_cast<double>(cost.pairs), ours * 1.2);
        EXPECT_LT(cost.firstStepDrift, kSamePlace);
    }
}

}  // namespace
