#pragma once
// The headless back end: draws nothing and touches no graphics API, but counts what the
// GL renderer would submit, so that culling and batching can be checked without a GPU.
#include "engine/render/Renderer.h"

namespace engine::render {

class NullRenderer : public Renderer {
public:
    void Draw(const RenderFrame& frame, const OverlayPass& overlay, RenderStats& stats) override;
    bool usesGl() const override { return false; }
    int framesDrawn() const { return frames_; }
    const RenderFrame& lastFrame() const { return last_; }

private:
    int frames_ = 0;
    RenderFrame last_;
};

}  // namespace engine::render
