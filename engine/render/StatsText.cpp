/*
 * Draws text as plain rectangles in the overlay, by letting stb_easy_font lay out the strokes at
 * the origin and then scaling and shifting each one; empty text adds nothing.
 */
#include "engine/render/StatsText.h"

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine::render {

void StatsText::Add(OverlayPass& overlay, float x, float y, const std::string& text, float scale,
                    const Color& color) {
    // stb_easy_font writes four vertices of 16 bytes (x, y, z, rgba) per stroke.
    std::vector<char> buffer(text.size() * 300 + 64);
    std::vector<char> copy(text.begin(), text.end());
    // The library takes a writable, null-terminated string, hence the copy.
    copy.push_back('\0');
    const int quads =
        stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float* v = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        // A vertex is 4 floats and a quad 16, so offset 8 is the third vertex. At scale 2 and x =
        // 10, corners at 3 and 4 give a left edge of 16 and a width of 2.
        const float* a = v + q * 16;      // first vertex
        const float* c = v + q * 16 + 8;  // opposite corner
        overlay.AddRect({x + a[0] * scale, y + a[1] * scale, (c[0] - a[0]) * scale, (c[1] - a[1]) * scale},
                        color);
    }
}

}  // namespace engine::render
