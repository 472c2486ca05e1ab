/*
 * Keeps the overlay's textures and layer callbacks in maps keyed by numbers from rising counters,
 * so removing an entry does not free its number for the next one. Collect hands this pass to the
 * callbacks, whose quads join those already queued until EndFrame clears the list.
 */
#include "engine/render/OverlayPass.h"

#include <stdexcept>
#include <string>

namespace engine::render {

namespace {
void CheckPixels(int w, int h, const std::vector<uint8_t>& rgba) {
    // The sign tests run first, so the cast gets a positive width. A 2x3 texture needs 2 * 3 * 4 =
    // 24 bytes.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4)
        throw std::invalid_argument("overlay texture: expected " + std::to_string(w) + "x" +
                                    std::to_string(h) + " RGBA8 pixels, got " + std::to_string(rgba.size()) +
                                    " bytes");
}
}  // namespace

uint32_t OverlayPass::CreateTexture(int width, int height, std::vector<uint8_t> rgba) {
    CheckPixels(width, height, rgba);
    const uint32_t id = nextTexture_++;
    textures_[id] = {width, height, std::move(rgba), 1};
    return id;
}

void OverlayPass::UpdateTexture(uint32_t id, int width, int height, std::vector<uint8_t> rgba) {
    CheckPixels(width, height, rgba);
    auto it = textures_.find(id);
    if (it == textures_.end())
        throw std::invalid_argument("overlay texture " + std::to_string(id) + " does not exist");
    // The old version is read before the entry is overwritten, so a first update turns 1 into 2
    // under the same id.
    it->second = {width, height, std::move(rgba), it->second.version + 1};
}

void OverlayPass::DestroyTexture(uint32_t id) {
    textures_.erase(id);
}

const OverlayTexture* OverlayPass::FindTexture(uint32_t id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

int OverlayPass::AddLayer(Layer layer) {
    const int h = nextLayer_++;
    layers_[h] = std::move(layer);
    return h;
}

void OverlayPass::RemoveLayer(int handle) {
    layers_.erase(handle);
}

void OverlayPass::Collect() {
    // The map is ordered by handle, so layers run in the order they were added.
    for (auto& [h, layer] : layers_) layer(*this);
}

}  // namespace engine::render
