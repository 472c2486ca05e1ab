#pragma once
// Text for the stats overlay, as plain rectangles (stb_easy_font), so it needs no font
// texture and draws with any renderer.
#include <string>

#include "engine/render/OverlayPass.h"

namespace engine::render {

class StatsText {
public:
    // Adds the text's strokes at (x, y) pixels, each stroke `scale` pixels thick.
    static void Add(OverlayPass& overlay, float x, float y, const std::string& text, float scale,
                    const Color& color);
};

}  // namespace engine::render
