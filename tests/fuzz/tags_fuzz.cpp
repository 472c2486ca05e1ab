// Tag lists (assets/tags/*.json): the vocabulary {"tags": [...]} and the lists a trigger volume
// reacts to {"TagsToInteract": [...]}, checked against the game's vocabulary.
#include "engine/asset/AssetReader.h"
#include "game/fighters/InteractableTags.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseCheckoutAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    auto namesFile = [](const std::exception& e) {
        const auto& error = static_cast<const AssetError&>(e);
        fuzz::Require(fuzz::StartsWith(e.what(), error.file()) && !error.file().empty(),
                      std::string("error does not name the file: ") + e.what());
    };
    const std::string_view text = fuzz::Text(data, size);
    fuzz::Expect<AssetError>(
        [&] {
            const InteractableTags tags = InteractableTags::Read(
                engine::asset::Node::Parse(text, "Fighters.json"), InteractableTags::KnownTags());
            for (const auto& t : tags.TagsToInteract)
                fuzz::Require(tags.HasTag(t), "a listed tag is not found");
        },
        namesFile);
    // The vocabulary is read from a file only.
    const auto file = fuzz::Scratch() / "Tags.json";
    fuzz::WriteFile(file, text);
    fuzz::Expect<AssetError>([&] { InteractableTags::LoadKnownTags(file); }, namesFile);
    return 0;
}
