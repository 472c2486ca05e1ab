#pragma once
// The render phase of the frame: picks the camera that renders, gathers what it sees
// (mesh renderers, static batches, sprites, particles) with frustum and per-layer
// distance culling, hands that to the renderer, then draws the 2D overlay.
//
// A world starts with the null renderer (headless: no GL, no window). Windowed runs and
// screenshots install a GlRenderer. The interface's own GL drawer (engine/ui UiRenderer)
// runs later in the same phase and draws into the same target.
#include <chrono>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DynamicBatching.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"

namespace engine {
class Component;
class GameObject;
class World;
namespace platform {
class Window;
}
}  // namespace engine

namespace engine::render {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class StaticBatch;

class RenderSystem : public System {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    int Order() const override { return 5000; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Rendering; }
    void Render() override;
    void EndOfFrame() override;

    RenderSettings settings;
    // Off: the render phase does nothing (screenshots skip the frames before the shot).
    bool renderingEnabled = true;
    bool statsOverlay = false;  // F3 in a window
    // Alike moving pieces (fighters' parts) drawn together; see DynamicBatcher.
    bool dynamicBatching = true;
    void ToggleStatsOverlay() { statsOverlay = !statsOverlay; }

    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& renderer() { return *renderer_; }
    // Size of the target in pixels (a window's drawable follows it automatically).
    void SetViewport(int width, int height);
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }
    // Drawn frames are presented on this window at the end of each frame; F3 and the
    // drawable size are taken from it. Null detaches.
    void AttachWindow(platform::Window* window) { window_ = window; }

    OverlayPass& overlay() { return overlay_; }
    const RenderStats& stats() const { return stats_; }
    long framesRendered() const { return framesRendered_; }

    // Whether anyone sees this world's frames: a window, a GL target (screenshots), or `watched`
    // (a test standing in for a viewer). A headless run shows nothing, so work done only for the
    // picture (labels turned and sized to the camera, scenery faded out of the view) can wait.
    static bool Shown(const World& world);
    bool watched = false;

    // The camera that renders: the highest priority among those switched on.
    Camera* ActiveCamera() const;
    // What the active camera would draw now, without drawing it.
    RenderFrame Collect(RenderStats* counts = nullptr) const;

private:
    // The world's render components, in the world's order, from one pass over it.
    struct Parts {
        std::vector<Light*> lights;
        std::vector<StaticBatch*> batches;
        std::vector<MeshRenderer*> meshes;
        std::vector<SpriteRenderer*> sprites;
        std::vector<ParticleSystem*> particles;
    };
    void Gather(Parts& parts) const;
    HighlightLook LookOf(const GameObject& o) const;
    // Which render kinds a component's type is, worked out once per type: casting every
    // component of the world to each kind every frame cost more than the drawing.
    uint8_t KindOf(const Component& c) const;
    mutable std::unordered_map<const std::type_info*, uint8_t> kinds_;

    void AddStatsOverlay();
    World& world_;
    std::unique_ptr<Renderer> renderer_;
    OverlayPass overlay_;
    DynamicBatcher batcher_;
    RenderStats stats_;
    platform::Window* window_ = nullptr;
    int width_ = 1280, height_ = 720;
    long framesRendered_ = 0;
    std::chrono::steady_clock::time_point lastFrameEnd_{};
    bool haveLastFrame_ = false;
};

}  // namespace engine::render
