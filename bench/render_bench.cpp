// Static batching: a 300-object arena drawn off-screen (GL, 1280x720), once as separate
// renderers and once combined per material, in the same run. Reports draw calls and CPU
// frame time of both, and their ratios. Without a display a private Xvfb is started;
// the Mesa software rasteriser then does the GPU's work on the CPU as well.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/VirtualDisplay.h"

namespace {
using namespace engine;
using namespace engine::render;

struct Gl {
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<platform::Window> window;
    std::string error;
    Gl() {
        if (!VirtualDisplay::HaveDisplay()) display = VirtualDisplay::Start(error);
        platform::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        if (VirtualDisplay::HaveDisplay()) window = platform::Window::Open(o, error);
    }
};

Gl& SharedGl() {
    static Gl gl;
    return gl;
}

// A floating arena: floor tiles, posts, crates, barrels and rocks, six materials.
std::unique_ptr<World> MakeArena(bool batched, bool gl = true) {
    auto world = std::make_unique<World>();
    GameObject* cam = world->CreateGameObject("Camera");
    cam->transform().SetPosition({0, 22, -26});
    cam->transform().LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = world->CreateGameObject("Sun");
    sun->transform().SetRotation(math::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    MaterialPtr mats[6];
    const Color colours[6] = {{0.4f, 0.8f, 0.3f},  {0.6f, 0.5f, 0.4f}, {0.9f, 0.5f, 0.2f},
                              {0.8f, 0.8f, 0.85f}, {0.3f, 0.5f, 0.9f}, {0.9f, 0.85f, 0.3f}};
    for (int i = 0; i < 6; ++i) {
        mats[i] = std::make_shared<Material>();
        mats[i]->color = colours[i];
        if (i == 0) mats[i]->texture = ProceduralTexture::Checker;
    }
    // Low-poly scenery pieces (12 to 180 triangles), as arena props are.
    const MeshPtr meshes[4] = {MeshBuilder().AddRoundedBox({1.8f, 0.4f, 1.8f}, 0.1f, 1).Build(),
                               MeshBuilder().AddCylinder(0.3f, 2, 12).Build(), MeshBuilder::Box({1, 1, 1}),
                               MeshBuilder().AddSphere(0.6f, 12, 8).Build()};
    GameObject* arena = world->CreateGameObject("Arena");
    for (int i = 0; i < 300; ++i) {
        GameObject* o = world->CreateGameObject("Piece", &arena->transform());
        o->transform().SetPosition({static_cast<float>(i % 20) * 2 - 19, static_cast<float>(i % 4) * 0.5f,
                                    static_cast<float>(i / 20) * 2 - 14});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = meshes[i % 4];
        r->material = mats[i % 6];
        r->isStatic = true;
    }
    if (batched) StaticBatching::Combine(*arena);
    auto& render = world->GetSystem<RenderSystem>();
    // The plain arena draws every piece on its own (no merging of alike pieces per frame either).
    render.dynamicBatching = batched;
    if (gl) {
        auto renderer = std::make_unique<GlRenderer>();
        renderer->SetOffscreenTarget(1280, 720);
        render.SetRenderer(std::move(renderer));
    }
    render.SetViewport(1280, 720);
    world->AdvanceFrames(2);  // uploads
    return world;
}

// One frame: the world's whole frame on the CPU, then the GL queue drained.
double FrameMs(World& w) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Frame(1.0f / 60.0f);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StaticBatchingArena(benchmark::State& state) {
    Gl& gl = SharedGl();
    if (!gl.window) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    auto plain = MakeArena(false);
    auto batched = MakeArena(true);
    double plainMs = 0, batchedMs = 0, plainSubmit = 0, batchedSubmit = 0;
    long frames = 0;
    for (auto _ : state) {
        plainMs += FrameMs(*plain);
        plainSubmit += plain->GetSystem<RenderSystem>().stats().renderCpuMs;
        batchedMs += FrameMs(*batched);
        batchedSubmit += batched->GetSystem<RenderSystem>().stats().renderCpuMs;
        ++frames;
    }
    const RenderStats& a = plain->GetSystem<RenderSystem>().stats();
    const RenderStats& b = batched->GetSystem<RenderSystem>().stats();
    const double n = static_cast<double>(frames ? frames : 1);
    state.counters["calls_unbatched"] = a.drawCalls;
    state.counters["calls_batched"] = b.drawCalls;
    state.counters["calls_ratio"] = static_cast<double>(a.drawCalls) / b.drawCalls;
    state.counters["frame_ms_unbatched"] = plainMs / n;
    state.counters["frame_ms_batched"] = batchedMs / n;
    state.counters["frame_ratio"] = plainMs / batchedMs;
    state.counters["render_ms_unbatched"] = plainSubmit / n;
    state.counters["render_ms_batched"] = batchedSubmit / n;
    state.counters["render_ratio"] = plainSubmit / batchedSubmit;
    state.counters["triangles"] = static_cast<double>(b.triangles);
}
BENCHMARK(BM_StaticBatchingArena)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine's own share: gathering and culling what the camera sees, with the null
// renderer (no driver cost), for the same two arenas.
void BM_StaticBatchingArenaEngineSide(benchmark::State& state) {
    auto plain = MakeArena(false, false);
    auto batched = MakeArena(true, false);
    double plainMs = 0, batchedMs = 0;
    long frames = 0;
    for (auto _ : state) {
        plain->Frame(1.0f / 60.0f);
        plainMs += plain->GetSystem<RenderSystem>().stats().renderCpuMs;
        batched->Frame(1.0f / 60.0f);
        batchedMs += batched->GetSystem<RenderSystem>().stats().renderCpuMs;
        ++frames;
    }
    const double n = static_cast<double>(frames ? frames : 1);
    state.counters["calls_unbatched"] = plain->GetSystem<RenderSystem>().stats().drawCalls;
    state.counters["calls_batched"] = batched->GetSystem<RenderSystem>().stats().drawCalls;
    state.counters["render_ms_unbatched"] = plainMs / n;
    state.counters["render_ms_batched"] = batchedMs / n;
    state.counters["render_ratio"] = plainMs / batchedMs;
}
BENCHMARK(BM_StaticBatchingArenaEngineSide)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
