// The level list (assets/levels/Levels.json), checked against the game's real arena layouts.
#include "content/arenas/ArenaLayout.h"
#include "content/levels/LevelCatalog.h"
#include "engine/asset/AssetReader.h"
#include "tests/fuzz/FuzzTarget.h"

// Runs once before the first input, so the assets folder is settled by the time ArenaLayouts is
// called.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseCheckoutAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            // ArenaLayouts is called inside the load step, so an AssetError it raises under
            // another file's name fails the check below instead of passing as a refusal of the
            // input.
            const content::LevelCatalog levels = content::ParseLevelCatalog(
                engine::asset::Node::Parse(fuzz::Text(data, size), "Levels.json"), content::ArenaLayouts());
            // Both lists are walked, as a level in either one must come out with its data
            // resolved.
            for (const auto& level : levels.gameplay)
                fuzz::Require(level.data != nullptr, "a level without data");
            for (const auto& level : levels.tutorial)
                fuzz::Require(level.data != nullptr, "a level without data");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "Levels.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
