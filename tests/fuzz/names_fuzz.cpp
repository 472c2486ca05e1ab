// The bots' display names (assets/bots/BotNames.json).
#include "engine/asset/AssetReader.h"
#include "game/bots/BotNames.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const BotNames names = BotNames::Parse(fuzz::Text(data, size), "BotNames.json");
            // An empty list has to be refused by Parse with an AssetError; returning it is a
            // finding. The names themselves are not examined, so an odd or repeated one passes.
            fuzz::Require(!names.names.empty(), "a name list that loads is empty");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            // The message must begin with the same name that file() reports.
            fuzz::Require(error.file() == "BotNames.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
