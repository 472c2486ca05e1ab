// The body rig's helpers: limbs following bones, the bot's head turning, the follow camera
// and the hand that lets go.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/fighters/AnimationController.h"
#include "game/fighters/Controller.h"
#include "game/fighters/CopyLimb.h"
#include "game/fighters/HandController.h"
#include "game/fighters/NeckRotatation.h"
#include "game/fighters/PlayerLookAt.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class RigTest : public testing_support::GameFixture {
protected:
    // A limb jointed to the world at its own origin, with a bone to follow.
    GameObject* Limb(Transform*& bone) {
        GameObject* boneObj = world->CreateGameObject("Bone");
        bone = &boneObj->transform();
        GameObject* limb = world->CreateGameObject("Limb");
        limb->transform().SetPosition({0, 2, 0});
        auto* rb = limb->AddComponent<Rigidbody>();
        // Without gravity the limb's weight does not pull it off the pose, so the angles show what
        // the joint does.
        rb->SetUseGravity(false);
        limb->AddComponent<SphereCollider>()->SetCenter({0, -0.3f, 0});
        auto* j = limb->AddComponent<ConfigurableJoint>();
        // Locked motion keeps the limb at its place while free rotation leaves the turning to the
        // drive set below.
        j->SetAllMotions(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Free);
        j->angularDrive = JointDrive{50, 2, 1000};
        return limb;
    }
};

TEST_F(RigTest, CopyLimbTurnsItsLimbToTheBonesPoseEveryPhysicsStep) {
    Transform* bone = nullptr;
    GameObject* limb = Limb(bone);
    bone->SetLocalRotation(math::Euler(0, 0, 10));  // the pose before the first frame
    auto* copy = limb->AddComponent<CopyLimb>();
    copy->targetLimb = bone;
    world->Advance(0.1);
    EXPECT_NEAR(math::Angle(limb->transform().rotation(), math::Identity()), 0, 1)
        << "the first pose is the rest";
    bone->SetLocalRotation(math::Euler(0, 0, 50));
    world->Advance(1);
    // The target is the way back from the bone's present pose to its first one, -40 degrees about
    // z. The joint takes its target inverted, so the limb itself ends at +40, the amount the bone
    // has turned since the start.
    const Quaternion want = glm::inverse(math::Euler(0, 0, 50)) * math::Euler(0, 0, 10);
    EXPECT_NEAR(math::Angle(copy->m_ConfigurableJoint->targetRotation, want), 0, 1e-3f);
    EXPECT_NEAR(math::Angle(limb->transform().rotation(), math::Euler(0, 0, 40)), 0, 2);
}

TEST_F(RigTest, AnimationControllerAimsAfterTheFrameAndDoesNothingWithoutAJoint) {
    Transform* bone = nullptr;
    GameObject* limb = Limb(bone);
    for (bool invert : {false, true}) {
        bone->SetLocalRotation(math::Identity());
        auto* follow = limb->AddComponent<AnimationController>();
        follow->animationTarget = bone;
        follow->invertRotation = invert;
        // One frame with the bone at identity comes before the bone is turned, so the follower has
        // started by the time the new pose is set.
        world->Frame(0.02f);
        bone->SetLocalRotation(math::Euler(30, 0, 0));
        world->Frame(0.02f);
        const Quaternion r = math::Euler(30, 0, 0);
        // This follower copies the bone's local rotation itself, or its inverse, with no first
        // pose taken off. The joint's target is checked rather than the limb, which would need
        // time to swing there.
        EXPECT_NEAR(math::Angle(follow->thisJoint->targetRotation, invert ? glm::inverse(r) : r), 0, 1e-3f);
        // The next pass adds another follower to the same limb. Destroying this one and running a
        // frame first keeps the two from writing to one joint.
        world->Destroy(follow);
        world->Frame(0.02f);
    }
    // A bone-only follower without a joint leaves everything alone.
    GameObject* loose = world->CreateGameObject("Loose");
    auto* follow = loose->AddComponent<AnimationController>();
    follow->animationTarget = bone;
    world->Advance(0.2);
    EXPECT_FALSE(follow->thisJoint);
}

TEST_F(RigTest, TheHeadSwingsSideToSideAndComesBackStraightOnceIdle) {
    GameObject* bot = world->CreateGameObject("Bot");
    GameObject* neck = world->CreateGameObject("Neck", &bot->transform());
    auto* head = bot->AddComponent<NeckRotatation>();
    head->neck = &neck->transform();
    // A swing lasts 0.5 s, which sets the waits below: the first ends at about 0.5, the second at
    // about 1.0, and each check comes a little after a new target has been picked.
    head->speed = 0.5f;
    head->OnIdle = true;
    world->Advance(0.1);
    head->UpdateRotationStatus();  // starts moving: first swing to the last target (straight)
    EXPECT_FALSE(head->OnIdle);
    world->Advance(0.6);
    // The first swing ended; the next goes left of the flip: (-10, 30, z).
    EXPECT_FALSE(head->isNeckLeft);
    EXPECT_FLOAT_EQ(head->targetRotation.x, -10);
    EXPECT_FLOAT_EQ(head->targetRotation.y, 30);
    // Only a range is checked for z: from 30 up to, but not including, 35.
    EXPECT_GE(head->targetRotation.z, 30);
    EXPECT_LT(head->targetRotation.z, 35);
    world->Advance(0.5);
    EXPECT_TRUE(head->isNeckLeft);
    EXPECT_FLOAT_EQ(head->targetRotation.y, -30);
    // The tolerance is wide because the pose compared with leaves out the z turn of 30 to 35
    // degrees, and the next swing has already begun.
    EXPECT_NEAR(math::Angle(neck->transform().localRotation(), math::Euler(-10, 30, 0)), 0, 40);
    head->OnIdle = true;  // stopped: the swing under way ends, then straight over 1 s
    world->Advance(0.6);
    EXPECT_EQ(head->targetRotation, Vector3(0, 0, 0));
    world->Advance(1.2);
    EXPECT_NEAR(math::Angle(neck->transform().localRotation(), math::Identity()), 0, 0.5f);
    head->UpdateRotationStatus();
    // As at the start, the first swing after idling goes to the last target, which is straight.
    // The wait outlasts it, so the target seen next belongs to a real swing.
    world->Advance(0.6);
    EXPECT_NE(head->targetRotation, Vector3(0, 0, 0)) << "moving again: swinging again";
}

TEST_F(RigTest, FollowCameraTrailsBehindAndAboveAndLooksAtTheFighter) {
    GameObject* fighter = world->CreateGameObject("Fighter");
    fighter->transform().SetPosition({4, 0, 2});
    fighter->transform().SetRotation(math::Euler(0, 90, 0));  // facing +x
    GameObject* cam = world->CreateGameObject("Camera");
    cam->transform().SetPosition({0, 10, 0});
    auto* look = cam->AddComponent<PlayerLookAt>();
    look->playerTransform = &fighter->transform();
    // Three units behind a fighter at (4, 0, 2) that faces +x, and one above: (1, 1, 2). The
    // camera starts about 9.3 units from there.
    const Vector3 goal(4 - 3, 1, 2);
    world->Advance(1);
    const float after1 = math::Distance(cam->transform().position(), goal);
    EXPECT_GT(after1, 1) << "5 s of smoothing: still on the way after 1 s";
    EXPECT_LT(after1, math::Distance({0, 10, 0}, goal));
    world->Advance(40);
    EXPECT_LT(math::Distance(cam->transform().position(), goal), 0.05f);
    const Vector3 toFighter = math::Normalized(fighter->transform().position() - cam->transform().position());
    // A dot product of 0.999 between unit vectors allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(cam->transform().forward(), toFighter), 0.999f);
}

class HandTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        GameObject* f = world->CreateGameObject("Fighter");
        fighter = f->AddComponent<Controller>();
        GameObject* arm = world->CreateGameObject("Arm", &f->transform());
        // The hand sits two levels below the fighter, so finding the controller takes a search
        // that goes on past the arm.
        GameObject* handObj = world->CreateGameObject("Hand", &arm->transform());
        handObj->AddComponent<Rigidbody>()->SetKinematic(true);
        hand = handObj->AddComponent<HandController>();
        GameObject* bat = world->CreateGameObject("Bat", &handObj->transform());
        bat->SetTag("Player");
        held = bat->AddComponent<Rigidbody>();
        held->SetKinematic(true);
        bat->AddComponent<BoxCollider>()->SetTrigger(true);
        auto* joint = handObj->AddComponent<FixedJoint>();
        joint->SetConnectedBody(held);
        // The grab is set up by hand: joint, flag and held body have to agree, since no pick-up
        // code runs here to fill them in.
        hand->hasJoint = true;
        hand->GrabbedObject = held;
        world->Advance(0.1);
    }
    Controller* fighter = nullptr;
    HandController* hand = nullptr;
    Rigidbody* held = nullptr;
};

TEST_F(HandTest, TheRightHandLetsGoOfWhatItHolds) {
    EXPECT_EQ(hand->controller.get(), fighter) << "found among the parents";
    // The checks up to the parent follow with no frame between, so the release has to be complete
    // when the call returns: tag reset, body moving freely, collider solid and the bat out of the
    // hierarchy.
    hand->ThrowObject();
    EXPECT_FALSE(hand->hasJoint);
    EXPECT_TRUE(hand->GetComponent<FixedJoint>()->breakForce <= 0);
    EXPECT_EQ(held->gameObject().tag(), "Untagged");
    EXPECT_FALSE(held->isKinematic());
    EXPECT_FALSE(held->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(held->transform().parent(), nullptr);
    // The reference outlives the release: 1.9 s is just short of the two seconds and the further
    // 0.2 s takes the clock past them.
    world->Advance(1.9);
    EXPECT_TRUE(hand->GrabbedObject);
    world->Advance(0.2);
    EXPECT_FALSE(hand->GrabbedObject) << "forgotten 2 s later";
}

TEST_F(HandTest, ALeftHandOrAnInactiveFighterDoesNothing) {
    for (int c = 0; c < 2; ++c) {
        hand->isLeft = c == 0;
        // Each pass trips one condition alone: first a left hand on an active fighter, then a
        // right hand on an inactive one. The second pass can reuse the same bat because the first
        // must leave it held.
        fighter->isActive = c != 0 ? false : true;
        hand->ThrowObject();
        EXPECT_TRUE(hand->hasJoint);
        EXPECT_TRUE(held->isKinematic());
        EXPECT_EQ(held->gameObject().tag(), "Player");
    }
}

}  // namespace
