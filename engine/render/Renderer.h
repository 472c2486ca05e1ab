#pragma once
// A rendering back end: the GL renderer for windows and screenshots, the null renderer
// for headless runs (no GL call, no window).
#include "engine/render/OverlayPass.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"

namespace engine::render {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame and then the overlay's quads; fills the draw-call and triangle counts.
    virtual void Draw(const RenderFrame& frame, const OverlayPass& overlay, RenderStats& stats) = 0;
    virtual bool usesGl() const = 0;
};

}  // namespace engine::render
