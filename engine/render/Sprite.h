#pragma once
// An RGBA8 image drawn by sprite renderers and the overlay. The game's art is procedural,
// so the sprites it needs (emoji faces, stars, soft dots) are painted here.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

enum class EmojiFace { Happy, Laugh, Love, Cool, Sad, Angry, Cry, Dizzy };

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    // Throws std::invalid_argument when the pixel count does not match the size.
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const;
    uint64_t id() const { return id_; }
    Color PixelAt(int x, int y) const;

    static SpritePtr Emoji(EmojiFace face, int size = 64);
    static SpritePtr Star(const Color& color, int size = 64);
    static SpritePtr SoftDot(int size = 32);

    // A painted sprite: `paint` makes its width x height RGBA8 pixels when they are first asked
    // for (by a renderer), so a run that draws nothing, headless, never paints them.
    Sprite(std::string name, int width, int height, std::function<std::vector<uint8_t>()> paint);

private:
    std::string name_;
    int width_, height_;
    mutable std::once_flag painted_;
    mutable std::function<std::vector<uint8_t>()> paint_;
    mutable std::vector<uint8_t> pixels_;
    uint64_t id_;
};

}  // namespace engine::render
