// Cost of the animation update: animators with two layers (locomotion and an upper-body
// layer) posing a 12-bone rig and firing events, per frame and per animator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using nlohmann::json;

// Receives the footstep events of the walk and run clips, so that the measured frames include
// calling a method on a component. The body is a bare increment to keep its own cost small.
class StepListener : public engine::Behaviour {
public:
    int steps = 0;
    void Footstep() { ++steps; }
};
// The clips name the method as text, so the spelling here has to match the "function" entries
// written by Clip.
ENGINE_CALLABLE(StepListener, Footstep);

// The order matters, because Clip picks bones by index range: 0 and 12 take them all, 5 and 4 take
// ArmL, ArmR, HandL and HandR.
const std::vector<std::string> kBones = {"Hips", "Spine", "Chest", "Neck", "Head", "ArmL",
                                         "ArmR", "HandL", "HandR", "LegL", "LegR", "Tail"};

// Builds one clip as JSON, with a rotation curve for each bone of the range. The range is not
// checked, so firstBone + bones must not exceed the 12 names.
json Clip(const std::string& name, float length, size_t firstBone, size_t bones, bool events) {
    json curves = json::array();
    for (size_t b = firstBone; b < firstBone + bones; ++b) {
        json keys = json::array();
        // Five keys split the clip into quarters: a length of 0.8 gives times 0, 0.2, 0.4, 0.6 and
        // 0.8. The first component swings 0, 10, 0, 10, 0 while the second climbs from 0 to 20, so
        // the pose keeps changing.
        for (int k = 0; k <= 4; ++k)
            keys.push_back({{"time", length * k / 4}, {"value", {10.0f * (k % 2), 5.0f * k, 0}}});
        curves.push_back({{"path", kBones[b]}, {"property", "localRotation"}, {"keys", keys}});
    }
    json ev = json::array();
    // Two events per pass, at a quarter and three quarters: for the 0.8 s walk, at 0.2 s and 0.6
    // s.
    if (events)
        ev = json::array({{{"time", length * 0.25f}, {"function", "Footstep"}},
                          {{"time", length * 0.75f}, {"function", "Footstep"}}});
    return {{"name", name}, {"length", length}, {"curves", curves}, {"events", ev}};
}

std::filesystem::path WriteController() {
    const auto dir = std::filesystem::temp_directory_path() / "wobbleton_anim_bench";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // before the controller is loaded. Files from an earlier run are overwritten.
    auto write = [&](const std::string& name, const json& j) { std::ofstream(dir / name) << j.dump(); };
    write("walk.json", Clip("Walk", 0.8f, 0, 12, true));
    write("run.json", Clip("Run", 0.6f, 0, 12, true));
    write("punch.json", Clip("Punch", 0.5f, 5, 4, false));
    write("idle_arms.json", Clip("ArmsIdle", 1.2f, 5, 4, false));
    // The first layer's clips move all 12 bones and the second layer's only the four arm and hand
    // bones, so those four are driven by both. The Speed values used below, 0 and 1, lie on either
    // side of the 0.5 threshold.
    json ctl = {
        {"parameters",
         json::array({{{"name", "Speed"}, {"type", "float"}}, {{"name", "Attack"}, {"type", "trigger"}}})},
        {"layers",
         json::array(
             {{{"name", "Locomotion"},
               {"defaultState", "Walk"},
               {"states", json::array({{{"name", "Walk"}, {"clip", "walk.json"}, {"loop", true}},
                                       {{"name", "Run"}, {"clip", "run.json"}, {"loop", true}}})},
               {"transitions",
                json::array(
                    {{{"from", "Walk"},
                      {"to", "Run"},
                      {"duration", 0.2},
                      {"conditions",
                       json::array({{{"parameter", "Speed"}, {"mode", "greater"}, {"threshold", 0.5}}})}},
                     {{"from", "Run"},
                      {"to", "Walk"},
                      {"duration", 0.2},
                      {"conditions",
                       json::array({{{"parameter", "Speed"}, {"mode", "less"}, {"threshold", 0.5}}})}}})}},
              {{"name", "UpperBody"},
               {"weight", 0.8},
               {"defaultState", "ArmsIdle"},
               {"states", json::array({{{"name", "ArmsIdle"}, {"clip", "idle_arms.json"}, {"loop", true}},
                                       {{"name", "Punch"}, {"clip", "punch.json"}}})},
               {"transitions",
                json::array(
                    {{{"from", "ArmsIdle"},
                      {"to", "Punch"},
                      {"duration", 0.1},
                      {"conditions", json::array({{{"parameter", "Attack"}}})}},
                     {{"from", "Punch"}, {"to", "ArmsIdle"}, {"duration", 0.1}, {"exitTime", 0.9}}})}}})}};
    write("fighter.controller.json", ctl);
    return dir / "fighter.controller.json";
}

void BM_Animators(benchmark::State& state) {
    // Static, so the files are written and loaded once for the process and the controller is
    // shared by the animators of each size.
    static const auto controller = engine::anim::AnimatorController::Load(WriteController());
    engine::World world;
    std::vector<engine::anim::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* o = world.CreateGameObject("Fighter");
        engine::Transform* parent = &o->transform();
        // The bones hang directly under the fighter, not under one another, which is why a curve's
        // path is just the bone's name.
        for (const auto& bone : kBones) world.CreateGameObject(bone, parent);
        o->AddComponent<StepListener>();
        auto* a = o->AddComponent<engine::anim::Animator>();
        a->SetController(controller);
        a->SetFloat("Speed", (i % 2) ? 1.0f : 0.0f);
        animators.push_back(a);
    }
    long frame = 0;
    for (auto _ : state) {
        // Keep both layers busy: speed changes and punches now and then.
        if (frame % 30 == 0)
            for (size_t i = 0; i < animators.size(); ++i) {
                // Every 30 frames, half a second of game time, the parity flips: animator 0 gets 0
                // at frame 0 and 1 at frame 30, and its neighbour the opposite. About half the
                // crowd therefore walks while the rest runs.
                animators[i]->SetFloat("Speed", ((frame / 30 + static_cast<long>(i)) % 2) ? 1.0f : 0.0f);
                // One animator in three punches: of 25, those numbered 0, 3 and so on up to 24,
                // which is 9.
                if (i % 3 == 0) animators[i]->SetTrigger("Attack");
            }
        world.Frame(1.0f / 60);
        ++frame;
    }
    // The rate counts animators updated per second and kInvert turns it into seconds per animator
    // and frame: 100 animators in a 200 microsecond frame give 2 microseconds.
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// If the cost grows in line with the crowd, per_animator stays about level over these four sizes.
BENCHMARK(BM_Animators)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
