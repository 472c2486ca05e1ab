// Arena layouts (assets/arenas/*.json), read and then asked what a match asks of them.
#include <cmath>

#include "content/arenas/ArenaLayout.h"
#include "engine/asset/AssetReader.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// One NaN or infinite component fails the whole point.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const content::ArenaLayout layout = content::ParseArenaLayout(
                engine::asset::Node::Parse(fuzz::Text(data, size), "EnvironmentOne.json"));
            for (const auto& p : layout.spawnPoints) {
                fuzz::Require(Finite(p), "a spawn point that is not finite");
                // The lookup takes x and z, so the height of the spawn point itself is not
                // compared with the ground. An empty result means there is no ground below, and it
                // is tested before the value is read.
                const auto h = layout.GroundHeightAt(p.x, p.z);
                fuzz::Require(h && std::isfinite(*h), "a spawn point off the ground");
            }
            // Throw points need finite coordinates but, unlike spawn points, no ground under them.
            for (const auto& t : layout.throwPoints)
                fuzz::Require(Finite(t.at), "a throw point that is not finite");
            // An interval of 0 passes; negative, NaN and infinite ones do not.
            fuzz::Require(std::isfinite(layout.zone.interval) && layout.zone.interval >= 0,
                          "a bad zone interval");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "EnvironmentOne.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
