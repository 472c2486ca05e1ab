/*
 * Keeps RGBA8 images that either arrive with their pixels or are painted the first time someone
 * asks for them. The built-in pictures are layered from signed distance shapes on a small canvas,
 * each fill blending over the ones before, so the order of fills decides what is on top. Their
 * factories only record a painter and return at once. The first call to pixels() runs it through a
 * cache shared by the whole process, after which the sprite holds its own copy.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace engine::render {

namespace {
// Starts at 1, and each sprite takes a new number even when its picture comes from the cache, so
// equal pixels do not mean equal ids. Atomic, so that sprites can be made on several threads.
std::atomic<uint64_t> nextSpriteId{1};

// A small painter: shapes are signed distance functions in a [-1, 1] square, y up,
// blended over with one pixel of antialiasing.
class Canvas {
public:
    // Four zero bytes per pixel: the canvas starts fully transparent.
    explicit Canvas(int size) : size_(size), px_(static_cast<size_t>(size * size) * 4, 0) {}
    void Fill(const std::function<float(float, float)>& sdf, const Color& c) {
        // The width of one pixel in shape units, as the square is 2 units across: 0.03125 at size
        // 64.
        const float aa = 2.0f / size_;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Samples the pixel's centre and flips y, since row 0 is the top: at size 64 the
                // first pixel is at about (-0.984, 0.984).
                const float u = (x + 0.5f) / size_ * 2 - 1, v = 1 - (y + 0.5f) / size_ * 2;
                // A distance of 0 covers half the pixel; half a pixel inside covers it fully, half
                // a pixel outside not at all.
                const float cover = std::clamp(0.5f - sdf(u, v) / aa, 0.0f, 1.0f) * c.a;
                if (cover <= 0) continue;
                uint8_t* p = &px_[(static_cast<size_t>(y) * size_ + x) * 4];
                const float dstA = p[3] / 255.0f;
                const float outA = cover + dstA * (1 - cover);
                const float src[3] = {c.r, c.g, c.b};
                for (int i = 0; i < 3; ++i) {
                    const float dst = p[i] / 255.0f;
                    // Colours are stored without alpha multiplied in, hence the division. White at
                    // half cover on an empty pixel gives 0.5 / 0.5 = 1, so it stays 255 with alpha
                    // 128 and the edge does not darken.
                    const float out = outA > 0 ? (src[i] * cover + dst * dstA * (1 - cover)) / outA : 0;
                    p[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
                }
                p[3] = static_cast<uint8_t>(std::lround(outA * 255));
            }
    }
    // Moves the pixels out, so the canvas is finished afterwards.
    std::vector<uint8_t> Take() { return std::move(px_); }

private:
    int size_;
    std::vector<uint8_t> px_;
};

// Like the other shapes, negative inside, zero on the edge and positive outside.
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hx and hy are half sizes. Outside, the first term is the distance to the nearest edge or corner;
// inside it is 0 and the second gives the negative distance to the nearest side.
float Box(float x, float y, float cx, float cy, float hx, float hy) {
    const float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
// An arc of a ring: the part of the circle's band below (smile) or above (frown) its centre.
float Arc(float x, float y, float cx, float cy, float r, float width, bool lower) {
    // The width counts to both sides of the radius, so the stroke is twice as thick as the number.
    const float band = std::abs(std::hypot(x - cx, y - cy) - r) - width;
    const float side = lower ? (y - cy) : (cy - y);
    // Taking the larger value intersects the two shapes; the 0.05 ends the arc a little short of
    // the centre's height.
    return std::max(band, side + 0.05f);
}
float Heart(float x, float y, float cx, float cy, float s) {
    x = (x - cx) / s;
    y = (y - cy) / s;
    const float lobes = std::min(Circle(x, y, -0.5f, 0.3f, 0.55f), Circle(x, y, 0.5f, 0.3f, 0.55f));
    const float tip = std::max(std::abs(x) * 0.8f + (y + 0.1f) * 0.6f - 0.6f, -y - 1.1f);
    // The shape was measured in coordinates divided by s, so the result is scaled back; otherwise
    // the soft edge would no longer be one pixel wide.
    return std::min(lobes, tip) * s;
}
float StarShape(float x, float y, float outer, float inner) {
    // The arguments are swapped so that angle 0 points straight up, which puts a tip at the top.
    const float a = std::atan2(x, y), r = std::hypot(x, y);
    const float sector = 6.2831853f / 5;
    // 0 in the direction of a tip and 1 halfway between two tips, 36 degrees away. The added full
    // turn keeps fmod's argument positive for angles down to minus half a turn.
    const float t = std::abs(std::fmod(a + 6.2831853f + sector / 2, sector) - sector / 2) / (sector / 2);
    const float edge = inner + (outer - inner) * (1 - t);
    // Measured along the ray from the centre, so the sign is exact but the distance to a slanted
    // edge is approximate.
    return r - edge;
}

// Every scene load paints the same few sprites again (each match's HUD, chat and menu): the
// pixels are painted once per process, when a renderer first asks for them (the painter keeps
// copies of what it needs); each call still gets a sprite of its own.
template <class Paint>
SpritePtr Painted(const char* name, std::vector<float> params, int size, Paint paint) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::vector<float>, int>, std::vector<uint8_t>> painted;
    // The params must list every value besides the size that changes the picture; one left out
    // would hand a sprite the pixels of another.
    auto key = std::make_tuple(std::string(name), std::move(params), size);
    return std::make_shared<Sprite>(name, size, size, [key = std::move(key), paint]() mutable {
        // Held while painting, so threads wanting the same picture paint it once.
        std::lock_guard lock(mutex);
        auto it = painted.find(key);
        if (it == painted.end()) it = painted.emplace(key, paint()).first;
        // Returns a copy, because the sprite moves the result into itself and the cached pixels
        // must survive for the next one.
        return it->second;
    });
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), id_(nextSpriteId++) {
    // Tests the member, since the parameter has been moved from. A size of 2x2 needs 16 bytes.
    if (width <= 0 || height <= 0 || pixels_.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("sprite \"" + name_ + "\": expected " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA8 pixels, got " +
                                    std::to_string(pixels_.size()) + " bytes");
}

Sprite::Sprite(std::string name, int width, int height, std::function<std::vector<uint8_t>()> paint)
    : name_(std::move(name)), width_(width), height_(height), paint_(std::move(paint)), id_(nextSpriteId++) {
    // An empty painter has to be refused here: pixels() takes it to mean that the pixels were
    // given. The byte count can only be checked once the painter has run.
    if (width <= 0 || height <= 0 || !paint_)
        throw std::invalid_argument("sprite \"" + name_ +
                                    "\": expected a size of at least 1x1 and a painter, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
}

const std::vector<uint8_t>& Sprite::pixels() const {
    // Concurrent first callers wait for one painting. If it throws, the flag stays unset and the
    // painter is kept, so the next call tries again.
    std::call_once(painted_, [this] {
        if (!paint_) return;  // made with its pixels
        std::vector<uint8_t> made = paint_();
        if (made.size() != static_cast<size_t>(width_) * height_ * 4)
            throw std::logic_error("sprite \"" + name_ + "\": painted " + std::to_string(made.size()) +
                                   " bytes for " + std::to_string(width_) + "x" + std::to_string(height_) +
                                   " RGBA8 pixels");
        pixels_ = std::move(made);
        paint_ = nullptr;
    });
    return pixels_;
}

Color Sprite::PixelAt(int x, int y) const {
    // The caller must keep x and y inside the image; nothing is checked here. With a width of 64,
    // pixel (3, 2) starts at byte 524.
    const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

SpritePtr Sprite::Emoji(EmojiFace face, int size) {
    // The painter captures by value because it runs after this function has returned.
    return Painted("Emoji", {static_cast<float>(face)}, size, [=] {
        Canvas c(size);
        const Color ink(0.25f, 0.15f, 0.05f, 1), yellow(1, 0.82f, 0.2f, 1), white(1, 1, 1, 1);
        const bool sadFace = face == EmojiFace::Sad || face == EmojiFace::Cry;
        const Color skin = face == EmojiFace::Angry ? Color(1, 0.45f, 0.25f, 1) : yellow;
        c.Fill([](float x, float y) { return Circle(x, y, 0, 0, 0.95f); }, ink);
        // The smaller disc over the ink one leaves a rim 0.08 wide, about 2.5 pixels at size 64.
        c.Fill([](float x, float y) { return Circle(x, y, 0, 0, 0.87f); }, skin);
        switch (face) {
            case EmojiFace::Love:
                for (float s : {-1.0f, 1.0f})
                    c.Fill([s](float x, float y) { return Heart(x, y, s * 0.35f, 0.25f, 0.22f); },
                           Color(0.9f, 0.1f, 0.2f, 1));
                break;
            case EmojiFace::Cool:
                c.Fill([](float x, float y) { return Box(x, y, 0, 0.25f, 0.7f, 0.05f); }, ink);
                for (float s : {-1.0f, 1.0f})
                    c.Fill([s](float x, float y) { return Box(x, y, s * 0.35f, 0.18f, 0.25f, 0.15f); }, ink);
                break;
            case EmojiFace::Dizzy:
                for (float s : {-1.0f, 1.0f})
                    c.Fill(
                        [s](float x, float y) {
                            const float dx = x - s * 0.35f, dy = y - 0.25f;
                            // The nearer of two diagonals makes a cross; 0.7071 turns the
                            // coordinate difference into a true distance, and the disc of radius
                            // 0.18 trims the ends.
                            return std::max(std::min(std::abs(dx - dy), std::abs(dx + dy)) * 0.7071f - 0.05f,
                                            std::hypot(dx, dy) - 0.18f);
                        },
                        ink);
                break;
            case EmojiFace::Laugh:
                for (float s : {-1.0f, 1.0f})
                    c.Fill([s](float x, float y) { return Arc(x, y, s * 0.35f, 0.2f, 0.14f, 0.05f, true); },
                           ink);
                break;
            // Happy, Sad, Angry and Cry share plain round eyes.
            default:
                for (float s : {-1.0f, 1.0f})
                    c.Fill([s](float x, float y) { return Circle(x, y, s * 0.33f, 0.25f, 0.11f); }, ink);
                break;
        }
        if (face == EmojiFace::Angry)
            for (float s : {-1.0f, 1.0f})
                c.Fill(
                    [s](float x, float y) {
                        const float dx = x - s * 0.33f, dy = y - 0.48f + s * dx * 0.5f * s;
                        return Box(dx, dy, 0, 0, 0.2f, 0.04f);
                    },
                    ink);
        if (face == EmojiFace::Laugh) {
            // The half plane keeps the disc's lower part. The white fill is smaller and starts
            // lower, leaving an ink border around it.
            c.Fill([](float x, float y) { return std::max(Circle(x, y, 0, -0.1f, 0.5f), y + 0.1f); }, ink);
            c.Fill([](float x, float y) { return std::max(Circle(x, y, 0, -0.1f, 0.42f), y + 0.14f); },
                   white);
        } else if (sadFace || face == EmojiFace::Angry) {
            c.Fill([](float x, float y) { return Arc(x, y, 0, -0.6f, 0.35f, 0.05f, false); }, ink);
        } else {
            c.Fill([](float x, float y) { return Arc(x, y, 0, -0.05f, 0.45f, 0.06f, true); }, ink);
        }
        if (face == EmojiFace::Cry)
            c.Fill([](float x, float y) { return Circle(x, y, 0.4f, -0.05f, 0.1f); },
                   Color(0.3f, 0.6f, 1, 1));
        return c.Take();
    });
}

SpritePtr Sprite::Star(const Color& color, int size) {
    // All four colour channels are in the key, so each tint and opacity is painted separately.
    return Painted("Star", {color.r, color.g, color.b, color.a}, size, [=] {
        Canvas c(size);
        c.Fill([](float x, float y) { return StarShape(x, y, 0.95f, 0.42f); },
               Color(0.35f, 0.2f, 0.05f, color.a));
        // Drawn over the larger dark star, whose uncovered margin becomes the outline.
        c.Fill([](float x, float y) { return StarShape(x, y, 0.78f, 0.33f); }, color);
        return c.Take();
    });
}

SpritePtr Sprite::SoftDot(int size) {
    return Painted("SoftDot", {}, size, [=] {
        // Every byte starts at 255, so the dot is white throughout and only its alpha is changed
        // below.
        std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
                const float a = std::clamp(1 - std::hypot(u, v), 0.0f, 1.0f);
                // Squaring makes the fade steeper near the middle: halfway out, 0.25 * 255 is cut
                // to 63. The corners lie beyond the radius and are clamped to 0.
                px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(a * a * 255);
            }
        return px;
    });
}

}  // namespace engine::render
