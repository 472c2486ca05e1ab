#pragma once
// What the last frame cost: what the renderer submitted and the CPU time it took.
#include <string>

namespace engine::render {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int objectsDrawn = 0;    // renderers and batches that passed culling
    int objectsCulled = 0;   // left out by the frustum or a layer's distance
    double renderCpuMs = 0;  // CPU time of the render phase
    double frameCpuMs = 0;   // CPU time of the frame up to the end of drawing (no display wait)

    std::string ToString() const;
};

}  // namespace engine::render
