/*
 * Checks how a bot with an AgentLinkMover crosses an off-mesh link by each of three methods: arc,
 * teleport and normal speed. The fixture bakes a small arena; a test spawns a bot, sends its agent
 * across the link and runs the world in fixed frames. Most checks then read the recorded samples,
 * which show where the bot was and what agent and animator reported after each frame. The last
 * test steps the world itself and looks at the animator directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/dev/NavTestTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/bots/AgentLinkMover.h"

using namespace engine;
using namespace content::navtest;

namespace {

// 1/64 s frames make the arc's step (dt / 0.5 s = 1/32) exact in binary.
constexpr float kFrame = 1.0f / 64;

// The state after a whole frame has run: anything set and cleared again within one frame does not
// show here.
struct Sample {
    double time;
    Vector3 position;
    bool onLink;
    bool jump;
    bool grounded;
};

class AgentLinkMoverTest : public ::testing::Test {
protected:
    // The order counts: templates must be registered before one is instantiated by name, and the
    // arena must stand before the mesh is baked. A failed bake ends the test before its body runs.
    void SetUp() override {
        content::RegisterNavTestTemplates();
        world.Instantiate("NavTest/Arena");
        ASSERT_TRUE(world.GetSystem<nav::NavMeshSystem>().Bake());
    }

    // Must come before Run, which uses the pointers set here. The mover has not started yet when
    // this returns, so method and offset are in place before its first frame.
    void Spawn(OffMeshLinkMoveMethod method, const Vector3& at, float baseOffset = 0) {
        bot = world.Instantiate("NavTest/Agent", at, math::Identity());
        mover = bot->GetComponent<AgentLinkMover>();
        agent = bot->GetComponent<nav::NavMeshAgent>();
        animator = bot->GetComponent<anim::Animator>();
        mover->m_Method = method;
        agent->baseOffset = baseOffset;
    }

    // Run(6) steps 6 * 64 = 384 frames. Samples are appended, so a second call continues the
    // series unless the test clears it.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            world.Frame(kFrame);
            samples.push_back({world.time(), bot->transform().position(), agent->isOnOffMeshLink(),
                               animator->GetBool("Jump"), animator->GetBool("Grounded")});
        }
    }

    World world;
    GameObject* bot = nullptr;
    AgentLinkMover* mover = nullptr;
    nav::NavMeshAgent* agent = nullptr;
    anim::Animator* animator = nullptr;
    std::vector<Sample> samples;
};

TEST_F(AgentLinkMoverTest, StartTurnsOffTheAgentsOwnLinkCrossingAndTakesTheAnimator) {
    Spawn(OffMeshLinkMoveMethod::Parabola, {-6, 0, 0});
    EXPECT_TRUE(agent->autoTraverseOffMeshLink);
    // The mover takes over in its first frame: the flag is still on before it and off after it.
    world.Frame(kFrame);
    EXPECT_FALSE(agent->autoTraverseOffMeshLink);
    EXPECT_EQ(mover->animator.get(), animator);
    EXPECT_EQ(mover->m_Method, OffMeshLinkMoveMethod::Parabola);
}

TEST_F(AgentLinkMoverTest, ParabolaJumpsTheGapOnAnArcOfHeightOneAndAHalfInHalfASecond) {
    const float offset = 0.25f;
    Spawn(OffMeshLinkMoveMethod::Parabola, {-6, 0, 0}, offset);
    world.Frame(kFrame);
    ASSERT_TRUE(agent->SetDestination({6, 0, -3}));
    Run(6);

    // The crossing: the frames that show "Jump".
    size_t first = 0, count = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].jump) {
            if (!count) first = i;
            ++count;
            EXPECT_FALSE(samples[i].grounded);
        }
    ASSERT_GT(count, 0u) << "no crossing";
    EXPECT_EQ(count, 32u);  // 0.5 s of 1/64 s frames
    // Together with the count this proves one unbroken crossing: a gap in the jump frames would
    // push a later one past first + count, where it fails.
    for (size_t i = first + count; i < samples.size(); ++i) {
        EXPECT_FALSE(samples[i].jump);
        EXPECT_TRUE(samples[i].grounded);
    }
    // The link is completed in the frame the crossing starts.
    for (const Sample& s : samples) EXPECT_FALSE(s.onLink);

    // The first jump frame is still at t = 0, so its position is the take-off point and the base
    // line for the heights below.
    const Vector3 start = samples[first].position;
    EXPECT_NEAR(start.x, kLinkStartX, 0.05f);
    const Vector3 end(kLinkEndX, start.y, 0);  // both ends lie on the floor
    // Half-way through (t = 0.5) the arc is 1.5 above the straight line.
    const Sample& half = samples[first + 16];
    EXPECT_NEAR(half.position.x, (start.x + end.x) / 2, 0.02f);
    EXPECT_NEAR(half.position.y - start.y, 1.5f, 1e-3);
    // A quarter of the way: 4 h (t - t^2) = 1.125.
    EXPECT_NEAR(samples[first + 8].position.y - start.y, 1.125f, 1e-3);
    // The tolerance is smaller than the offset, so a bot at height 0 would fail.
    EXPECT_NEAR(start.y, offset, 0.15f);
    // And the bot walks on to its destination afterwards.
    EXPECT_LT(
        math::Distance(Vector3(samples.back().position.x, 0, samples.back().position.z), Vector3(6, 0, -3)),
        0.05f);
}

TEST_F(AgentLinkMoverTest, TeleportCrossesInOneFrameAndLeavesTheAnimatorAlone) {
    Spawn(OffMeshLinkMoveMethod::Teleport, {-6, 0, 0});
    world.Frame(kFrame);
    ASSERT_TRUE(agent->SetDestination({6, 0, -3}));
    Run(6);
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        EXPECT_FALSE(samples[i].jump);
        EXPECT_TRUE(samples[i].grounded);
        EXPECT_FALSE(samples[i].onLink);
        // A crossing is a single step from negative to positive x. The two checks inside tie that
        // step to the link's ends, so a bot that walked over the gap bit by bit would fail.
        if (samples[i - 1].position.x < 0 && samples[i].position.x > 0) {
            ++crossings;
            EXPECT_NEAR(samples[i - 1].position.x, kLinkStartX, 0.05f);
            EXPECT_GE(samples[i].position.x, kLinkEndX - 0.01f);
        }
    }
    EXPECT_EQ(crossings, 1);
}

TEST_F(AgentLinkMoverTest, NormalSpeedCompletesTheLinkAtOnceWithoutTouchingTheAnimator) {
    const float offset = 0.5f;
    Spawn(OffMeshLinkMoveMethod::NormalSpeed, {-6, 0, 0}, offset);
    world.Frame(kFrame);
    ASSERT_TRUE(agent->SetDestination({kLinkEndX, 0, 0}));  // stop where the link lands
    Run(5);
    bool crossed = false;
    for (const Sample& s : samples) {
        EXPECT_FALSE(s.jump);
        EXPECT_TRUE(s.grounded);
        EXPECT_FALSE(s.onLink);
        crossed = crossed || s.position.x > 0;
    }
    EXPECT_TRUE(crossed);
    const Vector3 last = samples.back().position;
    EXPECT_NEAR(last.x, kLinkEndX, 0.02f);
    EXPECT_NEAR(last.y, offset, 0.15f);  // the end point lifted by the base offset
}

TEST_F(AgentLinkMoverTest, NoLinkIsHandledInTheFirstHalfSecond) {
    // Right beside the link: the agent is on it long before the mover looks.
    Spawn(OffMeshLinkMoveMethod::Parabola, {kLinkStartX - 0.3f, 0, 0});
    // No frame has run yet, unlike in the other tests, so the samples cover the mover's waiting
    // time from its beginning.
    ASSERT_TRUE(agent->SetDestination({6, 0, -3}));
    Run(1.0f);
    bool sawWaiting = false;
    for (const Sample& s : samples) {
        // The small margin keeps the frame at 0.5 s, the 32nd, out of the waiting time even if the
        // clock is rounded slightly down.
        if (s.time < 0.5 - 1e-9) {
            EXPECT_FALSE(s.jump) << "at " << s.time;
            EXPECT_LT(s.position.x, 0.0f);
            sawWaiting = sawWaiting || s.onLink;
        }
    }
    // Without this the test would also pass for a bot that had simply not reached the link yet.
    EXPECT_TRUE(sawWaiting);
    // It is crossed on the first frame at or after 0.5 s.
    const auto firstJump =
        std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.jump; });
    ASSERT_NE(firstJump, samples.end());
    EXPECT_NEAR(firstJump->time, 0.5, kFrame + 1e-9);
}

TEST_F(AgentLinkMoverTest, DeactivatedMidJumpKeepsJumpUntilTheNextCompletedArc) {
    Spawn(OffMeshLinkMoveMethod::Parabola, {-6, 0, 0});
    world.Frame(kFrame);
    ASSERT_TRUE(agent->SetDestination({6, 0, -3}));
    Run(6);
    samples.clear();
    // Back west; stop the bot mid-arc.
    ASSERT_TRUE(agent->SetDestination({-6, 0, 0}));
    // The limit of 1000 frames, about 15.6 s, makes a bot that never jumps fail at the next line
    // instead of looping forever.
    for (int i = 0; i < 1000 && !animator->GetBool("Jump"); ++i) world.Frame(kFrame);
    ASSERT_TRUE(animator->GetBool("Jump"));
    // Five frames are well short of the 32 an arc takes, so the mover is switched off in mid-air.
    world.AdvanceFrames(5, kFrame);
    mover->SetEnabled(false);  // the crossing stops where it is
    // 64 frames are twice the length of an arc; Jump still being set shows that the crossing did
    // not finish in the meantime.
    world.AdvanceFrames(64, kFrame);
    EXPECT_TRUE(animator->GetBool("Jump"));
    EXPECT_FALSE(animator->GetBool("Grounded"));
    mover->SetEnabled(true);
    world.AdvanceFrames(10, kFrame);
    EXPECT_TRUE(animator->GetBool("Jump"));  // nothing reset it
    // Sent across the link again, the next completed arc clears it.
    const bool east = bot->transform().position().x > 0;
    // The bot may have stopped on either side of the middle, so the target is picked on the
    // opposite side to make it cross again.
    ASSERT_TRUE(agent->SetDestination(east ? Vector3(-6, 0, 0) : Vector3(6, 0, -3)));
    world.Advance(6, kFrame);
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_TRUE(animator->GetBool("Grounded"));
}

}  // namespace
