// A prop kind's file (assets/props/*.json, assets/smallprops/*.json), read as each and checked.
#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/PropKinds.h"
#include "engine/asset/AssetReader.h"
#include "tests/fuzz/FuzzTarget.h"

// Reads the same bytes twice, first as a prop kind and then as a small prop kind, under one file
// name. Either reading may succeed or be refused on its own: success must give the name Fuzz,
// refusal an AssetError that names the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    // Built on the first input and kept for the later ones, so both parsers get the same list each
    // time.
    static const std::vector<std::string> materials = content::ArenaMaterialNames();
    fuzz::Expect<AssetError>(
        [&] {
            const content::PropKindFile k = content::ParsePropKind(
                engine::asset::Node::Parse(fuzz::Text(data, size), "props/Fuzz.json"), materials);
            fuzz::Require(k.name == "Fuzz", "a prop not named after its file");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "props/Fuzz.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    // A separate Expect, so a refusal in the first reading does not keep the second from running.
    fuzz::Expect<AssetError>(
        [&] {
            const content::PropKindFile k = content::ParseSmallPropKind(
                engine::asset::Node::Parse(fuzz::Text(data, size), "props/Fuzz.json"), materials);
            fuzz::Require(k.name == "Fuzz", "a small prop not named after its file");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "props/Fuzz.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
