/*
 * Formats the counters and times as one line of text; snprintf cuts it at 255 characters to fit
 * the buffer.
 */
#include "engine/render/RenderStats.h"

#include <cstdio>

namespace engine::render {

std::string RenderStats::ToString() const {
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "draw calls %d, triangles %lld, objects %d drawn / %d culled, CPU frame %.2f ms (render %.2f ms)",
        drawCalls, triangles, objectsDrawn, objectsCulled, frameCpuMs, renderCpuMs);
    return buf;
}

}  // namespace engine::render
