#pragma once
// The OpenGL 3.3 core renderer (features OpenGL ES 3.0 also has): toon-ramp lighting with a
// rim light, one directional light with a shadow map, fog, procedural textures (checker,
// stripes, noise, water) with per-material offsets, ink outlines and the highlight effect
// (outline shell, additive glow shell, inner glow and overlay tint), camera-facing sprites
// and particles, and the 2D overlay.
//
// Needs a current GL context for its whole life (create it after the window, destroy it
// before). It draws to the window, or to an off-screen framebuffer after
// SetOffscreenTarget; the target stays bound after Draw so that later passes of the
// render phase (the interface) draw into it too.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::render {

class GlRenderer : public Renderer {
public:
    // Throws std::runtime_error naming the shader when one does not build.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const RenderFrame& frame, const OverlayPass& overlay, RenderStats& stats) override;
    bool usesGl() const override { return true; }

    // Draws one small piece in every pass and state the renderer uses (shadowed and not,
    // outline, glow, see-through, sprite, particle) into the current target and clears it
    // again. A software GL (Mesa's llvmpipe) compiles a shader for each such state at its
    // first draw, a few tenths of a second on one core; prepared here, the first frames of
    // a scene do not stall. Done by the second Draw on its own (the first frame is on
    // screen by then); call it earlier where the first drawn frame counts (screenshots).
    void Prepare();
    bool prepared() const { return prepared_; }

    // Renders into an off-screen framebuffer of this size from now on (0 × 0: the window).
    void SetOffscreenTarget(int width, int height);
    bool offscreen() const { return fbo_ != 0; }
    // The off-screen picture, RGBA8, top row first.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        std::weak_ptr<const Mesh> owner;
    };
    struct Texture {
        unsigned id = 0;
        uint64_t version = 0;
        std::weak_ptr<const Sprite> owner;
    };
    struct SurfaceUniforms;
    const GpuMesh& Upload(const MeshPtr& mesh);
    unsigned SpriteTexture(const SpritePtr& sprite);
    void ReleaseUnused();
    void ShadowPass(const RenderFrame& frame, const Matrix4& lightViewProj, RenderStats& stats);
    void SurfacePass(const RenderFrame& frame, const Matrix4& lightViewProj, bool shadows,
                     RenderStats& stats);
    void DrawItemGl(const DrawItem& d, RenderStats& stats, int mode, float extrude, const Color& color);
    void BillboardPass(const RenderFrame& frame, RenderStats& stats);
    void OverlayDraw(const OverlayPass& overlay, int width, int height, RenderStats& stats);

    unsigned surfaceProgram_ = 0, depthProgram_ = 0, billboardProgram_ = 0, overlayProgram_ = 0;
    std::unique_ptr<SurfaceUniforms> su_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int fboW_ = 0, fboH_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0;  // billboards and overlay, rebuilt every frame
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, Texture> spriteTextures_;
    std::unordered_map<uint32_t, Texture> overlayTextures_;
    unsigned whiteTex_ = 0;
    long frames_ = 0;
    bool prepared_ = false;
    long draws_ = 0;
    std::vector<float> scratch_;
};

}  // namespace engine::render
