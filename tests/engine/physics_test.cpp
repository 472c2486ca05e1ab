#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Writes down every report it receives.
class Recorder : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& c) override { events.push_back("trigger+" + c.gameObject().name); }
    void OnTriggerExit(Collider& c) override { events.push_back("trigger-" + c.gameObject().name); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collision+" + c.gameObject->name);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("collision-" + c.gameObject->name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld& physics() { return PhysicsWorld::Of(*world); }

    GameObject* Floor(float top = 0, const std::string& name = "Floor") {
        GameObject* f = world->CreateGameObject(name);
        f->transform().SetPosition({0, top - 0.5f, 0});
        f->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return f;
    }
    GameObject* Ball(const Vector3& at, float radius = 0.5f, const std::string& name = "Ball") {
        GameObject* b = world->CreateGameObject(name);
        b->transform().SetPosition(at);
        b->AddComponent<SphereCollider>()->SetRadius(radius);
        b->AddComponent<Rigidbody>();
        return b;
    }
    void Steps(int n) { world->AdvanceFrames(n, World::fixedDeltaTime); }
};

TEST_F(PhysicsTest, BodyFallsRestsOnTheFloorAndBothSidesHearTheLandingOnce) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* ball = Ball({0, 3, 0});
    auto* ballRec = ball->AddComponent<Recorder>();
    Steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
    ASSERT_EQ(ballRec->events, std::vector<std::string>{"collision+Floor"});
    ASSERT_EQ(floorRec->events, std::vector<std::string>{"collision+Ball"});
    const Collision& c = ballRec->collisions[0];
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.1f);    // it lands fast, a little into the floor
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(floorRec->collisions[0].rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(floorRec->collisions[0].GetContact(0).normal.y, -1, 1e-3f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitToBothObjects) {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* ball = Ball({-5, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({5, 0, 0});
    auto* ballRec = ball->AddComponent<Recorder>();
    Steps(100);
    EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"trigger+Ball", "trigger-Ball"}));
    EXPECT_EQ(ballRec->events, (std::vector<std::string>{"trigger+Zone", "trigger-Zone"}));
    EXPECT_GT(ball->transform().position().x, 4);  // a trigger does not stop anything
}

// A trigger counts as met from the moment the shapes overlap, however deep the other goes, and
// until they are apart. Shapes are rounded by their margins (all of a capsule's radius).
TEST_F(PhysicsTest, ATriggerIsMetWhileTheShapesOverlapDeepOrShallow) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> trigger, other;
        float touchX;  // the other's distance along x at which the shapes just touch
    };
    const auto box = [](Vector3 size) {
        return [size](GameObject* o) { o->AddComponent<BoxCollider>()->SetSize(size); };
    };
    const auto sphere = [](float r) {
        return [r](GameObject* o) { o->AddComponent<SphereCollider>()->SetRadius(r); };
    };
    const auto capsule = [](float r, float h, int axis) {
        return [=](GameObject* o) {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->SetRadius(r);
            c->SetHeight(h);
            c->SetDirection(axis);
        };
    };
    const std::vector<Case> cases = {
        {"capsule in a box", box({2, 2, 2}), capsule(0.3f, 1.6f, 1), 1.3f},
        {"lying capsule in a box", box({2, 2, 2}), capsule(0.3f, 1.6f, 0), 1.8f},
        {"capsule in a sphere", sphere(1), capsule(0.25f, 2, 1), 1.25f},
        {"box in a capsule", capsule(0.5f, 3, 1), box({1, 1, 1}), 1.0f},
        {"sphere in a capsule", capsule(0.5f, 3, 2), sphere(0.2f), 0.7f},
        {"sphere in a box", box({4, 2, 6}), sphere(0.85f), 2.85f},
        {"box in a sphere", sphere(1.35f), box({0.7f, 0.9f, 0.6f}), 1.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<World>();
        GameObject* zone = world->CreateGameObject("Zone");
        c.trigger(zone);
        zone->GetComponent<Collider>()->SetTrigger(true);
        auto* rec = zone->AddComponent<Recorder>();
        GameObject* other = world->CreateGameObject("Other");
        c.other(other);
        other->AddComponent<Rigidbody>()->SetKinematic(true);
        const auto at = [&](float x) {
            other->transform().SetPosition({x, 0, 0});
            Steps(2);
            return rec->events;
        };
        using Events = std::vector<std::string>;
        EXPECT_EQ(at(c.touchX + 0.05f), Events{});
        EXPECT_EQ(at(c.touchX - 0.05f), Events{"trigger+Other"});
        EXPECT_EQ(at(0.1f), Events{"trigger+Other"});  // well inside
        EXPECT_EQ(at(0), Events{"trigger+Other"});     // centred
        EXPECT_EQ(at(-c.touchX + 0.05f), Events{"trigger+Other"});
        EXPECT_EQ(at(-c.touchX - 0.05f), (Events{"trigger+Other", "trigger-Other"}));
    }
}

// Nothing can be pushed between a kinematic body and the floor, so they hear nothing of each
// other; a trigger on the kinematic body still senses the floor.
TEST_F(PhysicsTest, KinematicBodyInTheFloorHearsNoContactButItsTriggerSensesIt) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* body = world->CreateGameObject("Body");
    body->transform().SetPosition({0, 0.2f, 0});
    body->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* bodyRec = body->AddComponent<Recorder>();
    GameObject* sense = world->CreateGameObject("Sense", &body->transform());
    auto* senseBox = sense->AddComponent<BoxCollider>();
    senseBox->SetSize({2, 2, 2});
    senseBox->SetTrigger(true);
    auto* senseRec = sense->AddComponent<Recorder>();
    Steps(5);
    body->transform().SetPosition({0.5f, 0.2f, 0});  // moving along inside the floor
    Steps(5);
    // The body's own object hears what its trigger senses, and no contact.
    EXPECT_EQ(bodyRec->events, std::vector<std::string>{"trigger+Floor"});
    EXPECT_EQ(senseRec->events, std::vector<std::string>{"trigger+Floor"});
    EXPECT_EQ(floorRec->events, std::vector<std::string>{"trigger+Sense"});
    // Made dynamic, it is pushed out of the floor and both sides hear it.
    body->GetComponent<Rigidbody>()->SetKinematic(false);
    Steps(5);
    EXPECT_EQ(bodyRec->events, (std::vector<std::string>{"trigger+Floor", "collision+Floor"}));
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    physics().IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(8, 0));
    Floor();
    GameObject* ghost = Ball({0, 2, 0}, 0.5f, "Ghost");
    ghost->SetLayer(8);
    GameObject* solid = Ball({3, 2, 0});
    Steps(60);
    EXPECT_LT(ghost->transform().position().y, -1);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
    // Lifting the rule mid-match takes effect.
    physics().IgnoreLayerCollision(0, 8, false);
    ghost->transform().SetPosition({0, 2, 0});
    ghost->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(80);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, RaycastFindsTheFirstHitWithinLengthAndMask) {
    Floor();
    GameObject* wall = world->CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1, 5});
    wall->AddComponent<BoxCollider>()->SetSize({4, 2, 1});
    wall->SetLayer(9);
    GameObject* zone = world->CreateGameObject("Zone");
    zone->transform().SetPosition({0, 1, 2});
    auto* t = zone->AddComponent<BoxCollider>();
    t->SetTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, -1, 0}, hit, 1.1f));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, -1, 0}, hit, 0.9f));  // too short

    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit, 10));  // the trigger is not hit
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit, 10, Layers::AllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
    EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit, 10, ~Layers::Mask(9)));

    // A ray that starts inside a collider does not hit it.
    GameObject* ball = Ball({0, 3, 0});
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    ASSERT_TRUE(physics().Raycast({0, 3, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
}

TEST_F(PhysicsTest, ForceModesGravityAndKinematicSwitch) {
    GameObject* ball = Ball({0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetMass(2);
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->velocity().x, 2);
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb->velocity().x, 3);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({0, 10, 0}, ForceMode::Force);  // 10 N on 2 kg for one step
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 5 * World::fixedDeltaTime, 1e-5f);
    rb->SetVelocity({0, 0, 0});
    Steps(10);
    EXPECT_NEAR(ball->transform().position().y, 10 + 0.5f * 5 * 0.02f * 0.02f, 1e-3f);
    rb->SetUseGravity(true);
    Steps(10);
    EXPECT_LT(rb->velocity().y, -1.5f);

    // Torque: a change of spin, and a frozen axis that ignores it.
    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 2, 1e-5f);
    rb->SetAngularVelocity({0, 0, 0});
    rb->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);  // sphere r 0.5, 2 kg: I = 0.2
    EXPECT_NEAR(rb->angularVelocity().y, 2.5f, 1e-3f);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    rb->SetAngularVelocity({0, 0, 0});
    rb->AddTorque({0, 5, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->angularVelocity().y, 0);
    rb->SetConstraints(RigidbodyConstraints::None);

    rb->SetKinematic(true);
    const Vector3 before = ball->transform().position();
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_EQ(ball->transform().position(), before);
    ball->transform().SetPosition({5, 5, 5});  // kinematic bodies follow their transform
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOneAndFrozenRotationHolds) {
    Floor();
    GameObject* pusher = world->CreateGameObject("Pusher");
    pusher->transform().SetPosition({-3, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* crate = world->CreateGameObject("Crate");
    crate->transform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().Translate({0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform().position().x, 1.0f);
    const Vector3 up = crate->transform().up();
    EXPECT_NEAR(up.y, 1, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheirBodyAndChangesTakeEffect) {
    Floor();
    GameObject* body = world->CreateGameObject("Body");
    body->transform().SetPosition({0, 3, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    GameObject* foot = world->CreateGameObject("Foot", &body->transform());
    foot->transform().SetLocalPosition({0, -1, 0});
    auto* footBox = foot->AddComponent<BoxCollider>();
    footBox->SetSize({1, 0.2f, 1});
    Steps(120);
    EXPECT_EQ(footBox->attachedRigidbody(), rb);
    EXPECT_NEAR(body->transform().position().y, 1.1f, 0.03f);  // resting on the foot

    footBox->SetSize({1, 1.2f, 1});  // a taller foot lifts the body
    Steps(60);
    EXPECT_NEAR(body->transform().position().y, 1.6f, 0.05f);

    // Moved under another body, the foot goes with that body.
    GameObject* other = Ball({10, 5, 0}, 0.3f, "Other");
    foot->transform().SetParent(&other->transform(), false);
    Steps(1);
    EXPECT_EQ(footBox->attachedRigidbody(), other->GetComponent<Rigidbody>());
    foot->transform().SetParent(&body->transform(), false);
    Steps(1);
    EXPECT_EQ(footBox->attachedRigidbody(), rb);

    footBox->SetEnabled(false);  // nothing left to stand on
    Steps(60);
    EXPECT_LT(body->transform().position().y, 0);
}

TEST_F(PhysicsTest, BouncinessCanBeSetAndCleared) {
    auto bounceHeight = [&](bool bouncy) {
        world = std::make_unique<World>();
        Floor();
        GameObject* ball = Ball({0, 3, 0});
        auto* col = ball->GetComponent<SphereCollider>();
        auto mat = std::make_shared<PhysicMaterial>();
        mat->bounciness = 1;
        col->SetMaterial(mat);
        if (!bouncy) col->ClearMaterial();
        Steps(45);  // just after the first landing
        float best = 0;
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            best = std::max(best, ball->transform().position().y);
        }
        return best;
    };
    // Bounciness 1 against the floor's 0 averages to 0.5: about a quarter of the drop comes back.
    EXPECT_GT(bounceHeight(true), 0.9f);
    EXPECT_LT(bounceHeight(false), 0.7f);
}

TEST_F(PhysicsTest, FixedJointHoldsUntilItsBreakForceIsExceeded) {
    GameObject* hung = Ball({0, 5, 0});
    auto* joint = hung->AddComponent<FixedJoint>();
    Steps(50);
    EXPECT_NEAR(hung->transform().position().y, 5, 0.02f);
    EXPECT_EQ(physics().jointCount(), 1);

    joint->breakForce = 1;  // weight is 9.81 N
    Steps(5);
    EXPECT_TRUE(joint->broken());
    Steps(30);
    EXPECT_LT(hung->transform().position().y, 4);

    GameObject* other = Ball({5, 5, 0}, 0.5f, "Other");
    auto* j2 = other->AddComponent<FixedJoint>();
    Steps(5);
    EXPECT_FALSE(j2->broken());
    j2->breakForce = 0;  // breaks at once
    Steps(1);
    EXPECT_TRUE(j2->broken());
}

// A fighter put into another's hands jumps there in one step: the bodies jointed to it come
// along instead of being flung by the jump's speed; an ordinary kinematic move still pushes.
TEST_F(PhysicsTest, AKinematicBodysTeleportCarriesNoSpeedButItsMovesDo) {
    GameObject* holder = Ball({0, 5, 0}, 0.3f, "Holder");
    holder->GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject* limb = Ball({0, 4.5f, 0}, 0.2f, "Limb");
    limb->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* j = limb->AddComponent<ConfigurableJoint>();
    j->SetAllMotions(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Free);
    j->SetConnectedBody(holder->GetComponent<Rigidbody>());
    Steps(5);
    holder->transform().SetPosition({6, 5, 2});
    limb->transform().SetPosition({6, 4.5f, 2});  // the limb is the holder's, it moves along
    float farthest = 0;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        farthest = std::max(farthest, math::Distance(limb->transform().position(), {6, 4.5f, 2}));
    }
    EXPECT_LT(farthest, 0.05f);
    EXPECT_LT(math::Magnitude(limb->GetComponent<Rigidbody>()->velocity()), 0.05f);

    GameObject* ball = Ball({6.8f, 5, 2}, 0.3f, "Pushed");
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    for (int i = 0; i < 10; ++i) {  // 0.2 m a step, 10 m/s, into the ball
        holder->transform().SetPosition(holder->transform().position() + Vector3(0.2f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 5) << "a kinematic move keeps its push";
}

// A joint already tied takes a new motion or limit on any of its axes at the next step: held
// at first, the body is then let go along (or about) that axis alone.
TEST_F(PhysicsTest, AJointTiedAlreadyTakesANewMotionOrLimitOnEachAxis) {
    struct Case {
        const char* change;
        int axis;  // 0..2 linear, 3..5 angular
        std::function<void(ConfigurableJoint&)> before, after;
    };
    using M = ConfigurableJointMotion;
    const std::vector<Case> cases = {
        {"x free", 0, nullptr, [](ConfigurableJoint& j) { j.xMotion = M::Free; }},
        {"y free", 1, nullptr, [](ConfigurableJoint& j) { j.yMotion = M::Free; }},
        {"z free", 2, nullptr, [](ConfigurableJoint& j) { j.zMotion = M::Free; }},
        {"angular x free", 3, nullptr, [](ConfigurableJoint& j) { j.angularXMotion = M::Free; }},
        {"angular y free", 4, nullptr, [](ConfigurableJoint& j) { j.angularYMotion = M::Free; }},
        {"angular z free", 5, nullptr, [](ConfigurableJoint& j) { j.angularZMotion = M::Free; }},
        {"linear limit widened", 0,
         [](ConfigurableJoint& j) {
             j.xMotion = M::Limited;
             j.linearLimit = 0;
         },
         [](ConfigurableJoint& j) { j.linearLimit = 2; }},
        {"angular limit widened", 3,
         [](ConfigurableJoint& j) {
             j.angularXMotion = M::Limited;
             j.angularLimit = 0;
         },
         [](ConfigurableJoint& j) { j.angularLimit = 170; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world = std::make_unique<World>();
        GameObject* ball = Ball({0, 5, 0}, 0.3f);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        auto* j = ball->AddComponent<ConfigurableJoint>();
        j->SetAllMotions(M::Locked, M::Locked);  // tied to the world
        if (c.before) c.before(*j);
        Steps(5);
        c.after(*j);
        Vector3 push(0, 0, 0);
        push[c.axis % 3] = 2;
        for (int i = 0; i < 20; ++i) {
            if (c.axis < 3)
                rb->SetVelocity(push);
            else
                rb->SetAngularVelocity(push);
            Steps(1);
        }
        const float moved = math::Distance(ball->transform().position(), {0, 5, 0});
        const float turned = 2 * std::acos(std::min(1.0f, std::fabs(ball->transform().rotation().w)));
        if (c.axis < 3) {
            EXPECT_GT(moved, 0.4f);
            EXPECT_NEAR(ball->transform().position()[c.axis] - (c.axis == 1 ? 5 : 0), moved, 0.01f);
        } else {
            EXPECT_GT(turned, 0.4f);
            EXPECT_LT(moved, 0.01f);
        }
    }
}

TEST_F(PhysicsTest, ConfigurableJointTiesToAConnectedBodyAndDrivesTowardsTheTarget) {
    GameObject* anchor = Ball({0, 5, 0}, 0.3f, "Anchor");
    anchor->GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject* arm = Ball({1, 5, 0}, 0.3f, "Arm");
    auto* j = arm->AddComponent<ConfigurableJoint>();
    j->SetAllMotions(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Free);
    j->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    arm->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(20);
    EXPECT_NEAR(math::Distance(arm->transform().position(), {1, 5, 0}), 0, 0.01f);
    // Moving the anchor drags the arm along.
    anchor->transform().SetPosition({0, 6, 0});
    Steps(30);
    EXPECT_NEAR(arm->transform().position().y, 6, 0.05f);

    // Angular drive: a target of +90 degrees about up turns the body to -90 degrees.
    j->angularDrive = JointDrive{500, 20, 1e6f};
    j->targetRotation = math::AngleAxis(90, {0, 1, 0});
    Steps(150);
    const Vector3 fwd = arm->transform().forward();
    EXPECT_NEAR(fwd.x, -1, 0.05f);
    EXPECT_NEAR(std::fabs(fwd.y), 0, 0.05f);

    // A weak drive cannot turn it within the same time.
    j->targetRotation = math::AngleAxis(-90, {0, 1, 0});
    j->angularDrive.maximumForce = 0.001f;
    Steps(50);
    EXPECT_LT(arm->transform().forward().x, -0.5f);
}

// Kinematic bodies meet only what they can push, unless one senses other kinematic bodies;
// statics it still never meets.
TEST_F(PhysicsTest, AKinematicBodyThatSensesMeetsMovingKinematicBodiesButNotStatics) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    for (bool senses : {false, true}) {
        GameObject* limb = Ball({0, 0.4f, 0}, 0.5f, senses ? "Sensing" : "Plain");
        limb->GetComponent<Rigidbody>()->SetKinematic(true);
        limb->GetComponent<Rigidbody>()->SetSensesKinematic(senses);
        auto* limbRec = limb->AddComponent<Recorder>();
        GameObject* trap = Ball({3, 0.4f, 0}, 0.5f, "Trap");
        trap->GetComponent<Rigidbody>()->SetKinematic(true);
        for (int i = 0; i < 30; ++i) {
            trap->transform().SetPosition({3 - 0.1f * i, 0.4f, 0});
            Steps(1);
        }
        EXPECT_EQ(limbRec->events,
                  senses ? std::vector<std::string>{"collision+Trap"} : std::vector<std::string>{})
            << limb->name;
        EXPECT_NEAR(limb->transform().position().x, 0, 1e-5f) << "met, not pushed";
        world->Destroy(trap);
        world->Destroy(limb);
        Steps(1);
    }
    EXPECT_TRUE(floorRec->events.empty());
}

// Without collision detection a body meets nothing and no ray finds it; a kinematic one is not
// even in the simulation. Switched back on, it meets and is found again.
TEST_F(PhysicsTest, ABodyThatDetectsNoCollisionsMeetsNothingUntilSwitchedBackOn) {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetSize({3, 3, 3});
    zoneBox->SetTrigger(true);
    GameObject* limb = Ball({0, 0, 0}, 0.5f, "Limb");
    auto* limbBody = limb->GetComponent<Rigidbody>();
    limbBody->SetKinematic(true);
    limbBody->SetSensesKinematic(true);
    limbBody->SetDetectCollisions(false);
    auto* limbRec = limb->AddComponent<Recorder>();
    GameObject* trap = Ball({3, 0, 0}, 0.5f, "Trap");
    trap->GetComponent<Rigidbody>()->SetKinematic(true);
    Steps(1);
    const int simulated = physics().bodyCount();
    EXPECT_EQ(simulated, 1) << "the trap alone";
    RaycastHit hit;
    for (int i = 0; i <= 45; ++i) {
        trap->transform().SetPosition({3 - 0.1f * i, 0, 0});
        Steps(1);
    }
    EXPECT_TRUE(limbRec->events.empty());
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Layers::AllLayers));

    limbBody->SetDetectCollisions(true);
    for (int i = 0; i <= 45; ++i) {
        trap->transform().SetPosition({-1.5f + 0.1f * i, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(physics().bodyCount(), 2);
    EXPECT_EQ(limbRec->events,
              (std::vector<std::string>{"trigger+Zone", "collision+Trap", "collision-Trap"}));
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Layers::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "Limb");

    // A dynamic body without it is still simulated: it falls, through the floor.
    Floor(-5);
    GameObject* ghost = Ball({6, -4, 0}, 0.5f, "Ghost");
    ghost->GetComponent<Rigidbody>()->SetDetectCollisions(false);
    Steps(50);
    EXPECT_LT(ghost->transform().position().y, -6);
}

// A trigger settles overlap by the shapes, rounded corners and all, whether or not the answer
// is plain (deep inside, well apart) or close to the touch: spheres, capsules and boxes against
// a box, a sphere and a capsule trigger.
TEST_F(PhysicsTest, ATriggerSeesWhatOverlapsItByTheShapesNotTheirBounds) {
    enum class Shape { Box, Sphere, Capsule, LyingCapsule };
    struct Case {
        Shape trigger, other;
        Vector3 at;
        bool overlaps;
    };
    // The triggers: a 2 m box, a sphere of 1 m, an upright capsule (1 m, 3 m tall), at the origin.
    // The others: a sphere of 0.3 m, a capsule of 0.3 m by 1.4 m (upright, or lying along x).
    const Case cases[] = {
        {Shape::Box, Shape::Sphere, {0, 0, 0}, true},
        {Shape::Box, Shape::Sphere, {1.25f, 0, 0}, true},       // 5 cm into a face
        {Shape::Box, Shape::Sphere, {1.35f, 0, 0}, false},      // 5 cm off it
        {Shape::Box, Shape::Sphere, {1.18f, 1.18f, 0}, true},   // into an edge
        {Shape::Box, Shape::Sphere, {1.25f, 1.25f, 0}, false},  // inside the edge's bounds only
        {Shape::Box, Shape::Capsule, {0, 0.5f, 0}, true},
        {Shape::Box, Shape::Capsule, {1.25f, 0, 0}, true},
        {Shape::Box, Shape::Capsule, {1.35f, 0, 0}, false},
        {Shape::Box, Shape::Capsule, {0, 2.3f, 0}, false},  // its lower cap 20 cm above the top
        {Shape::Box, Shape::Capsule, {0, 1.6f, 0}, true},
        {Shape::Box, Shape::LyingCapsule, {1.6f, 0, 0}, true},
        {Shape::Box, Shape::LyingCapsule, {2.05f, 0, 0}, false},
        {Shape::Box, Shape::LyingCapsule, {1.6f, 1.2f, 1.2f}, false},
        {Shape::Sphere, Shape::Capsule, {1.2f, 0, 0}, true},
        {Shape::Sphere, Shape::Capsule, {1.35f, 0, 0}, false},
        {Shape::Sphere, Shape::Capsule, {0, 1.6f, 0}, true},
        {Shape::Sphere, Shape::Capsule, {0, 2.05f, 0}, false},
        {Shape::Sphere, Shape::LyingCapsule, {0.9f, 0.9f, 0}, true},
        {Shape::Sphere, Shape::LyingCapsule, {1.2f, 1.2f, 0}, false},
        {Shape::Capsule, Shape::Sphere, {0, 1.6f, 0}, true},
        {Shape::Capsule, Shape::Sphere, {1.25f, 0, 0}, true},
        {Shape::Capsule, Shape::Sphere, {1.35f, 0, 0}, false},
        {Shape::Capsule, Shape::Sphere, {0.95f, 1.45f, 0}, false},  // beside the cap, in its bounds
        {Shape::Capsule, Shape::Capsule, {1.2f, 0, 0}, true},
        {Shape::Capsule, Shape::Capsule, {1.4f, 0, 0}, false},
    };
    const auto add = [](GameObject& o, Shape shape, bool trigger) {
        Collider* c = nullptr;
        switch (shape) {
            case Shape::Box: {
                auto* box = o.AddComponent<BoxCollider>();
                box->SetSize({2, 2, 2});
                c = box;
                break;
            }
            case Shape::Sphere: {
                auto* sphere = o.AddComponent<SphereCollider>();
                sphere->SetRadius(trigger ? 1.0f : 0.3f);
                c = sphere;
                break;
            }
            case Shape::Capsule:
            case Shape::LyingCapsule: {
                auto* capsule = o.AddComponent<CapsuleCollider>();
                capsule->SetRadius(trigger ? 1.0f : 0.3f);
                capsule->SetHeight(trigger ? 3.0f : 1.4f);
                capsule->SetDirection(shape == Shape::LyingCapsule ? 0 : 1);
                c = capsule;
                break;
            }
        }
        c->SetTrigger(trigger);
    };
    int n = 0;
    for (const Case& k : cases) {
        GameObject* volume = world->CreateGameObject("Volume");
        add(*volume, k.trigger, true);
        auto* seen = volume->AddComponent<Recorder>();
        GameObject* other = world->CreateGameObject("Other");
        other->transform().SetPosition(k.at);
        add(*other, k.other, false);
        other->AddComponent<Rigidbody>()->SetKinematic(true);
        Steps(1);
        EXPECT_EQ(seen->events,
                  k.overlaps ? std::vector<std::string>{"trigger+Other"} : std::vector<std::string>{})
            << "case " << n;
        world->Destroy(volume);
        world->Destroy(other);
        Steps(1);
        ++n;
    }
}

// A suspended joint leaves the solver (no pull, no drive) and comes back with its first rest pose.
TEST_F(PhysicsTest, ASuspendedJointLetsGoAndResumesWithItsRestPose) {
    GameObject* anchor = Ball({0, 5, 0}, 0.3f, "Anchor");
    anchor->GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject* arm = Ball({1, 5, 0}, 0.3f, "Arm");
    auto* body = arm->GetComponent<Rigidbody>();
    auto* j = arm->AddComponent<ConfigurableJoint>();
    j->SetAllMotions(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Free);
    j->angularDrive = JointDrive{500, 20, 1e6f};
    j->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    Steps(10);
    EXPECT_EQ(physics().jointCount(), 1);
    EXPECT_NEAR(arm->transform().position().y, 5, 0.02f);

    j->SetSuspended(true);
    Steps(10);
    EXPECT_EQ(physics().jointCount(), 0);
    EXPECT_LT(arm->transform().position().y, 4.9f) << "falls free";
    // Turned and moved by hand meanwhile, as a kinematic limb would be.
    body->SetKinematic(true);
    arm->transform().SetPositionAndRotation({1, 4, 0}, math::AngleAxis(60, {0, 0, 1}));
    Steps(2);
    body->SetKinematic(false);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 0});
    j->SetSuspended(false);
    Steps(100);
    EXPECT_EQ(physics().jointCount(), 1);
    // Pulled back to where it was tied and turned back by the drive, not re-tied where it lay.
    EXPECT_LT(math::Distance(arm->transform().position(), {1, 5, 0}), 0.05f);
    EXPECT_LT(math::Angle(arm->transform().rotation(), math::Identity()), 3);
}

TEST_F(PhysicsTest, ReportsComeInCreationOrderAndTriggerSwitchTakesEffect) {
    GameObject* floor = Floor();
    auto* floorRec = floor->AddComponent<Recorder>();
    // Created in the order B, A, C; all land in the same step.
    Ball({4, 2, 0}, 0.5f, "B");
    Ball({0, 2, 0}, 0.5f, "A");
    Ball({-4, 2, 0}, 0.5f, "C");
    Steps(60);
    EXPECT_EQ(floorRec->events, (std::vector<std::string>{"collision+B", "collision+A", "collision+C"}));

    // The floor turned into a trigger volume mid-match: everything drops through it.
    floorRec->events.clear();
    floor->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(60);
    EXPECT_LT(world->Find("A")->transform().position().y, -1);
    EXPECT_EQ(floorRec->events,
              (std::vector<std::string>{"trigger+B", "trigger+A", "trigger+C", "collision-B", "collision-A",
                                        "collision-C", "trigger-B", "trigger-A", "trigger-C"}));
}

// The same inputs give the same positions, to the bit.
TEST(PhysicsDeterminism, TwoRunsGiveIdenticalPositions) {
    auto run = [] {
        World w;
        GameObject* f = w.CreateGameObject("Floor");
        f->transform().SetPosition({0, -0.5f, 0});
        f->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 12; ++i) {
            GameObject* b = w.CreateGameObject(std::string("B").append(std::to_string(i)));
            b->transform().SetPosition({0.3f * (i % 3), 1.0f + i * 0.9f, 0.2f * (i % 4)});
            b->transform().SetRotation(math::Euler(10.0f * i, 7.0f * i, 0));
            if (i % 2)
                b->AddComponent<BoxCollider>()->SetSize({0.8f, 0.6f, 0.7f});
            else {
                auto* cap = b->AddComponent<CapsuleCollider>();
                cap->SetRadius(0.25f);
                cap->SetHeight(1);
            }
            b->AddComponent<Rigidbody>();
            if (i > 0 && i % 3 == 0) {
                auto* j = b->AddComponent<ConfigurableJoint>();
                j->SetAllMotions(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Free);
                j->SetConnectedBody(bodies.back()->GetComponent<Rigidbody>());
                j->angularDrive = JointDrive{50, 2, 100};
            }
            bodies.push_back(b);
        }
        w.AdvanceFrames(300, World::fixedDeltaTime);
        std::vector<float> out;
        for (auto* b : bodies) {
            const Vector3 p = b->transform().position();
            const Quaternion q = b->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And the scene did something: the stack fell over.
    EXPECT_LT(a[1 + 7 * 11], 1.0f + 11 * 0.9f - 1);
}

struct BadTemplate {
    const char* path;
    std::function<void(GameObject&)> build;
    const char* expected;
};

TEST_F(PhysicsTest, TemplatesWithImpossibleSizesOrMassAreRejectedNamingTheirPath) {
    const std::vector<BadTemplate> cases = {
        {"Test/BadBox",
         [](GameObject& r) {
             r.AddComponent<BoxCollider>()->SetSize({1, -1, 1});
         },
         "size.y"},
        {"Test/BadSphere",
         [](GameObject& r) {
             GameObject* child = r.world().CreateGameObject("Hand", &r.transform());
             child->AddComponent<SphereCollider>()->SetRadius(-0.1f);
         },
         "radius"},
        {"Test/BadCapsule", [](GameObject& r) { r.AddComponent<CapsuleCollider>()->SetHeight(-2); },
         "height"},
        {"Test/ZeroMass", [](GameObject& r) { r.AddComponent<Rigidbody>()->SetMass(0); }, "mass"},
        {"Test/NegativeMass", [](GameObject& r) { r.AddComponent<Rigidbody>()->SetMass(-3); }, "mass"},
    };
    for (const auto& c : cases) {
        Prefabs::Register(c.path, c.build);
        try {
            world->Instantiate(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.path), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

}  // namespace

// Back-to-back queries reuse the last sync; every kind of change between them is still seen.
TEST_F(PhysicsTest, RaycastsBetweenStepsSeeEveryChangeMadeSinceTheLastQuery) {
    Floor();
    GameObject* wall = world->CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1, 5});
    auto* box = wall->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 1});
    Steps(1);
    RaycastHit hit;
    const auto ahead = [&](uint32_t mask = Layers::DefaultRaycastLayers) {
        return physics().Raycast({0, 1, 0}, {0, 0, 1}, hit, 20, mask) ? hit.distance : -1.0f;
    };
    ASSERT_NEAR(ahead(), 4.5f, 1e-3f);
    EXPECT_NEAR(ahead(), 4.5f, 1e-3f) << "nothing changed";

    wall->transform().SetPosition({0, 1, 8});  // moved
    EXPECT_NEAR(ahead(), 7.5f, 1e-3f);
    box->SetSize({4, 2, 3});  // resized
    EXPECT_NEAR(ahead(), 6.5f, 1e-3f);
    box->SetCenter({0, 0, 1});  // its centre shifted
    EXPECT_NEAR(ahead(), 7.5f, 1e-3f);
    wall->SetLayer(9);  // out of the mask
    EXPECT_LT(ahead(~Layers::Mask(9)), 0);
    wall->SetLayer(0);
    box->SetTrigger(true);  // triggers are not hit
    EXPECT_LT(ahead(), 0);
    box->SetTrigger(false);
    box->SetEnabled(false);  // switched off
    EXPECT_LT(ahead(), 0);
    box->SetEnabled(true);
    EXPECT_NEAR(ahead(), 7.5f, 1e-3f);
    GameObject* near = world->CreateGameObject("Near");  // a new collider in the way
    near->transform().SetPosition({0, 1, 2});
    near->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    EXPECT_NEAR(ahead(), 1.5f, 1e-3f);
    near->SetActive(false);
    EXPECT_NEAR(ahead(), 7.5f, 1e-3f);

    // A body the step has moved is found where the step left it.
    GameObject* ball = Ball({0, 1, 3}, 0.5f, "Ball");
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
    Steps(1);
    const float z = ball->transform().position().z;
    ASSERT_LT(z, 3.0f);
    EXPECT_NEAR(ahead(), z - 0.5f, 1e-2f);
}

TEST_F(PhysicsTest, NonFiniteBodyIsReportedOnceByNameAndSoundBodiesAreNot) {
    std::vector<std::string> errors;
    Log::SetSink([&](Log::Level level, std::string_view msg) {
        if (level == Log::Level::Error) errors.emplace_back(msg);
    });
    Floor();
    Ball({0, 2, 0}, 0.5f, "Steady");
    GameObject* blown = Ball({3, 2, 0}, 0.5f, "BlownUp");
    Steps(10);
    blown->GetComponent<Rigidbody>()->SetVelocity({std::nanf(""), 0, 0});
    Steps(200);  // four seconds: four checks
    Log::SetSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("non-finite body \"BlownUp\""), std::string::npos) << errors[0];
    EXPECT_EQ(physics().nonFiniteBodies(), 1);
}

// Between steps, bodies and colliders moved by code are met where they are now (and no longer
// where the last step left them), whatever carries them: their own transform, a parent, a
// body they belong to; a part moved within its body is seen too.
TEST_F(PhysicsTest, RaycastsBetweenStepsMeetMovedThingsWhereTheyAreNow) {
    Floor();
    GameObject* ball = Ball({0, 1, 4}, 0.5f, "Ball");
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* crate = world->CreateGameObject("Crate");  // a kinematic body
    crate->transform().SetPosition({3, 1, 0});
    crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    crate->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* sensor = world->CreateGameObject("Sensor");  // a trigger
    sensor->transform().SetPosition({-3, 1, 0});
    sensor->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    sensor->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* rack = world->CreateGameObject("Rack");  // a body with a part on a child
    rack->transform().SetPosition({0, 1, -4});
    rack->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* shelf = world->CreateGameObject("Shelf", &rack->transform());
    shelf->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    GameObject* holder = world->CreateGameObject("Holder");
    holder->transform().SetPosition({0, 0, 0});
    rack->transform().SetParent(&holder->transform(), true);
    Steps(1);

    RaycastHit hit;
    const auto along = [&](const Vector3& dir, bool triggers = false) {
        return physics().Raycast({0, 1, 0}, dir, hit, 20, Layers::AllLayers, triggers) ? hit.distance : -1.0f;
    };
    const Vector3 north{0, 0, 1}, east{1, 0, 0}, west{-1, 0, 0}, south{0, 0, -1};
    ASSERT_NEAR(along(north), 3.5f, 1e-3f);
    ASSERT_NEAR(along(east), 2.5f, 1e-3f);
    ASSERT_NEAR(along(west, true), 2.5f, 1e-3f);
    ASSERT_NEAR(along(south), 3.5f, 1e-3f);

    struct Case {
        const char* what;
        std::function<void()> move;
        Vector3 dir;
        bool triggers;
        float expected;  // -1: nothing in the way any more
    };
    const std::vector<Case> cases = {
        {"a body moved by code",
         [&] {
             ball->transform().SetPosition({0, 1, 7});
         },
         north, false, 6.5f},
        {"out of the ray's way",
         [&] {
             ball->transform().SetPosition({5, 1, 7});
         },
         north, false, -1},
        {"a kinematic body",
         [&] {
             crate->transform().SetPosition({6, 1, 0});
         },
         east, false, 5.5f},
        {"a trigger",
         [&] {
             sensor->transform().SetPosition({-5, 1, 0});
         },
         west, true, 4.5f},
        {"a body carried by its parent",
         [&] {
             holder->transform().SetPosition({0, 0, -2});
         },
         south, false, 5.5f},
        {"a part moved within its body",
         [&] {
             shelf->transform().SetLocalPosition({0, 0, -1});
         },
         south, false, 6.5f},
    };
    for (const Case& c : cases) {
        c.move();
        EXPECT_NEAR(along(c.dir, c.triggers), c.expected, 1e-3f) << c.what;
        EXPECT_NEAR(along(c.dir, c.triggers), c.expected, 1e-3f) << c.what << ", asked again";
    }
    // The next step starts from where they were put.
    Steps(1);
    EXPECT_NEAR(ball->transform().position().z, 7.0f, 1e-3f);
    EXPECT_NEAR(along(east), 5.5f, 1e-3f);
    EXPECT_NEAR(along(south), 6.5f, 1e-3f);
}

// The step writes moving bodies back and counts their parts as caught up; a part the game
// then moves within its body, or a kinematic body left alone for steps and then moved, must
// still be met where it is now, by the next ray and by the next step.
TEST_F(PhysicsTest, PartsOfMovingBodiesAndIdleKinematicBodiesAreSeenOnceMovedByCode) {
    GameObject* cart = world->CreateGameObject("Cart");  // moving, with a part on a child
    cart->transform().SetPosition({0, 1, 4});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    cart->AddComponent<SphereCollider>()->SetRadius(0.25f);
    GameObject* flag = world->CreateGameObject("Flag", &cart->transform());
    flag->transform().SetLocalPosition({0, 2, 0});
    flag->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    GameObject* gate = world->CreateGameObject("Gate");  // kinematic, idle
    gate->transform().SetPosition({0, 1, -4});
    gate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    gate->AddComponent<Rigidbody>()->SetKinematic(true);
    Steps(5);

    RaycastHit hit;
    const auto hitAt = [&](const Vector3& from, const Vector3& dir) {
        return physics().Raycast(from, dir, hit, 20) ? hit.collider->gameObject().name : std::string("-");
    };
    const float x = cart->transform().position().x;
    ASSERT_GT(x, 0.05f);
    EXPECT_EQ(hitAt({x, 3, 0}, {0, 0, 1}), "Flag");
    flag->transform().SetLocalPosition({0, 5, 0});  // moved within the cart
    EXPECT_EQ(hitAt({x, 3, 0}, {0, 0, 1}), "-");
    EXPECT_EQ(hitAt({x, 6, 0}, {0, 0, 1}), "Flag");
    Steps(1);  // and the step keeps it there within the cart
    const Vector3 f = flag->transform().position();
    EXPECT_NEAR(f.y - cart->transform().position().y, 5, 1e-3f);
    EXPECT_EQ(hitAt({f.x, f.y, 0}, {0, 0, 1}), "Flag");

    EXPECT_EQ(hitAt({0, 1, 0}, {0, 0, -1}), "Gate");
    gate->transform().SetPosition({3, 1, -4});
    EXPECT_EQ(hitAt({0, 1, 0}, {0, 0, -1}), "-");
    Steps(1);
    EXPECT_EQ(hitAt({3, 1, 0}, {0, 0, -1}), "Gate");
    EXPECT_NEAR(gate->transform().position().x, 3, 1e-5f);
}

// A trigger riding on a body is moved with it between steps; rays that hit triggers meet it
// where it is now, the others pass through it to what lies behind.
TEST_F(PhysicsTest, ATriggerRidingABodyIsMetWhereItIsNowByRaysThatHitTriggers) {
    GameObject* wall = world->CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1, 10});
    wall->AddComponent<BoxCollider>()->SetSize({20, 4, 1});
    GameObject* carrier = world->CreateGameObject("Carrier");
    carrier->transform().SetPosition({-5, 1, 0});
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    carrier->AddComponent<SphereCollider>()->SetRadius(0.2f);
    GameObject* aura = world->CreateGameObject("Aura", &carrier->transform());
    aura->transform().SetLocalPosition({0, 0, 4});
    auto* box = aura->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetTrigger(true);
    Steps(2);

    RaycastHit hit;
    const auto ahead = [&](float x, bool triggers) {
        return physics().Raycast({x, 1, 0}, {0, 0, 1}, hit, 20, Layers::AllLayers, triggers)
                   ? hit.collider->gameObject().name
                   : std::string("-");
    };
    EXPECT_EQ(ahead(-5, true), "Aura");
    EXPECT_EQ(ahead(-5, false), "Wall");
    carrier->transform().SetPosition({5, 1, 0});  // moved by code
    EXPECT_EQ(ahead(-5, true), "Wall");
    EXPECT_EQ(ahead(5, false), "Wall");
    EXPECT_EQ(ahead(5, true), "Aura");
    rb->SetVelocity({-50, 0, 0});  // and by a step: one metre along
    Steps(1);
    const float x = carrier->transform().position().x;
    ASSERT_NEAR(x, 4, 0.05f);
    EXPECT_EQ(ahead(x, false), "Wall");
    EXPECT_EQ(ahead(x, true), "Aura");
    EXPECT_EQ(ahead(5.7f, true), "Wall");
}
