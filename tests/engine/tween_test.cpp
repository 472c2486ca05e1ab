/*
 * Drives tweens by advancing a World in fixed steps and reads the Transform or the completion
 * counters afterwards. DOScale, DORotate and DOLocalRotate start a tween and return a handle on
 * which the ease and the completion call are chained; TweenAnimation does the same job as a
 * component with fields. Where an end value matters, the frames usually run a little past the
 * duration, so that rounding in the summed steps cannot leave a tween just short of its end.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;
using namespace engine::tween;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // The world owns the object, so the reference holds until that object is destroyed.
    Transform& Make() { return world.CreateGameObject("Target")->transform(); }
    World world;
};

TEST_F(TweenTest, ScaleReachesItsEndValueAndCallsCompletionOnce) {
    Transform& t = Make();
    t.SetLocalScale({0, 0, 0});
    int completed = 0;
    DOScale(t, Vector3(1, 1, 1), 1.0f).OnComplete([&] { ++completed; });
    // 30 frames of 1/60 s make 0.5 s of a 1 s tween. The bounds are loose because no ease is set
    // here.
    world.AdvanceFrames(30, 1.0f / 60);
    EXPECT_GT(t.localScale().x, 0.0f);
    EXPECT_LT(t.localScale().x, 1.0f);
    EXPECT_EQ(completed, 0);
    // 70 frames in all make about 1.17 s. The end value must be met exactly, and the spare frames
    // must not call the completion again.
    world.AdvanceFrames(40, 1.0f / 60);
    EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EasingMidpoints) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // At 0.5 the quadratic eases give 0.5 * 0.5 = 0.25 going in and 1 - 0.25 = 0.75 going out; the
    // symmetric ones pass through the middle.
    for (const Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InOutQuad, 0.5f}, Case{Ease::InQuad, 0.25f},
                         Case{Ease::OutQuad, 0.75f}, Case{Ease::InOutSine, 0.5f}}) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
    }
    // In-out quadratic is slow at both ends.
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-5);
    // The second half mirrors the first: 2 * 0.25 * 0.25 = 0.125 at a quarter, 1 - 0.125 = 0.875
    // at three quarters.
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutQuad, 0.75f), 0.875f, 1e-5);
}

TEST_F(TweenTest, TweenFollowsItsEaseOnScaledTime) {
    Transform& t = Make();
    t.SetLocalScale({0, 0, 0});
    DOScale(t, 2.0f, 1.0f).SetEase(Ease::InQuad);
    world.AdvanceFrames(5, 0.1f);  // half-way: InQuad gives a quarter of the way
    // A quarter of the way from 0 to 2 is 0.5.
    EXPECT_NEAR(t.localScale().y, 0.5f, 1e-4);
    // A time scale of 0 holds the tween.
    world.SetTimeScale(0);
    // These frames add up to a full second, enough to finish the tween if it ran on unscaled time.
    world.AdvanceFrames(10, 0.1f);
    EXPECT_NEAR(t.localScale().y, 0.5f, 1e-4);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    Transform& t = Make();
    t.SetEulerAngles({0, 350, 0});
    DORotate(t, Vector3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    world.AdvanceFrames(5, 0.1f);
    // Through 0 (20 degrees in all), not back through 180.
    const float y = t.eulerAngles().y;
    // Half way the angle is 0, which may be read back as 359.99. Taking 360 off the upper half
    // turns that into -0.01, so both sides of zero compare well.
    EXPECT_NEAR(y < 180 ? y : y - 360, 0.0f, 0.05f);
    world.AdvanceFrames(6, 0.1f);
    EXPECT_NEAR(t.eulerAngles().y, 10.0f, 0.05f);
}

TEST_F(TweenTest, LocalRotationTweensBelowAParent) {
    Transform& parent = Make();
    parent.SetEulerAngles({0, 90, 0});
    Transform& neck = world.CreateGameObject("Neck", &parent)->transform();
    DOLocalRotate(neck, Vector3(-10, 30, 32), 0.5f).SetEase(Ease::InOutQuad);
    world.AdvanceFrames(6, 0.1f);
    // Compares the rotations by the angle between them, because different Euler angles can
    // describe the same rotation. The parent's 90 degrees must not enter the local result.
    EXPECT_LT(math::Angle(neck.localRotation(), math::Euler(-10, 30, 32)), 0.05f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    Transform& a = Make();
    Transform& b = Make();
    int completedA = 0, completedB = 0;
    Tween ta = DOScale(a, 3.0f, 1.0f).OnComplete([&] { ++completedA; });
    DOScale(b, 3.0f, 1.0f).OnComplete([&] { ++completedB; });
    world.AdvanceFrames(3, 0.1f);
    // The scale after 0.3 s is kept to show that the killed tween neither jumps to its end nor
    // moves on.
    const float held = a.localScale().x;
    ta.Kill();
    EXPECT_FALSE(ta.IsActive());
    // The return value is the number of tweens ended. With true the target goes to its end value
    // and the completion runs, both checked below after 20 more frames.
    EXPECT_EQ(DOKill(b, true), 1);
    world.AdvanceFrames(20, 0.1f);
    EXPECT_FLOAT_EQ(a.localScale().x, held);
    EXPECT_EQ(completedA, 0);
    EXPECT_FLOAT_EQ(b.localScale().x, 3.0f);
    EXPECT_EQ(completedB, 1);
}

TEST_F(TweenTest, CompletionMayChainTheNextTween) {
    // The head swing pattern: each completed turn starts the next.
    Transform& t = Make();
    int swings = 0;
    // The function captures itself and the counter by reference, so both must outlive the tweens
    // that call it. Calls 1 and 2 start turns to -30 and 30; call 3 raises swings to 3 and starts
    // nothing. The three turns need 0.6 s, well within the 1.5 s run.
    std::function<void()> next = [&] {
        if (++swings < 3) DOLocalRotate(t, Vector3(0, swings % 2 ? -30.0f : 30.0f, 0), 0.2f).OnComplete(next);
    };
    DOLocalRotate(t, Vector3(0, 30, 0), 0.2f).OnComplete(next);
    world.AdvanceFrames(30, 0.05f);
    EXPECT_EQ(swings, 3);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsQuietly) {
    GameObject* o = world.CreateGameObject("Gone");
    int completed = 0;
    DOScale(o->transform(), 2.0f, 0.5f).OnComplete([&] { ++completed; });
    world.Frame(0.1f);
    // The tween still has 0.4 s to go. It must leave the system without touching the dead
    // transform and without reporting completion.
    world.Destroy(o);
    world.AdvanceFrames(10, 0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world.GetSystem<TweenSystem>().activeCount(), 0u);
}

}  // namespace

namespace {

TEST_F(TweenTest, TemplateTweenLoopsWhileEnabledAndRestartsFromItsStart) {
    GameObject* arm;
    TweenAnimation* idle;
    {
        // The block ends before the first frame runs, so the component's fields are all set by
        // then.
        World::ConstructionScope building(world);  // as a template builder sets it up
        arm = world.CreateGameObject("Arm");
        arm->transform().SetLocalPosition({0, 1, 0});
        idle = arm->AddComponent<TweenAnimation>();
        idle->property = TweenProperty::LocalPosition;
        idle->endValue = {0, 2, 0};
        idle->duration = 0.5f;
        idle->ease = Ease::Linear;
        idle->loopType = LoopType::Yoyo;
    }
    world.AdvanceFrames(5, 0.1f);  // there
    EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-4);
    // One leg takes 0.5 s, so 0.3 s of the way back covers 0.6 of the distance: 2 - 0.6 = 1.4.
    world.AdvanceFrames(3, 0.1f);  // on the way back
    EXPECT_NEAR(arm->transform().localPosition().y, 1.4f, 1e-4);
    idle->SetEnabled(false);
    world.AdvanceFrames(5, 0.1f);
    EXPECT_NEAR(arm->transform().localPosition().y, 1.4f, 1e-4);
    EXPECT_FALSE(idle->isPlaying());
    idle->SetEnabled(true);
    // Enabling puts the arm back at its start height of 1 at once, with no frame in between,
    // instead of going on from 1.4.
    EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-4);
    EXPECT_TRUE(idle->isPlaying());
}

}  // namespace
