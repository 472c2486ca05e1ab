// The player's fighter answering the joystick: blends, speed, camera-relative direction,
// turning, jumping, and what suspends each.
#include <gtest/gtest.h>

#include <cmath>

#include "content/fighters/AnimalBody.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/fighters/PlayerController.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Reads the capsule's velocity in the physics step, after the fighter has set it and before
// the step (ground friction) takes its share.
class VelocityProbe : public Behaviour {
public:
    Ref<Rigidbody> body;
    std::vector<Vector3> seen;

protected:
    // Adds one entry per physics step, so an index into the list is a step number. The body is
    // used unchecked, so a test has to set it before the next step runs.
    void FixedUpdate() override { seen.push_back(body->velocity()); }
};

class PlayerMovementTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        pc = world->Instantiate(content::kPandaPlayerPath, {0, 0.7f, 0}, math::Identity())
                 ->GetComponent<PlayerController>();
        GameObject* stickObj = world->CreateGameObject("Joystick");
        stick = stickObj->AddComponent<ui::Joystick>();
        // With no dead zone, small pushes such as 0.4 reach the fighter instead of being swallowed
        // by the stick.
        stick->deadZone = 0;
        world->Advance(0.5);  // settled, Start run
        pc->joystick = stick;
    }
    // A camera tilted down by `tilt` degrees, looking along +z.
    void Camera(float tilt) {
        // Tests that don't call this have no camera, and the stick's axes are then the world's.
        // The tilt turns about x, so the camera's right stays level while its forward dips towards
        // the ground.
        GameObject* cam = world->CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<render::Camera>();
        cam->transform().SetRotation(math::Euler(tilt, 0, 0));
    }
    // Frame length equals the physics step, which lets the tests count in steps and know that each
    // frame adds one velocity sample.
    void Step() { world->Frame(World::fixedDeltaTime); }  // one frame, one physics step
    Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
    // Ice under the fighter: the movement's own numbers, without the ground's friction.
    void Frictionless() {
        // Both sides of the contact are cleared, the floor's material and the fighter's own, so
        // the result does not hang on how the engine combines the two.
        auto ice = std::make_shared<PhysicMaterial>();
        ice->friction = 0;
        world->Find("Floor")->GetComponent<BoxCollider>()->SetMaterial(ice);
        pc->normalPhysicsmaterial->friction = 0;
    }

    PlayerController* pc = nullptr;
    ui::Joystick* stick = nullptr;
};

TEST_F(PlayerMovementTest, BlendsMoveHalfAStepPerFrameAndSnapBackOnARelease) {
    auto& a = *pc->myAnimator;
    stick->SetVirtualInput({0, 1});
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        Step();
        seen.push_back(a.GetFloat("BlendVertical"));
    }
    // Steps of 0.5 are exact in floating point, so whole sequences can be compared for equality.
    // The third value shows the blend stopping at 1.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 1}));
    stick->SetVirtualInput({0, -1});
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        Step();
        seen.push_back(a.GetFloat("BlendVertical"));
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0, -0.5f, -1}));
    // After one frame the horizontal blend has gone half a step, from 0 to 0.5, while the vertical
    // one has dropped from -1 straight to 0 without passing -0.5.
    stick->SetVirtualInput({0.6f, 0});
    Step();
    EXPECT_EQ(a.GetFloat("BlendHorizontal"), 0.5f);
    EXPECT_EQ(a.GetFloat("BlendVertical"), 0) << "an axis at exactly 0 snaps its blend to 0";
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("DirectionMotion"));
}

TEST_F(PlayerMovementTest, FullSpeedInEightStepsAlongTheCamerasRight) {
    Camera(35);
    Frictionless();
    auto* probe = pc->gameObject().AddComponent<VelocityProbe>();
    probe->body = pc->rigidBody;
    stick->SetVirtualInput({1, 0});
    Step();  // the stick is read after this frame's physics step
    // Drops the sample taken before the stick was read, so that entry 0 is the first step that
    // answers the push.
    probe->seen.clear();
    for (int i = 0; i < 9; ++i) Step();
    ASSERT_EQ(probe->seen.size(), 9u);
    // Speed grows by 0.8 a step: 0.8, 1.6 and so on to 5.6 at the seventh. An eighth full gain
    // would give 6.4, so it is cut to the top speed of 6.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(probe->seen[i].x, 0.8f * static_cast<float>(i + 1), 0.06f) << i;
    EXPECT_NEAR(probe->seen[7].x, 6, 1e-3f) << "full speed at the eighth step";
    EXPECT_NEAR(probe->seen[8].x, 6, 1e-3f);
    EXPECT_NEAR(probe->seen[8].z, 0, 1e-3f);
    // Read after the step has been solved, unlike the probe's samples, so it would reveal speed
    // lost to the jointed limbs; hence the wider tolerance.
    EXPECT_NEAR(pc->rigidBody->velocity().x, 6, 0.05f) << "the limbs take nothing of it";
}

TEST_F(PlayerMovementTest, AForwardPushUnderATiltedCameraReachesOnlyTheCosineOfTheTilt) {
    Camera(30);
    Frictionless();
    stick->SetVirtualInput({0, 1});
    auto* probe = pc->gameObject().AddComponent<VelocityProbe>();
    probe->body = pc->rigidBody;
    for (int i = 0; i < 30; ++i) Step();
    const Vector3 v = Flat(probe->seen.back());
    // The direction is flattened but not stretched back to full length. At 30 degrees the level
    // part of the camera's forward is 0.866, giving about 5.2 instead of 6. Thirty steps are far
    // more than the eight needed to reach the limit.
    EXPECT_NEAR(v.z, 6 * std::cos(30 * math::Deg2Rad), 1e-3f);
    EXPECT_NEAR(v.x, 0, 1e-3f);
}

TEST_F(PlayerMovementTest, TurnsTowardsTheStickAndSmoothly) {
    stick->SetVirtualInput({1, 0});  // no camera: the stick's axes are the world's
    float last = math::Angle(Flat(pc->transform().forward()), {1, 0, 0});
    float biggestStep = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        const float now = math::Angle(Flat(pc->transform().forward()), {1, 0, 0});
        // Keeps the largest drop in the angle over a single step. The whole turn is about 90
        // degrees, so a heading that snapped would far exceed the 15 allowed.
        biggestStep = std::max(biggestStep, last - now);
        last = now;
    }
    EXPECT_LT(last, 5);
    EXPECT_LT(biggestStep, 15) << "no snap: the heading eases round over several steps";
}

TEST_F(PlayerMovementTest, AStickUnderHalfWayTurnsWithoutMovingAndAReleasedStickDoesNeither) {
    stick->SetVirtualInput({0.4f, 0});
    // Forty steps let the turn finish, so the one push shows both halves of the rule: the heading
    // arrives within 5 degrees while the level speed stays at nothing.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_NEAR(math::Magnitude(Flat(pc->rigidBody->velocity())), 0, 0.02f);
    EXPECT_LT(math::Angle(Flat(pc->transform().forward()), {1, 0, 0}), 5);
    stick->SetVirtualInput({0, 0});
    Step();  // this frame's step still had the old stick; the release is read after it
    // The joint's target is compared exactly, not the body's heading: the body may still sway on
    // its joint, but any turning code that ran would have changed the target.
    const Quaternion target = pc->physicsJoint->targetRotation;
    const Vector3 at = pc->transform().position();
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(pc->physicsJoint->targetRotation, target);
    EXPECT_LT(math::Distance(Flat(pc->transform().position()), Flat(at)), 0.01f);
}

TEST_F(PlayerMovementTest, InSpinModeTheStickMovesButNeverTurns) {
    pc->isRotationActive = true;
    const Quaternion target = pc->physicsJoint->targetRotation;
    stick->SetVirtualInput({1, 0});
    for (int i = 0; i < 30; ++i) Step();
    // The floor keeps its friction in this test, so the check allows for a little loss below the
    // top speed of 6.
    EXPECT_GT(pc->rigidBody->velocity().x, 5.5f);
    EXPECT_EQ(pc->physicsJoint->targetRotation, target);
}

// Each flag suspends what the fighter's table says; the stick's last values stay.
TEST_F(PlayerMovementTest, SuspendedFightersKeepTheirLastAxesAndResumeFromThem) {
    stick->SetVirtualInput({1, 0});
    for (int i = 0; i < 30; ++i) Step();
    pc->isRolledBack = true;
    // The stick is moved while the fighter is suspended, so axes still at (1, 0) prove that it was
    // not read.
    stick->SetVirtualInput({0, 1});
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(pc->horizontal, 1) << "input is not read while rolled back";
    EXPECT_EQ(pc->vertical, 0);
    const float vx = pc->rigidBody->velocity().x;
    for (int i = 0; i < 5; ++i) Step();
    // Nor does the movement set the velocity: it neither holds the speed nor stops the body.
    EXPECT_LT(pc->rigidBody->velocity().x, vx - 0.1f);
    EXPECT_GT(pc->rigidBody->velocity().x, vx / 2);
    // The stick has stayed forward all this time, so clearing the flag is enough for the fighter
    // to pick it up and run along z.
    pc->isRolledBack = false;
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_GT(pc->rigidBody->velocity().z, 5.5f);
}

TEST_F(PlayerMovementTest, AJumpNeedsItsLastClipToHaveEndedAndSkipsADownedFighter) {
    pc->PlayerJump();
    EXPECT_FALSE(pc->canJump);
    EXPECT_NEAR(pc->rigidBody->velocity().y, pc->jumpForce, 1e-4f);
    Step();
    Step();
    // The animator may still be blending into the clip after two steps, so the jump counts whether
    // it is the current state or the next.
    EXPECT_TRUE(pc->myAnimator->GetCurrentAnimatorStateInfo(0).IsName("Jump") ||
                pc->myAnimator->GetNextAnimatorStateInfo(0).IsName("Jump"));
    world->Advance(0.2);
    const float vy = pc->rigidBody->velocity().y;
    pc->PlayerJump();  // refused: the jump clip has not ended
    // An accepted jump would have put the upward speed back to jumpForce, so a speed close to the
    // one just read means the call was refused.
    EXPECT_NEAR(pc->rigidBody->velocity().y, vy, 0.3f);
    world->Advance(1.5);
    EXPECT_NEAR(pc->transform().position().y, 0.7f, 0.05f) << "landed";
    pc->canJump = true;  // what the jump clip's end reports
    pc->isKnockDown = true;
    pc->PlayerJump();
    // A jump that goes ahead clears canJump, so finding it still set shows that the call stopped
    // before using it up.
    EXPECT_TRUE(pc->canJump) << "a knocked-down fighter does not jump";
    pc->isKnockDown = false;
    pc->PlayerJump();
    EXPECT_FALSE(pc->canJump) << "a jump from the air or the ground once the clip has ended";
}

TEST_F(PlayerMovementTest, RotatePlayerMakesOneSlerpStepTowardsTheAngle) {
    pc->physicsJoint->targetRotation = math::Identity();
    // Gives Time::deltaTime a known value of 0.02. The stick is at rest, so the frame leaves the
    // target at identity and the angle measured below is the step alone.
    world->Frame(0.02f);
    pc->rotatePlayer(90);
    const float step = math::Angle(pc->physicsJoint->targetRotation, math::Identity());
    // One call covers the fraction deltaTime * turnSpeed of the way to the angle. With a turnSpeed
    // of 10, for instance, that is 0.02 * 10 = 0.2 of 90, or 18 degrees.
    EXPECT_NEAR(step, 90 * Time::deltaTime() * pc->turnSpeed, 0.5f);
}

}  // namespace
