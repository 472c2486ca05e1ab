// A particle preset (assets/particles/*.json), read and checked.
#include "content/looks/ParticlePresets.h"
#include "engine/asset/AssetReader.h"
#include "tests/fuzz/FuzzTarget.h"

// Parses the raw bytes as a file called particles/Fuzz.json and reads a particle preset from them.
// An accepted preset must be named Fuzz, the file's name without folder and extension. A refusal
// must be an AssetError that holds the full name and starts its message with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const content::looks::ParticlePreset preset = content::looks::ParseParticlePreset(
                engine::asset::Node::Parse(fuzz::Text(data, size), "particles/Fuzz.json"));
            fuzz::Require(preset.name == "Fuzz", "a preset is not named after its file");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "particles/Fuzz.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
