#pragma once
// Draws the interface over the 3D scene with OpenGL 3.3 (through libepoxy), as the last
// thing of the render phase. Shapes (round, ring, rounded, pie fill) are drawn by the
// fragment shader, text from the font atlas and pictures from their sprites, in one draw
// call per run of quads that share a texture.
// It draws only once a GL context has been handed to it (windowed runs, screenshots);
// headless worlds never touch GL.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class World;
}

namespace engine::ui {

class UiRenderer : public System {
public:
    explicit UiRenderer(World& world);
    ~UiRenderer() override;
    int Order() const override { return 10000; }
    void Render() override;

    // Call with the window's GL context current. Throws std::runtime_error when the
    // shaders cannot be built or the font is missing.
    void InitGl();
    void ReleaseGl();
    bool ready() const { return program_ != 0; }
    // Size of the window in points (pointer space) and of its drawable in pixels.
    void SetViewport(Vector2 points, Vector2 pixels) {
        points_ = points;
        pixels_ = pixels;
    }
    // World-space canvases (health bars, names) are seen through the camera that renders
    // the 3D scene; this fixes another view-projection instead (tests, tools).
    void SetWorldCamera(const Matrix4& viewProjection) {
        viewProjection_ = viewProjection;
        fixedCamera_ = true;
    }
    void ClearWorldCamera() { fixedCamera_ = false; }
    // Draws the current layout now (the render phase calls this).
    void Draw();
    size_t lastQuadCount() const { return lastQuads_; }
    // What the last Draw submitted, for the frame statistics.
    int lastDrawCalls() const { return lastDrawCalls_; }
    long long lastTriangles() const { return lastTriangles_; }

private:
    World& world_;
    Vector2 points_{1920, 1080}, pixels_{1920, 1080};
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
    int uScreen_ = -1, uAtlas_ = -1;
    void Append(const UiQuad& q, const Vector2 corners[4]);
    unsigned TextureFor(const render::Sprite& sprite);
    // Runs of quads that share a texture, drawn in order.
    struct Batch {
        unsigned texture;
        size_t firstVertex, vertexCount;
    };
    std::vector<Batch> batches_;
    std::map<uint64_t, unsigned> pictures_;  // sprite id -> GL texture
    void AppendWorldCanvases();
    Matrix4 viewProjection_{1.0f};
    bool fixedCamera_ = false;
    std::vector<float> vertices_;
    size_t lastQuads_ = 0;
    int lastDrawCalls_ = 0;
    long long lastTriangles_ = 0;
};

}  // namespace engine::ui
