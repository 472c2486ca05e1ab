#pragma once
// 2D drawing over the 3D scene, for the interface and the stats overlay.
//
// Coordinates are drawable pixels with the origin at the top left, y downwards. A quad is
// a coloured rectangle, optionally textured from an overlay texture (RGBA8 pixels uploaded
// through CreateTexture), optionally clipped to a rectangle. Quads are drawn in the order
// they were added, after the 3D scene and before the end of the render phase.
//
// Two ways to feed it:
//  - AddQuad during the frame (before the render phase): drawn this frame, then cleared;
//  - AddLayer(callback): called every frame at drawing time, to add that frame's quads.
// Works the same with the null renderer (nothing is drawn, the quads can be inspected).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct OverlayRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct OverlayQuad {
    OverlayRect rect;
    Color color = Color::White();
    uint32_t texture = 0;  // 0: plain colour; else an id from CreateTexture
    Vector2 uv0{0, 0}, uv1{1, 1};
    bool clipped = false;
    OverlayRect clip;  // pixels, used when `clipped`
};

struct OverlayTexture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 1;
};

class OverlayPass {
public:
    // Throws std::invalid_argument when the pixel count does not match the size.
    uint32_t CreateTexture(int width, int height, std::vector<uint8_t> rgba);
    void UpdateTexture(uint32_t id, int width, int height, std::vector<uint8_t> rgba);
    void DestroyTexture(uint32_t id);
    const OverlayTexture* FindTexture(uint32_t id) const;

    void AddQuad(const OverlayQuad& quad) { quads_.push_back(quad); }
    void AddRect(const OverlayRect& r, const Color& c) { quads_.push_back({r, c}); }
    using Layer = std::function<void(OverlayPass&)>;
    int AddLayer(Layer layer);
    void RemoveLayer(int handle);

    // Runs the layers; the renderer then draws `quads()` and calls EndFrame.
    void Collect();
    const std::vector<OverlayQuad>& quads() const { return quads_; }
    void EndFrame() { quads_.clear(); }
    const std::map<uint32_t, OverlayTexture>& textures() const { return textures_; }

private:
    std::vector<OverlayQuad> quads_;
    std::map<int, Layer> layers_;
    int nextLayer_ = 1;
    std::map<uint32_t, OverlayTexture> textures_;
    uint32_t nextTexture_ = 1;
};

}  // namespace engine::render
