/*
 * Checks the engine's coroutine routines, its delayed calls by name and the suspending of a world.
 * The fixture gives each test its own World with one Timer component. A test starts routines or
 * delayed calls on that component, moves the world's clock on by seconds or by frames, then reads
 * what was left in the shared event list and tick counter. The expected numbers rest on frames of
 * 1/60 s, so some times are compared with a tolerance of about one frame. The last test adds
 * components that count their frame hooks and a system that logs what it is told about suspension.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Callables.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Timer : public Behaviour {
public:
    // Each entry pairs a label with the time it was logged. WaitReal stamps unscaled time and the
    // others use Time::time(), so entries from the two clocks can't be compared with each other.
    std::vector<std::pair<std::string, double>> events;
    int ticks = 0;

    Routine WaitScaled(double s) {
        co_await WaitForSeconds(s);
        events.emplace_back("scaled", Time::time());
    }
    Routine WaitReal(double s) {
        co_await WaitForSecondsRealtime(s);
        events.emplace_back("real", Time::unscaledTime());
    }
    // The tick is counted before the wait, so it goes up when the body first runs and again at
    // each resume. Tests compare it with a value read beforehand for that reason.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Child() {
        co_await WaitForSeconds(0.5);
        events.emplace_back("child", Time::time());
    }
    Routine Parent() {
        co_await Child();
        events.emplace_back("parent", Time::time());
    }
    Routine StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        events.emplace_back("after-stop", Time::time());  // runs until the next wait
        co_await NextFrame();
        events.emplace_back("never", Time::time());
    }
    Routine Physics() {
        co_await NextFixedStep();
        events.emplace_back("fixed", Time::time());
    }
    // Waiting a frame first makes the throw happen inside the scheduler's frame and not in the
    // StartRoutine call.
    Routine FailsNextFrame() {
        co_await NextFrame();
        throw std::runtime_error("broken routine");
    }
    // The label is taken by value because the coroutine outlives the call. A reference to the
    // temporary string made from a literal would dangle after the wait.
    Routine Once(std::string what) {
        co_await NextFrame();
        events.emplace_back(what, Time::time());
    }
    void Ping() { events.emplace_back("ping", Time::time()); }
};
// Makes Ping reachable by its name, which Invoke, InvokeRepeating and CancelInvoke look up. They
// throw CallableError for a name Timer has not registered.
ENGINE_CALLABLE(Timer, Ping);

// world must stay declared before timer: members are initialized in declaration order, and timer
// is obtained from world.
struct RoutineTest : ::testing::Test {
    World world;
    Timer* timer = world.CreateGameObject("T")->AddComponent<Timer>();
    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (auto& e : timer->events) n += e.first == what;
        return n;
    }
};

TEST_F(RoutineTest, ScaledWaitHoldsAtTimeScaleZeroRealWaitDoesNot) {
    world.SetTimeScale(0);
    timer->StartRoutine(timer->WaitScaled(0.5));
    timer->StartRoutine(timer->WaitReal(0.5));
    world.Advance(2.0);
    EXPECT_EQ(Count("scaled"), 0u);
    ASSERT_EQ(Count("real"), 1u);
    // Entry 0 is the real one, since the scaled wait has not ended. A wait ends on a frame, so it
    // may come up to 1/60 s late.
    EXPECT_NEAR(timer->events[0].second, 0.5, 1.0 / 60 + 1e-6);
    world.SetTimeScale(1);
    world.Advance(0.6);
    EXPECT_EQ(Count("scaled"), 1u);
}

TEST_F(RoutineTest, WaitResumesOnFirstFrameAtOrAfterDue) {
    timer->StartRoutine(timer->WaitScaled(1.0));
    world.Advance(0.95);  // 57 frames
    EXPECT_EQ(Count("scaled"), 0u);
    // The 1 s wait falls due on frame 60, three frames after the 57 already run.
    world.Advance(0.06);
    ASSERT_EQ(Count("scaled"), 1u);
    EXPECT_GE(timer->events[0].second, 1.0 - 1e-9);
}

TEST_F(RoutineTest, StopByHandleStopsOnlyThatRoutine) {
    RoutineHandle a = timer->StartRoutine(timer->WaitScaled(0.5));
    // Both waits would have ended by 1.0 s, so a count of one shows that the other routine was
    // left alone.
    timer->StartRoutine(timer->WaitScaled(0.6));
    EXPECT_TRUE(timer->IsRunning(a));
    timer->StopRoutine(a);
    EXPECT_FALSE(a);  // the handle is cleared
    world.Advance(1.0);
    EXPECT_EQ(Count("scaled"), 1u);
    timer->StopRoutine(a);  // stopping again is harmless
}

TEST_F(RoutineTest, StopAllAlsoCancelsPendingDelayedCalls) {
    timer->StartRoutine(timer->WaitScaled(0.5));
    timer->Invoke("Ping", 0.5f);
    EXPECT_TRUE(timer->IsInvoking("Ping"));
    timer->StopAllRoutines();
    EXPECT_FALSE(timer->IsInvoking("Ping"));
    world.Advance(1.0);
    EXPECT_TRUE(timer->events.empty());
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButNotDelayedCalls) {
    timer->StartRoutine(timer->Forever());
    timer->Invoke("Ping", 0.5f);
    world.AdvanceFrames(3);
    const int before = timer->ticks;
    timer->gameObject().SetActive(false);
    // One second covers the 0.5 s delay, so the call has to land while the object is still
    // inactive.
    world.Advance(1.0);
    EXPECT_EQ(timer->ticks, before);
    EXPECT_EQ(Count("ping"), 1u);
    timer->gameObject().SetActive(true);
    world.AdvanceFrames(3);
    EXPECT_EQ(timer->ticks, before);  // a stopped routine does not come back
    // An inactive object cannot start routines.
    timer->gameObject().SetActive(false);
    EXPECT_FALSE(timer->StartRoutine(timer->Forever()));
}

TEST_F(RoutineTest, DisabledComponentKeepsItsRoutines) {
    timer->StartRoutine(timer->Forever());
    world.AdvanceFrames(2);
    const int before = timer->ticks;
    timer->SetEnabled(false);
    world.AdvanceFrames(3);
    EXPECT_EQ(timer->ticks, before + 3);
}

TEST_F(RoutineTest, DelayedCallsByNameRepeatAndCancel) {
    timer->InvokeRepeating("Ping", 0.25f, 0.5f);
    // Due at 10 s, within the 12.3 s this test runs. The unchanged count at the end therefore
    // shows that CancelInvoke removed this single call as well as the repeating one.
    timer->Invoke("Ping", 10.0f);
    world.Advance(1.3);  // 0.25, 0.75, 1.25
    EXPECT_EQ(Count("ping"), 3u);
    timer->CancelInvoke("Ping");
    world.Advance(11.0);
    EXPECT_EQ(Count("ping"), 3u);
    EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsOfAnUnregisteredNameFailAtTheCallNamingClassAndOperation) {
    struct Case {
        const char* use;
        std::function<void()> call;
    };
    // The names are an unknown one, one that differs only in case and one with swapped letters, so
    // lookup has to be exact. Cancelling must fail too, not quietly find nothing.
    const Case cases[] = {
        {"Invoke", [&] { timer->Invoke("Pong", 1); }},
        {"InvokeRepeating", [&] { timer->InvokeRepeating("ping", 1, 1); }},
        {"CancelInvoke", [&] { timer->CancelInvoke("Pnig"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const CallableError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("Timer has no operation \""), std::string::npos) << m;
            // The parentheses matter: a bare "Invoke" would also match inside "InvokeRepeating" or
            // "CancelInvoke".
            EXPECT_NE(m.find(std::string("(") + c.use + ")"), std::string::npos) << m;
        }
    }
    EXPECT_FALSE(timer->IsInvoking());  // nothing was scheduled
    // The registered spelling still works.
    timer->Invoke("Ping", 0.1f);
    world.Advance(0.2);
    EXPECT_EQ(Count("ping"), 1u);
}

TEST_F(RoutineTest, AwaitingAChildResumesWhenItEnds) {
    timer->StartRoutine(timer->Parent());
    world.Advance(0.45);
    EXPECT_TRUE(timer->events.empty());
    // Brings the total to 0.55 s, past the child's 0.5 s wait. The child logs first because the
    // parent resumes only when it ends.
    world.Advance(0.1);
    ASSERT_EQ(timer->events.size(), 2u);
    EXPECT_EQ(timer->events[0].first, "child");
    EXPECT_EQ(timer->events[1].first, "parent");
}

TEST_F(RoutineTest, RoutineStoppingItsOwnerEndsAtItsNextWait) {
    timer->StartRoutine(timer->StopsItself());
    world.AdvanceFrames(5);
    EXPECT_EQ(Count("after-stop"), 1u);
    EXPECT_EQ(Count("never"), 0u);
}

TEST_F(RoutineTest, NextFixedStepResumesAfterAPhysicsStep) {
    timer->StartRoutine(timer->Physics());
    world.Frame(0.01f);
    EXPECT_EQ(Count("fixed"), 0u);
    world.Frame(0.015f);
    EXPECT_EQ(Count("fixed"), 1u);
}

TEST_F(RoutineTest, AFailingRoutineDoesNotDropTheOthersOfItsFrame) {
    timer->StartRoutine(timer->Once("before"));
    timer->StartRoutine(timer->FailsNextFrame());
    timer->StartRoutine(timer->Once("after"));
    timer->StartRoutine(timer->Forever());
    timer->Invoke("Ping", 0);
    const int ticks = timer->ticks;
    // Drives the scheduler directly, so the exception comes straight out of RunFrame. At 0.1 the
    // zero delay of Ping is already due. A single RunFrame is enough because StartRoutine has run
    // each body up to its first wait.
    world.scheduler().SetClock(0.1, 0.1);
    try {
        world.scheduler().RunFrame();
        ADD_FAILURE() << "the failure was not passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken routine");
    }
    // Every other routine waiting for that frame ran, and the delayed call fired.
    EXPECT_EQ(Count("before"), 1u);
    EXPECT_EQ(Count("after"), 1u);
    EXPECT_EQ(Count("ping"), 1u);
    EXPECT_EQ(timer->ticks, ticks + 1);
    // The survivors go on in the next frames.
    world.AdvanceFrames(2);
    EXPECT_EQ(timer->ticks, ticks + 3);
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponent) {
    timer->StartRoutine(timer->WaitScaled(0.5));
    timer->Invoke("Ping", 0.5f);
    // From here on the test asks the scheduler and leaves timer alone, since that pointer refers
    // to the component being destroyed.
    world.Destroy(&timer->gameObject());
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
    world.Advance(1.0);  // nothing dangling fires
}

}  // namespace

namespace {

// Counts its hooks; `overlay` stands for what covers a suspended game and keeps running.
class Hooks : public Behaviour {
public:
    bool overlay = false;
    int updates = 0, lates = 0, fixeds = 0;
    bool runsWhileSuspended() const override { return overlay; }

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixeds; }
};

class SuspendWatch : public System {
public:
    explicit SuspendWatch(World&) {}
    // Holds one entry per notification, which lets the test tell a real change of state from a
    // repeated SetSuspended call.
    std::vector<bool> calls;
    std::vector<float> animateDt;
    void Suspended(bool on) override { calls.push_back(on); }
    void Animate(float dt) override { animateDt.push_back(dt); }
};

TEST_F(RoutineTest, ASuspendedWorldHoldsItsGameAndGoesOnWhereItWas) {
    auto* game = world.CreateGameObject("Game")->AddComponent<Hooks>();
    auto* cover = world.CreateGameObject("Cover")->AddComponent<Hooks>();
    cover->overlay = true;
    auto& watch = world.GetSystem<SuspendWatch>();
    timer->StartRoutine(timer->WaitScaled(0.5));
    timer->StartRoutine(timer->WaitReal(0.5));
    timer->StartRoutine(timer->Forever());
    timer->Invoke("Ping", 0.5f);
    // Uses up half of each 0.5 s wait, leaving 0.25 s to run after the suspension.
    world.Advance(0.25);
    const double time = world.time(), real = world.unscaledTime();
    const int ticks = timer->ticks, updates = game->updates, lates = game->lates, fixeds = game->fixeds;
    const int coverUpdates = cover->updates;

    world.SetSuspended(true);
    world.SetSuspended(true);  // counted: a second holder
    world.Advance(2.0);
    world.SetSuspended(false);  // one holder still there
    world.Advance(1.0);
    EXPECT_TRUE(world.suspended());
    EXPECT_EQ(world.time(), time);
    EXPECT_NEAR(world.unscaledTime(), real + 3.0, 1e-6);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(timer->events.empty()) << timer->events.front().first << " went on";
    EXPECT_EQ(timer->ticks, ticks);
    EXPECT_EQ(game->updates, updates);
    EXPECT_EQ(game->lates, lates);
    EXPECT_EQ(game->fixeds, fixeds);
    // 2 s and 1 s under suspension make 3 s, or 180 frames at 60 per second.
    EXPECT_EQ(cover->updates, coverUpdates + 180) << "what covers the game runs every frame";
    EXPECT_EQ(watch.animateDt.back(), 0.0f);
    // Two holders produced one notification, and releasing the first of them produced none.
    EXPECT_EQ(watch.calls, std::vector<bool>{true});

    world.SetSuspended(false);
    EXPECT_FALSE(world.suspended());
    EXPECT_EQ(watch.calls, (std::vector<bool>{true, false}));
    world.Advance(0.3);
    // Each wait had a quarter of a second left: the held three seconds did not count.
    EXPECT_EQ(Count("scaled"), 1u);
    EXPECT_EQ(Count("real"), 1u);
    EXPECT_EQ(Count("ping"), 1u);
    EXPECT_GT(timer->ticks, ticks);
    EXPECT_GT(game->updates, updates);
    EXPECT_GT(game->fixeds, fixeds);
    for (const auto& [what, at] : timer->events)
        if (what == "real") {
            // Unscaled time kept running while suspended, so the stamp includes the 3 s held plus
            // the 0.25 s that was left of the wait.
            EXPECT_NEAR(at, real + 3.25, 1.0 / 60 + 1e-6);
        }
}

}  // namespace
