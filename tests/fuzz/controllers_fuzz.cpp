// Animator controllers (assets/anim/**/*.controller.json). Their clips are resolved in a folder
// that holds every clip of the game, so the real controllers load whole.
#include "engine/anim/AnimatorController.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// Filled in by LLVMFuzzerInitialize, then handed to AnimatorController::Read for each input.
std::filesystem::path clipFolder;

}  // namespace

// libFuzzer calls this once, before the first input. It flattens the tree of clips into one
// scratch folder of symlinks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseCheckoutAssets();
    clipFolder = fuzz::Scratch() / "clips";
    std::filesystem::create_directories(clipFolder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WOBBLETON_FUZZ_ASSETS "/anim")) {
        const std::string name = entry.path().filename().string();
        // Clips in different subfolders may share a name; the first one met keeps it, since
        // create_symlink throws on an existing entry. The link stores the path as given, so
        // WOBBLETON_FUZZ_ASSETS has to be absolute to resolve from the scratch folder.
        if (name.ends_with(".clip.json") && !std::filesystem::exists(clipFolder / name))
            std::filesystem::create_symlink(entry.path(), clipFolder / name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const auto ctl = engine::anim::AnimatorController::Read(
                engine::asset::Node::Parse(fuzz::Text(data, size), "fuzz.controller.json"), clipFolder);
            // Every index the animator follows points into its lists.
            for (const auto& layer : ctl->layers) {
                // The sign is tested first, so the cast cannot turn -1 into a huge index. A layer
                // without states fails here as well.
                fuzz::Require(
                    layer.defaultState >= 0 && static_cast<size_t>(layer.defaultState) < layer.states.size(),
                    "default state out of the layer");
                for (const auto& tr : layer.transitions) {
                    // With three states, `from` may be -1 to 2 and `to` 0 to 2. The size is cast
                    // to int because in an unsigned comparison -1 would become huge and fail.
                    fuzz::Require(tr.from >= -1 && tr.from < static_cast<int>(layer.states.size()),
                                  "bad from");
                    fuzz::Require(tr.to >= 0 && tr.to < static_cast<int>(layer.states.size()), "bad to");
                    for (const auto& c : tr.conditions)
                        fuzz::Require(
                            c.parameter >= 0 && c.parameter < static_cast<int>(ctl->parameters.size()),
                            "bad condition parameter");
                }
            }
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            // The name itself is left open, so a refusal that names a clip passes too. The empty
            // test is needed because StartsWith accepts an empty head.
            fuzz::Require(!error.file().empty() && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
