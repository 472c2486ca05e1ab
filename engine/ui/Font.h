#pragma once
// The interface font: a glyph atlas baked with stb_truetype from the DejaVu font
// (Debian package fonts-dejavu-core), and the layout of text into glyph quads.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

enum class TextAlign;

struct GlyphQuad {
    Rect rect;  // same units as the layout rectangle
    Vector2 uv0, uv1;
};

class Font {
public:
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Throws std::runtime_error naming the file and the package to install when the font
    // cannot be read.
    explicit Font(const std::string& path = DefaultPath, float bakePixelHeight = 64);
    // The process-wide interface font, loaded on first use.
    static Font& Default();

    int atlasWidth() const { return atlasSize_; }
    int atlasHeight() const { return atlasSize_; }
    // One byte of coverage per pixel.
    const std::vector<unsigned char>& atlas() const { return atlas_; }

    // Width of one line at a font size (glyphs outside the atlas count as '?').
    float LineWidth(const std::string& line, float fontSize) const;
    float LineHeight(float fontSize) const { return fontSize * 1.2f; }
    // Lays `text` out in `box` (lines broken at '\n', centred vertically).
    std::vector<GlyphQuad> Layout(const std::string& text, float fontSize, TextAlign align,
                                  const Rect& box) const;

private:
    struct Baked;
    std::shared_ptr<Baked> baked_;
    float bakeHeight_;
    int atlasSize_ = 512;
    std::vector<unsigned char> atlas_;
};

}  // namespace engine::ui
