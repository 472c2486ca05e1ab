/*
 * Bakes the printable ASCII glyphs into one square coverage bitmap at a fixed pixel height, then
 * measures and lays out text by scaling those baked metrics to the wanted size. Text of different
 * sizes therefore shares one atlas, and Layout returns quads whose texture coordinates point into
 * it.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include "engine/ui/Text.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::ui {

namespace {
constexpr int FirstChar = 32;
constexpr int CharCount = 95;  // printable ASCII
}  // namespace

struct Font::Baked {
    stbtt_bakedchar chars[CharCount];
};

Font::Font(const std::string& path, float bakePixelHeight)
    : baked_(std::make_shared<Baked>()), bakeHeight_(bakePixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("The interface font " + path +
                                 " is missing; install the Debian package fonts-dejavu-core.");
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    atlas_.assign(static_cast<size_t>(atlasSize_ * atlasSize_), 0);
    const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, bakePixelHeight, atlas_.data(), atlasSize_,
                                          atlasSize_, FirstChar, CharCount, baked_->chars);
    // The baker returns a positive row only when every glyph fitted into the bitmap.
    if (rows <= 0)
        throw std::runtime_error(
            "The interface font " + path +
            " could not be read as a TrueType font; reinstall the Debian package fonts-dejavu-core.");
}

Font& Font::Default() {
    // Built once on the first call; if loading throws, the next call tries again.
    static Font font;
    return font;
}

namespace {
// Works on bytes: each byte of a multi-byte UTF-8 character becomes its own '?'. The unsigned cast
// keeps bytes above 127 from turning negative.
int Index(char c) {
    const int i = static_cast<unsigned char>(c) - FirstChar;
    return (i < 0 || i >= CharCount) ? ('?' - FirstChar) : i;
}
}  // namespace

float Font::LineWidth(const std::string& line, float fontSize) const {
    // Baked metrics are in pixels of the bake height, so size 32 from a bake of 64 halves them.
    const float k = fontSize / bakeHeight_;
    float w = 0;
    for (char c : line) w += baked_->chars[Index(c)].xadvance * k;
    return w;
}

std::vector<GlyphQuad> Font::Layout(const std::string& text, float fontSize, TextAlign align,
                                    const Rect& box) const {
    // Starts with one line, so empty text still counts as a line and a trailing newline adds an
    // empty one.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    const float k = fontSize / bakeHeight_;
    const float lineH = LineHeight(fontSize);
    const float total = lineH * static_cast<float>(lines.size());
    // In a box at y 0 of height 100, two lines of size 20 take 48 units, so the block starts at 26
    // and the baselines fall at 45 and 69.
    float baseline = box.y + (box.h - total) * 0.5f + fontSize * 0.95f;
    std::vector<GlyphQuad> out;
    for (const auto& line : lines) {
        const float w = LineWidth(line, fontSize);
        float x = align == TextAlign::Left    ? box.x
                  : align == TextAlign::Right ? box.x + box.w - w
                                              : box.x + (box.w - w) * 0.5f;
        for (char c : line) {
            const stbtt_bakedchar& b = baked_->chars[Index(c)];
            // A space yields no quad but still moves x on by its advance.
            if (c != ' ') {
                GlyphQuad q;
                // Baked offsets run from the pen position on the baseline to the glyph's top-left
                // corner, with y downwards, so yoff is usually negative.
                q.rect = {x + b.xoff * k, baseline + b.yoff * k, static_cast<float>(b.x1 - b.x0) * k,
                          static_cast<float>(b.y1 - b.y0) * k};
                q.uv0 = {static_cast<float>(b.x0) / static_cast<float>(atlasSize_),
                         static_cast<float>(b.y0) / static_cast<float>(atlasSize_)};
                q.uv1 = {static_cast<float>(b.x1) / static_cast<float>(atlasSize_),
                         static_cast<float>(b.y1) / static_cast<float>(atlasSize_)};
                out.push_back(q);
            }
            x += b.xadvance * k;
        }
        baseline += lineH;
    }
    return out;
}

}  // namespace engine::ui
