/*
 * Checks the animator from its JSON assets to the moving object: clips and a controller are
 * written to a temporary folder, loaded, set on an Animator and then stepped by world frames or by
 * direct evaluation. The tests then read back states, parameters, received events and transform
 * positions. Clip files are written before the controller that names them is loaded, and child
 * transforms are created before the controller is set, since curves are bound to them at that
 * point. The last group spoils valid assets one field at a time and requires an error that names
 * the file and the field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/asset/AssetError.h"
#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

using namespace engine;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::asset::AssetError;
using nlohmann::json;

namespace {

// Records the animation events it receives.
class EventProbe : public Behaviour {
public:
    // Calls are kept as text in the order they arrive, argument included, so a single comparison
    // checks count, order and values. Floats go through std::to_string, which writes 0.5 as
    // "0.500000".
    std::vector<std::string> calls;
    void Step() { calls.push_back("Step"); }
    void WithInt(int i) { calls.push_back("int:" + std::to_string(i)); }
    void WithFloat(float f) { calls.push_back("float:" + std::to_string(f)); }
    void WithString(std::string s) { calls.push_back("string:" + s); }
};
// Clip events name their receiver as a string, so a method has to be registered under its class
// before an event can reach it. An event with an unregistered name ends in a CallableError.
ENGINE_CALLABLE(EventProbe, Step);
ENGINE_CALLABLE(EventProbe, WithInt);
ENGINE_CALLABLE(EventProbe, WithFloat);
ENGINE_CALLABLE(EventProbe, WithString);

// Takes root motion over when `handle` is set.
class RootMotionProbe : public Behaviour {
public:
    // Returned to the animator from the hook: true means the motion has been dealt with and the
    // transform is left alone, false lets the animator apply it.
    bool handle = true;
    // Counted whatever `handle` says, so a test can tell that the hook was asked even when it
    // declined.
    int calls = 0;
    bool OnAnimatorMove() override {
        ++calls;
        return handle;
    }
};

// Every clip animates something; this one holds the rigged object at its own scale.
json HoldCurve() {
    // An empty path means the object that carries the Animator, so a clip built on this needs no
    // child. The single key keeps the scale at 1 for the whole length.
    return {{"path", ""},
            {"property", "localScale"},
            {"keys", json::array({{{"time", 0}, {"value", {1, 1, 1}}}})}};
}

// The default curve matters because a clip with an empty curve list is refused on loading. Looping
// is not set here: it belongs to the controller's state, so one clip can be used both ways.
json Clip(const std::string& name, float length, json curves = json::array({HoldCurve()}),
          json events = json::array()) {
    return {{"name", name}, {"length", length}, {"curves", curves}, {"events", events}};
}

// Moves along x in a straight line from 0 to `distance`: with length 1 and distance 1, half a
// second gives x = 0.5. A distance of 0 holds the target at the origin, and an empty path turns
// the curve into root motion.
json MoveCurve(const std::string& path, float length, float distance) {
    return {{"path", path},
            {"property", "localPosition"},
            {"keys", json::array({{{"time", 0}, {"value", {0, 0, 0}}},
                                  {{"time", length}, {"value", {distance, 0, 0}}}})}};
}

// Gives each test its own folder and world, with helpers to write assets and to build a rigged
// object from them.
class AnimatorTest : public ::testing::Test {
protected:
    // `name` may contain subfolders, but they must exist already, because opening the stream does
    // not create them. The temporary stream closes at the semicolon, so the returned path can be
    // loaded at once.
    std::filesystem::path Write(const std::string& name, const json& j) {
        const auto p = dir.path() / name;
        std::ofstream(p) << j.dump(2);
        return p;
    }

    // Idle (looping, 1 s) <-> Attack (0.5 s) on trigger "Hit"; Down while bool "KnockDown".
    std::filesystem::path StandardController() {
        // Idle is the clip that moves "Body", so an object given this controller needs a child of
        // that name; a curve whose transform is not found is an error when the controller is set.
        Write("idle.json", Clip("Idle", 1.0f, json::array({MoveCurve("Body", 1.0f, 1.0f)})));
        Write("attack.json", Clip("Attack", 0.5f));
        Write("down.json", Clip("Down", 2.0f));
        // No transition has a duration, so a state change is complete in the frame that takes it.
        // Attack does not loop and leaves by exit time alone, and the Hit condition gives no mode,
        // relying on the default. The json::array calls are spelt out because a bare brace list
        // around a single element can collapse into that element.
        json ctl = {
            {"parameters", json::array({{{"name", "Hit"}, {"type", "trigger"}},
                                        {{"name", "KnockDown"}, {"type", "bool"}},
                                        {{"name", "Speed"}, {"type", "float"}, {"default", 2.5}}})},
            {"layers",
             json::array(
                 {{{"name", "Base"},
                   {"defaultState", "Idle"},
                   {"states", json::array({{{"name", "Idle"}, {"clip", "idle.json"}, {"loop", true}},
                                           {{"name", "Attack"}, {"clip", "attack.json"}},
                                           {{"name", "Down"}, {"clip", "down.json"}, {"loop", true}}})},
                   {"transitions",
                    json::array(
                        {{{"from", "any"},
                          {"to", "Down"},
                          {"conditions", json::array({{{"parameter", "KnockDown"}, {"mode", "if"}}})}},
                         {{"from", "Idle"},
                          {"to", "Attack"},
                          {"conditions", json::array({{{"parameter", "Hit"}}})}},
                         {{"from", "Attack"}, {"to", "Idle"}, {"exitTime", 1.0}},
                         {{"from", "Down"},
                          {"to", "Idle"},
                          {"conditions",
                           json::array({{{"parameter", "KnockDown"}, {"mode", "ifNot"}}})}}})}}})}};
        return Write("standard.controller.json", ctl);
    }

    // Builds the object in the order that binding needs: the child first, then the components,
    // then the controller, whose curve paths are resolved against the children present. Pass false
    // for `withBody` when no clip names "Body". The returned reference belongs to the world and
    // lives no longer than it.
    Animator& Make(const std::filesystem::path& controller, bool withBody = true) {
        // The name is relied on elsewhere: Body() in the blend fixture looks the object up by it,
        // and the missing receiver test expects it in the message.
        GameObject* o = world.CreateGameObject("Fighter");
        if (withBody) world.CreateGameObject("Body", &o->transform());
        probe = o->AddComponent<EventProbe>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(AnimatorController::Load(controller));
        return *a;
    }

    // Members are destroyed in reverse order, so the world and its animators go before the folder
    // their assets came from.
    testing_support::TempDir dir;
    World world;
    // The probe on the object that Make built last; null until Make has run. The world's object
    // owns it.
    EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
    Animator& a = Make(StandardController());
    a.SetTrigger("Hit");
    // One frame is enough to take the trigger and enter Attack, as the transition has no duration.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(a.GetBool("Hit"));  // consumed
    // Attack plays through (0.5 s) and returns to Idle; the spent trigger does not fire again.
    world.AdvanceFrames(40, 1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A further second in Idle, during which a trigger that was still set would send it back into
    // Attack.
    world.AdvanceFrames(60, 1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    Animator& a = Make(StandardController());
    a.SetTrigger("Hit");
    // Set and reset happen before any frame runs, so no transition has had the chance to see the
    // trigger.
    a.ResetTrigger("Hit");
    world.AdvanceFrames(5, 1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, BoolHoldsItsStateUntilCleared) {
    Animator& a = Make(StandardController());
    a.SetBool("KnockDown", true);
    // 200 frames are 3.33 s, well past the 2 s clip, so Down has looped and still not left. A
    // non-looping end or a consumed bool would show here.
    for (int i = 0; i < 200; ++i) {
        world.Frame(1.0f / 60);
        ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Down")) << "frame " << i;
    }
    EXPECT_TRUE(a.GetBool("KnockDown"));  // bools are not consumed
    a.SetBool("KnockDown", false);
    // The transition out of Down asks for the bool to be false, and the first frame after clearing
    // it takes it.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, AParameterIdFollowsTheControllerItIsAskedOf) {
    Animator& a = Make(StandardController());
    // One id is kept across three controllers, in which KnockDown is second, then third, then
    // absent. The id must look its place up again whenever the controller behind it changes.
    const anim::AnimatorParameterId down("KnockDown");
    a.SetBool("KnockDown", true);
    EXPECT_TRUE(a.HasParameter(down));
    EXPECT_TRUE(a.GetBool(down));
    // Another controller puts a false bool where "KnockDown" was and "KnockDown" further on.
    Write("still.json", Clip("Still", 1.0f));
    json other = {
        {"parameters", json::array({{{"name", "Hit"}, {"type", "trigger"}},
                                    {{"name", "Calm"}, {"type", "bool"}, {"default", true}},
                                    {{"name", "KnockDown"}, {"type", "bool"}}})},
        {"layers", json::array({{{"name", "Base"},
                                 {"defaultState", "Still"},
                                 {"states", json::array({{{"name", "Still"}, {"clip", "still.json"}}})}}})}};
    a.SetController(AnimatorController::Load(Write("other.controller.json", other)));
    // Calm now holds the second place and defaults to true, while KnockDown has moved to the third
    // and starts false. Reading the old place would give true. The result also shows that the
    // value set under the first controller has not carried over.
    EXPECT_FALSE(a.GetBool(down));
    a.SetBool("KnockDown", true);
    EXPECT_TRUE(a.GetBool(down));
    // A controller without it: the id finds nothing rather than a stale place.
    json bare = other;
    // One parameter remains, so the place the id last had in the previous controller no longer
    // exists.
    bare["parameters"] = json::array({{{"name", "Calm"}, {"type", "bool"}, {"default", true}}});
    a.SetController(AnimatorController::Load(Write("bare.controller.json", bare)));
    EXPECT_FALSE(a.HasParameter(down));
    EXPECT_FALSE(a.GetBool(down));
}

TEST_F(AnimatorTest, NormalisedTimeReachesOneAtTheClipsEnd) {
    Animator& a = Make(StandardController());
    // The condition of the any-state transition stays true throughout. If Down could be entered
    // again from itself, its time would go back to 0 on each frame and never reach 1.
    a.SetBool("KnockDown", true);  // held in the 2 s Down state
    world.Frame(1.0f / 60);
    auto info = a.GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(info.IsName("Down"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    // The frame that takes the transition starts Down at 0 and does not count towards it; the
    // frames that follow do.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    // 119 frames of 1/60 s make 1.983 s of the 2 s clip, or about 0.992. The next frame makes
    // exactly 2 s, where the sum of float steps needs a tolerance.
    world.AdvanceFrames(119, 1.0f / 60);
    EXPECT_LT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    world.Frame(1.0f / 60);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4);
    // It keeps counting passes while the state stays.
    world.AdvanceFrames(60, 1.0f / 60);
    // 180 frames are 3 s, which is one and a half passes: the whole part counts finished passes
    // and the fraction is the place in the present one.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4);
}

TEST_F(AnimatorTest, ExitTimeLeavesTheStateAtItsEnd) {
    Animator& a = Make(StandardController());
    // Play enters the state at once, without a trigger and before any frame, so the first frame
    // already counts. After 29 frames the time is 0.4833 s of 0.5 s, or 29/30.
    a.Play("Attack");  // 0.5 s, exit time 1 back to Idle
    world.AdvanceFrames(29, 1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 29.0f / 30.0f, 1e-4);
    // The 30th frame brings the time to 0.5 s. Reaching the exit time is enough: Attack is left in
    // that same frame, not in the one after.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, DefaultParameterValuesAndFloats) {
    Animator& a = Make(StandardController());
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
    a.SetFloat("Speed", 0.25f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
    // An unknown name is reported once and ignored, not a crash.
    a.SetFloat("NoSuchParameter", 1);
    // Reading an unknown name gives 0, not the 1 just set, so the failed write did not create a
    // parameter.
    EXPECT_FLOAT_EQ(a.GetFloat("NoSuchParameter"), 0.0f);
}

TEST_F(AnimatorTest, AnEventFiresOncePerLoopWhateverTheFrameTime) {
    // Event at 0.1 s of a 0.25 s looping clip: 12 passes over it in 3 s.
    Write("loop.json", Clip("Loop", 0.25f, json::array({HoldCurve()}),
                            json::array({{{"time", 0.1}, {"function", "Step"}}})));
    // Neither parameters nor a layer name are given; a controller loads without them.
    json ctl = {
        {"layers",
         json::array(
             {{{"defaultState", "Loop"},
               {"states", json::array({{{"name", "Loop"}, {"clip", "loop.json"}, {"loop", true}}})}}})}};
    const auto file = Write("loop.controller.json", ctl);
    struct Case {
        float frame;
        int frames;
    };
    // All five cases cover 3 s, which is 12 passes with the last event at 0.1 + 11 * 0.25 = 2.85
    // s. They include events that fall on a frame's edge, such as 0.1 s with 0.1 s frames, which
    // must be counted once and not for both neighbours, and frames of 0.3 s that are longer than a
    // pass.
    for (const Case c :
         {Case{1.0f / 60, 180}, Case{0.1f, 30}, Case{0.2f, 15}, Case{0.25f, 12}, Case{0.3f, 10}}) {
        // A new world for each frame time starts the clip at 0 with an empty call list, so counts
        // do not add up across cases.
        World w;
        GameObject* o = w.CreateGameObject("Looper");
        auto* p = o->AddComponent<EventProbe>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(AnimatorController::Load(file));
        w.AdvanceFrames(c.frames, c.frame);
        EXPECT_EQ(p->calls.size(), 12u) << "frame time " << c.frame;
    }
    // A frame longer than a whole pass (speed 4: 1.2 s of clip per 0.3 s frame) still fires every pass.
    World w;
    GameObject* o = w.CreateGameObject("Fast");
    auto* p = o->AddComponent<EventProbe>();
    auto* a = o->AddComponent<Animator>();
    a->SetController(AnimatorController::Load(file));
    a->speed = 4;
    // The clip runs 10 * 0.3 * 4 = 12 s, or 48 passes, with the last event at 0.1 + 47 * 0.25 =
    // 11.85 s. A single frame crosses four or five events, so testing just the start and the end
    // of the frame would lose some.
    w.AdvanceFrames(10, 0.3f);  // 12 s of clip: events at 0.1 + 0.25k <= 12
    EXPECT_EQ(p->calls.size(), 48u);
}

TEST_F(AnimatorTest, EventArgumentsReachTheReceivers) {
    // The first event lies at time 0, the clip's very start, and must not be skipped as already
    // passed. Each of the others carries its argument in the field that matches its receiver's
    // type.
    Write("args.json", Clip("Args", 1.0f, json::array({HoldCurve()}),
                            json::array({{{"time", 0.0}, {"function", "Step"}},
                                         {{"time", 0.2}, {"function", "WithInt"}, {"int", 7}},
                                         {{"time", 0.4}, {"function", "WithFloat"}, {"float", 0.5}},
                                         {{"time", 0.6}, {"function", "WithString"}, {"string", "Left"}}})));
    json ctl = {
        {"layers", json::array({{{"defaultState", "Args"},
                                 {"states", json::array({{{"name", "Args"}, {"clip", "args.json"}}})}}})}};
    Animator& a = Make(Write("args.controller.json", ctl), false);
    world.AdvanceFrames(120, 1.0f / 60);  // past the end of a non-looping clip: each once
    (void)a;
    // Comparing the whole list also rules out repeats: two seconds were played over a one-second
    // clip that does not loop.
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"Step", "int:7", "float:" + std::to_string(0.5f), "string:Left"}));
}

TEST_F(AnimatorTest, AnEventNoComponentRegistersFailsNamingTheObjectsClassesAndTheClip) {
    Write("deaf.json", Clip("Deaf", 1.0f, json::array({HoldCurve()}),
                            json::array({{{"time", 0.0}, {"function", "Step"}},
                                         {{"time", 0.5}, {"function", "NobodyListens"}}})));
    json ctl = {
        {"layers", json::array({{{"defaultState", "Deaf"},
                                 {"states", json::array({{{"name", "Deaf"}, {"clip", "deaf.json"}}})}}})}};
    Make(Write("deaf.controller.json", ctl), false);
    // Ten frames are 0.17 s, short of the bad event at 0.5 s. Loading and binding have accepted
    // the clip, and the event that has a receiver works as usual.
    world.AdvanceFrames(10, 1.0f / 60);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Step"});
    // The error is raised in the frame that crosses 0.5 s and passes out through the world's frame
    // loop to the caller.
    try {
        world.AdvanceFrames(60, 1.0f / 60);
        ADD_FAILURE() << "the event without a receiver went unnoticed";
    } catch (const engine::CallableError& e) {
        const std::string m = e.what();
        // The message has to be enough to find the fault without a debugger: the function asked
        // for, the object, the component classes that were searched, including the Animator
        // itself, and the clip that holds the event.
        EXPECT_NE(m.find("\"NobodyListens\""), std::string::npos) << m;
        EXPECT_NE(m.find("\"Fighter\""), std::string::npos) << m;
        EXPECT_NE(m.find("EventProbe"), std::string::npos) << m;
        EXPECT_NE(m.find("Animator"), std::string::npos) << m;
        EXPECT_NE(m.find("clip \"Deaf\""), std::string::npos) << m;
    }
}

TEST_F(AnimatorTest, ClipsPoseTheirNamedTransforms) {
    Animator& a = Make(StandardController());
    // Found by the same name that the clip's curve uses as its path, so this is the transform that
    // the animator writes to.
    Transform* body = a.transform().Find("Body");
    world.AdvanceFrames(30, 1.0f / 60);  // half of the 1 s Idle clip: x from 0 to 1
    EXPECT_NEAR(body->localPosition().x, 0.5f, 1e-3);
}

TEST_F(AnimatorTest, RebindReturnsToDefaultsAndBindPose) {
    Animator& a = Make(StandardController());
    Transform* body = a.transform().Find("Body");
    // Moves a parameter, the state and the clock off their defaults, so that each has something to
    // return from.
    a.SetFloat("Speed", 9);
    a.SetBool("KnockDown", true);
    world.AdvanceFrames(3, 1.0f / 60);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Down"));
    a.Rebind();
    // Checked without running a frame: Rebind has restored the state, its time, the parameters and
    // the pose by the time it returns.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
    // Were the bool left set, the any-state transition would lead straight back to Down on the
    // next frame.
    EXPECT_FALSE(a.GetBool("KnockDown"));
    EXPECT_FLOAT_EQ(body->localPosition().x, 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndRestartsWhenEnabledAgain) {
    Animator& a = Make(StandardController());
    world.AdvanceFrames(30, 1.0f / 60);
    // Half a second into Idle, `held` is about 0.5. The world keeps running for another half
    // second, but the disabled animator must not move on.
    a.SetEnabled(false);
    const float held = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    world.AdvanceFrames(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, held);
    a.SetEnabled(true);
    // Enabling restarts the state at 0 at once. It does not resume from the held time, which code
    // that switches an animator off for a while has to allow for.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsAndReportsBothStates) {
    // A keeps Body at x = 0 and B at x = 2, both unchanging, so the position seen during the fade
    // depends on the blend weight and not on how far either clip has played.
    Write("a.json", Clip("A", 1.0f, json::array({MoveCurve("Body", 1.0f, 0.0f)})));
    Write("b.json", Clip("B", 1.0f,
                         json::array({{{"path", "Body"},
                                       {"property", "localPosition"},
                                       {"keys", json::array({{{"time", 0}, {"value", {2, 0, 0}}}})}}})));
    json ctl = {{"parameters", json::array({{{"name", "Go"}, {"type", "trigger"}}})},
                {"layers",
                 json::array({{{"defaultState", "A"},
                               {"states", json::array({{{"name", "A"}, {"clip", "a.json"}, {"loop", true}},
                                                       {{"name", "B"}, {"clip", "b.json"}, {"loop", true}}})},
                               {"transitions",
                                json::array({{{"from", "A"},
                                              {"to", "B"},
                                              {"duration", 0.5},
                                              {"conditions", json::array({{{"parameter", "Go"}}})}}})}}})}};
    Animator& a = Make(Write("fade.controller.json", ctl));
    Transform* body = a.transform().Find("Body");
    a.SetTrigger("Go");
    // This frame only starts the fade and adds nothing to it. If its 0.1 s counted, the next check
    // would find 0.35 / 0.5 = 0.7 of the way, and x = 1.4.
    world.Frame(0.1f);  // the transition starts
    ASSERT_TRUE(a.IsInTransition(0));
    world.Frame(0.25f);  // half-way through the 0.5 s fade
    // While the fade lasts, the state being left is still the current one and the target is the
    // next one. At half weight x = 0 * 0.5 + 2 * 0.5 = 1.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-3);
    // The fade time is now 0.55 s, past its 0.5 s. B becomes the current state and A has no share
    // left, so x is exactly 2.
    world.Frame(0.3f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(body->localPosition().x, 2.0f);
}

TEST_F(AnimatorTest, LayersReportTheirOwnStatesClipsAndControllerClipLengths) {
    Write("walk.json", Clip("Walk", 0.8f));
    Write("wave.json", Clip("Wave", 1.5f));
    // "Empty" has no clip, which is allowed, and gives the second layer a state in which it plays
    // nothing. The default is named explicitly, as the first state in the list is not the one
    // wanted.
    json ctl = {
        {"layers",
         json::array(
             {{{"name", "Legs"},
               {"defaultState", "Walk"},
               {"states", json::array({{{"name", "Walk"}, {"clip", "walk.json"}, {"loop", true}}})}},
              {{"name", "Arms"},
               {"weight", 1},
               {"defaultState", "Wave"},
               {"states", json::array({{{"name", "Empty"}}, {{"name", "Wave"}, {"clip", "wave.json"}}})}}})}};
    Animator& a = Make(Write("layers.controller.json", ctl), false);
    ASSERT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.GetLayerName(1), "Arms");
    ASSERT_EQ(a.GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_EQ(a.GetCurrentAnimatorClipInfo(0)[0].name(), "Walk");
    EXPECT_EQ(a.GetCurrentAnimatorClipInfo(1)[0].name(), "Wave");
    // The layer index keeps the change to the second layer. It takes effect without a frame, and a
    // state with no clip reports an empty list, so callers must not take element 0 unchecked.
    a.Play("Empty", 1);
    EXPECT_TRUE(a.GetCurrentAnimatorClipInfo(1).empty());
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));  // other layer untouched
    // The controller lists the clips of both layers, in layer order here: Walk at 0, Wave at 1.
    // The lengths are available whatever is playing, Wave having just been left.
    const auto& clips = a.runtimeAnimatorController->animationClips;
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_FLOAT_EQ(clips[1]->length, 1.5f);
}

TEST_F(AnimatorTest, RootMotionGoesToTheHookInsteadOfTheTransform) {
    // The empty path puts the movement on the animator's own object, which makes it root motion: 3
    // units along x in 1 s.
    Write("root.json", Clip("Lunge", 1.0f, json::array({MoveCurve("", 1.0f, 3.0f)})));
    json ctl = {
        {"layers", json::array({{{"defaultState", "Lunge"},
                                 {"states", json::array({{{"name", "Lunge"}, {"clip", "root.json"}}})}}})}};
    const auto file = Write("root.controller.json", ctl);
    // Both answers of the hook run in a world of their own, so the position starts at 0 each time.
    for (bool handled : {true, false}) {
        World w;
        GameObject* o = w.CreateGameObject("Mover");
        auto* hook = o->AddComponent<RootMotionProbe>();
        hook->handle = handled;
        auto* a = o->AddComponent<Animator>();
        a->SetController(AnimatorController::Load(file));
        w.AdvanceFrames(30, 1.0f / 60);
        // The hook is asked once per frame in both runs; its answer decides only who applies the
        // movement.
        EXPECT_EQ(hook->calls, 30);
        if (handled) {
            EXPECT_FLOAT_EQ(o->transform().position().x, 0.0f);
            // deltaPosition holds the last frame's step, 3 / 60 = 0.05, and not the total. A hook
            // that takes over has to add it up itself.
            EXPECT_NEAR(a->deltaPosition.x, 3.0f / 60, 1e-4);
        } else {
            // With the hook declining, the animator applies the steps: 30 frames of 0.05 come to
            // 1.5.
            EXPECT_NEAR(o->transform().position().x, 1.5f, 1e-3);
        }
    }
}

// ------------------------------------------------------------------ blend states

// Locomotion: "Still" (2 s) at the centre, "Go" (0.5 s) at (1, 0) and (0, 1), mixed by two floats.
class BlendStateTest : public AnimatorTest {
protected:
    // Still holds Body at x = 0 with no turn, and Go at x = 1 turned by 90 degrees. With one key
    // per curve the pose does not change with time, so x reads directly as Go's total weight. The
    // different lengths, 2 s and 0.5 s, are for the test of how long a pass takes. Go is listed at
    // two points to show how shared clips are counted.
    Animator& MakeBlend() {
        auto rot = [](float yaw) {
            return json{{"path", "Body"},
                        {"property", "localRotation"},
                        {"keys", json::array({{{"time", 0}, {"value", {0, yaw, 0}}}})}};
        };
        auto at = [](float x) {
            return json{{"path", "Body"},
                        {"property", "localPosition"},
                        {"keys", json::array({{{"time", 0}, {"value", {x, 0, 0}}}})}};
        };
        Write("still.json", Clip("Still", 2.0f, json::array({rot(0), at(0)})));
        Write("go.json", Clip("Go", 0.5f, json::array({rot(90), at(1)})));
        // The state has a "blend" in place of a "clip": its x and y name the float parameters that
        // give the sample point, and each motion has a place in that plane. Both parameters
        // default to 0, so the state starts exactly on Still.
        json ctl = {{"parameters",
                     json::array({{{"name", "X"}, {"type", "float"}}, {{"name", "Y"}, {"type", "float"}}})},
                    {"layers",
                     json::array({{{"defaultState", "Move"},
                                   {"states",
                                    json::array({{{"name", "Move"},
                                                  {"loop", true},
                                                  {"blend",
                                                   {{"x", "X"},
                                                    {"y", "Y"},
                                                    {"motions", json::array({
                                                                    {{"clip", "still.json"}, {"at", {0, 0}}},
                                                                    {{"clip", "go.json"}, {"at", {1, 0}}},
                                                                    {{"clip", "go.json"}, {"at", {0, 1}}},
                                                                })}}}}})}}})}};
        return Make(Write("blend.controller.json", ctl));
    }
    // Needs MakeBlend to have run, since it dereferences both lookups. It finds the object and the
    // child by the names Make gives them.
    Transform& Body() { return *world.Find("Fighter")->transform().Find("Body"); }
};

TEST_F(BlendStateTest, APointOnAMotionPlaysThatMotionAlone) {
    Animator& a = MakeBlend();
    // Evaluate steps this one animator directly, with no world frame. At (0, 0) the distance to
    // Still is zero, where a weight of 1/d² has no value, so a motion that is hit exactly must
    // take the full weight.
    a.Evaluate(0.1f);
    EXPECT_NEAR(Body().localPosition().x, 0, 1e-5);
    // Moves the sample point to (0, 1), the second of Go's two places.
    a.SetFloat("Y", 1);
    a.Evaluate(0.1f);
    EXPECT_NEAR(Body().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(math::Angle(Body().localRotation(), math::Euler(0, 90, 0)), 0, 0.1f);
    const auto clips = a.GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u) << "the two points of one clip count as one";
    EXPECT_EQ(clips[0].name(), "Go");
    EXPECT_FLOAT_EQ(clips[0].weight, 1);
}

TEST_F(BlendStateTest, BetweenPointsTheMotionsMixByDistance) {
    Animator& a = MakeBlend();
    a.SetFloat("X", 0.5f);
    a.Evaluate(0.1f);
    // Weights 1/d²: still 4, go (1, 0) 4, go (0, 1) 0.8 of 8.8.
    const float go = 4.8f / 8.8f;
    // The squared distances from (0.5, 0) are 0.25, 0.25 and 0.5² + 1² = 1.25, which give the
    // weights 4, 4 and 0.8. Go's share is 4.8 / 8.8 = 0.545. Still adds nothing to x, so x equals
    // that share, and the turn is about 49 degrees.
    EXPECT_NEAR(Body().localPosition().x, go, 1e-4);
    EXPECT_NEAR(math::Angle(Body().localRotation(), math::Identity()), 90 * go, 0.5f);
    float total = 0;
    // The weights are normalised, so the reported clips add up to 1: about 0.455 for Still and
    // 0.545 for Go.
    for (const auto& c : a.GetCurrentAnimatorClipInfo(0)) total += c.weight;
    EXPECT_NEAR(total, 1, 1e-5);
}

TEST_F(BlendStateTest, APassTakesTheWeightedLengthOfTheMotions) {
    Animator& a = MakeBlend();
    a.Evaluate(1.0f);  // standing still: 1 s of a 2 s pass
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
    a.SetFloat("X", 1);
    // The point is now on Go alone, so the pass shortens to 0.5 s and this step adds 0.25 / 0.5 =
    // 0.5 to the 0.5 already there. The normalised time carries over when the length changes; the
    // seconds played so far are not divided again by the new length.
    a.Evaluate(0.25f);  // running: a quarter second is half of a 0.5 s pass
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4);
}

// ------------------------------------------------------------------ bad input

// A clip path that leads out of the controller's folder is the controller's fault, named as such,
// before the file it leads to (another asset here) is read as a clip.
TEST_F(AnimatorTest, AClipPathOutOfTheControllersFolderIsRefusedAsSuch) {
    // Write does not create folders, so the nested ones have to be made first.
    std::filesystem::create_directories(dir.path() / "anim" / "fighters");
    std::filesystem::create_directories(dir.path() / "levels");
    // The target exists and is valid JSON. The refusal therefore cannot come from a missing or
    // unreadable file, only from the path.
    Write("levels/Levels.json", json{{"gameplayLevels", json::array()}});
    Write("anim/fighters/idle.json", Clip("Idle", 1.0f));
    json ctl = {
        {"layers",
         json::array(
             {{{"defaultState", "Idle"},
               {"states", json::array({{{"name", "Idle"}, {"clip", "idle.json"}},
                                       {{"name", "Other"}, {"clip", "../../levels/Levels.json"}}})}}})}};
    const auto file = Write("anim/fighters/bad.controller.json", ctl);
    try {
        // Loading alone must throw; the controller is never set on an object here.
        AnimatorController::Load(file);
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        // The file reported is the controller in normalised form, not Levels.json, and the field
        // points at the second state, the one with the bad path.
        EXPECT_EQ(e.file(), file.lexically_normal().string()) << e.what();
        EXPECT_EQ(e.field(), "layers[0].states[1].clip") << e.what();
        EXPECT_NE(std::string(e.what()).find("without \"..\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("../../levels/Levels.json"), std::string::npos) << e.what();
    }
}

// One way to spoil a valid controller and clip pair, with the place the error must name. `name`
// becomes part of the test's name, so it may hold only letters, digits and underscores, and must
// be unique.
struct BadAsset {
    const char* name;
    // Receives both documents before they are written; a case changes the one it is about and
    // leaves the other valid.
    std::function<void(json& controller, json& clip)> spoil;
    const char* file;   // which file the message must name
    const char* field;  // and which field
};

// Joins the animator fixture, with its folder and world, to the parameter that gives each run its
// own bad asset.
class AnimatorBadAssetTest : public AnimatorTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AnimatorBadAssetTest, NamesTheFileAndTheField) {
    // Starts from a pair that is valid as it stands, down to an Attack state with no clip, so that
    // the single change made by the case is the sole reason for an error.
    json clip = Clip("Idle", 1.0f, json::array({MoveCurve("Body", 1.0f, 1.0f)}),
                     json::array({{{"time", 0.5}, {"function", "Step"}}}));
    json ctl = {
        {"parameters", json::array({{{"name", "Hit"}, {"type", "trigger"}}})},
        {"layers",
         json::array(
             {{{"defaultState", "Idle"},
               {"states", json::array({{{"name", "Idle"}, {"clip", "clip.json"}}, {{"name", "Attack"}}})},
               {"transitions", json::array({{{"from", "Idle"},
                                             {"to", "Attack"},
                                             {"conditions", json::array({{{"parameter", "Hit"}}})}}})}}})}};
    // The edit has to come before both writes, as the loader sees only what is on disk. The clip
    // keeps the name clip.json, which the cases expect in messages about it.
    GetParam().spoil(ctl, clip);
    const auto clipFile = Write("clip.json", clip);
    const auto ctlFile = Write("bad.controller.json", ctl);
    try {
        // Loading and binding share one try block because the cases fail at different stages: an
        // unknown transform cannot be noticed until a rig exists, while a bad field such as a
        // negative length belongs to the asset alone.
        auto loaded = AnimatorController::Load(ctlFile);
        // Transforms are only known once the controller is bound to an object.
        GameObject* o = world.CreateGameObject("Rig");
        world.CreateGameObject("Body", &o->transform());
        o->AddComponent<Animator>()->SetController(loaded);
        FAIL() << "no error for " << GetParam().name;
    } catch (const AssetError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(std::string(GetParam().file)), std::string::npos) << msg;
        // The quotes around the field make the match exact: a message naming
        // "layers[0].states[0].clip" does not pass for a shorter path contained in it, such as
        // "clip".
        EXPECT_NE(msg.find(std::string("\"") + GetParam().field + "\""), std::string::npos) << msg;
    }
}

// Each case becomes a test of its own, named by the last argument from the case's `name`, so a
// failure shows which asset was wrongly accepted or wrongly described.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadAssetTest,
    ::testing::Values(
        BadAsset{"UnknownTransitionTarget",
                 [](json& c, json&) { c["layers"][0]["transitions"][0]["to"] = "Jump"; },
                 "bad.controller.json", "layers[0].transitions[0].to"},
        BadAsset{"UnknownDefaultState", [](json& c, json&) { c["layers"][0]["defaultState"] = "Nope"; },
                 "bad.controller.json", "layers[0].defaultState"},
        BadAsset{
            "UnknownParameter",
            [](json& c, json&) { c["layers"][0]["transitions"][0]["conditions"][0]["parameter"] = "Kick"; },
            "bad.controller.json", "layers[0].transitions[0].conditions[0].parameter"},
        BadAsset{"BoolModeOnFloat",
                 [](json& c, json&) {
                     // The float has to be added first, or the error would be about an unknown
                     // parameter. The condition gives no mode, and the default one tests a bool or
                     // trigger, so the fault is placed at "mode" although the field is absent.
                     c["parameters"].push_back({{"name", "Speed"}, {"type", "float"}});
                     c["layers"][0]["transitions"][0]["conditions"][0]["parameter"] = "Speed";
                 },
                 "bad.controller.json", "layers[0].transitions[0].conditions[0].mode"},
        BadAsset{"MissingClipFile", [](json& c, json&) { c["layers"][0]["states"][0]["clip"] = "gone.json"; },
                 "bad.controller.json", "layers[0].states[0].clip"},
        // Clip names the file system refuses, or that name no file.
        BadAsset{
            "ClipNameTooLongForTheFileSystem",
            [](json& c, json&) { c["layers"][0]["states"][0]["clip"] = std::string(5000, 'a') + ".json"; },
            "bad.controller.json", "layers[0].states[0].clip"},
        BadAsset{"ClipIsADevice", [](json& c, json&) { c["layers"][0]["states"][0]["clip"] = "/dev/zero"; },
                 "bad.controller.json", "layers[0].states[0].clip"},
        BadAsset{"ClipIsAFolder", [](json& c, json&) { c["layers"][0]["states"][0]["clip"] = "."; },
                 "bad.controller.json", "layers[0].states[0].clip"},
        BadAsset{"NegativeTransitionDuration",
                 [](json& c, json&) { c["layers"][0]["transitions"][0]["duration"] = -1; },
                 "bad.controller.json", "layers[0].transitions[0].duration"},
        BadAsset{"NegativeClipLength", [](json&, json& k) { k["length"] = -0.5; }, "clip.json", "length"},
        BadAsset{"EventAfterTheEnd", [](json&, json& k) { k["events"][0]["time"] = 2.0; }, "clip.json",
                 "events[0].time"},
        // A clip that moves nothing would leave the rig frozen in its rest pose.
        BadAsset{"ClipWithNoCurves", [](json&, json& k) { k["curves"] = json::array(); }, "clip.json",
                 "curves"},
        BadAsset{"ClipWithoutCurvesField", [](json&, json& k) { k.erase("curves"); }, "clip.json", "curves"},
        BadAsset{"UnknownProperty", [](json&, json& k) { k["curves"][0]["property"] = "colour"; },
                 "clip.json", "curves[0].property"},
        BadAsset{"UnknownTransform", [](json&, json& k) { k["curves"][0]["path"] = "Tail"; }, "clip.json",
                 "curves[0].path"},
        BadAsset{"BlendOnAnUnknownParameter",
                 [](json& c, json&) {
                     // Gives the empty Attack state a blend. Hit exists but is a trigger, while a
                     // blend axis needs a float. Both axes are wrong, and x is the one reported.
                     c["layers"][0]["states"][1]["blend"] = {
                         {"x", "Hit"},
                         {"y", "Hit"},
                         {"motions", json::array({{{"clip", "clip.json"}, {"at", {0, 0}}}})}};
                 },
                 "bad.controller.json", "layers[0].states[1].blend.x"},
        BadAsset{"BlendWithoutAPoint",
                 [](json& c, json&) {
                     // A float parameter makes both axes valid, so that loading gets as far as the
                     // motion's point, which has one number where two are needed.
                     c["parameters"].push_back({{"name", "Speed"}, {"type", "float"}});
                     c["layers"][0]["states"][1]["blend"] = {
                         {"x", "Speed"},
                         {"y", "Speed"},
                         {"motions", json::array({{{"clip", "clip.json"}, {"at", {0}}}})}};
                 },
                 "bad.controller.json", "layers[0].states[1].blend.motions[0].at"}),
    [](const ::testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.name); });

}  // namespace
