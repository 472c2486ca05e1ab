#include "engine/render/NullRenderer.h"

namespace engine::render {

void NullRenderer::Draw(const RenderFrame& frame, const OverlayPass& overlay, RenderStats& stats) {
    ++frames_;
    last_ = frame;
    // The same accounting as the GL renderer: one call per surface, one per outline or
    // highlight shell, a run of sprites, the particles, one overlay batch.
    for (const auto* list : {&frame.opaque, &frame.transparent})
        for (const DrawItem& d : *list) {
            // A highlight's outline takes the place of the material's own.
            const bool highlightOutline = d.highlight.on && d.highlight.outline > 0;
            int calls = 1;
            if (highlightOutline || (d.material && d.material->outlineWidth > 0)) ++calls;
            if (d.highlight.on && d.highlight.glow > 0) ++calls;
            stats.drawCalls += calls;
            stats.triangles += static_cast<long long>(d.indexCount / 3) * calls;
        }
    // The shadow pass draws each shadow caster once more.
    if (frame.view.hasCamera && frame.light.shadows)
        for (const DrawItem& d : frame.opaque)
            if (d.castShadows && !(d.material && d.material->unlit)) {
                ++stats.drawCalls;
                stats.triangles += d.indexCount / 3;
            }
    // Consecutive sprites of one picture share a call, and all particle effects share one.
    for (size_t i = 0; i < frame.sprites.size(); ++i)
        if (i == 0 || frame.sprites[i].sprite != frame.sprites[i - 1].sprite) ++stats.drawCalls;
    size_t particles = 0;
    for (const auto& b : frame.particles) particles += b.particles.size();
    if (particles) ++stats.drawCalls;
    stats.triangles += static_cast<long long>(frame.sprites.size()) * 2;
    for (const auto& b : frame.particles) stats.triangles += static_cast<long long>(b.particles.size()) * 2;
    if (!overlay.quads().empty()) ++stats.drawCalls;
}

}  // namespace engine::render
