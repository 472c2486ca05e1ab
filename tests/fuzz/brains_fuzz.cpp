// The bots' brains (assets/bots/AnimalAiBotBrain.json), read and then drawn from as a match does.
#include "engine/asset/AssetReader.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "tests/fuzz/FuzzTarget.h"

// Requirements inside the load step abort through Finding instead of throwing, so Expect cannot
// mistake a broken brain for a refused input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const AnimalAiBotBrain brain =
                AnimalAiBotBrain::Parse(fuzz::Text(data, size), "AnimalAiBotBrain.json");
            // The pick is random, so a single draw could miss a bad entry; four give more of them
            // a turn. The HasProbability answers are dropped: what counts is that asking does not
            // crash.
            for (int draw = 0; draw < 4; ++draw) {
                const AnimalAiBot* bot = brain.GetRandomAiBotBrain();
                fuzz::Require(bot != nullptr, "a brain that loads gives no bot");
                for (auto a : {AnimalActions::Attack, AnimalActions::Grab, AnimalActions::Searching,
                               AnimalActions::Chase})
                    bot->HasProbability(a);
            }
        },
        [](const std::exception& e) {
            // The cast holds because Expect runs this check after its dynamic_cast to AssetError
            // has succeeded.
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "AnimalAiBotBrain.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
