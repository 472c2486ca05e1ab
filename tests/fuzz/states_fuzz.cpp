// The state table (assets/states/StateTable.json) as StateHandler reads it.
#include "engine/asset/AssetReader.h"
#include "game/fighters/StateHandler.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            // Parse and Read share the load step, so malformed JSON and a bad table are both
            // refusals under the same file name.
            const StateHandler table =
                StateHandler::Read(engine::asset::Node::Parse(fuzz::Text(data, size), "StateTable.json"));
            // What a fighter does with a table: look states up and apply them.
            for (int s = 0; s <= static_cast<int>(CharacterStates::MoveTowardsPointToThrow); ++s) {
                // The casts walk the values from 0 up to MoveTowardsPointToThrow inclusive; a
                // state with a higher value would not be tried.
                const auto state = static_cast<CharacterStates>(s);
                const StateProperty* found = table.GetState(state);
                // A table may lack a state, so null is accepted.
                fuzz::Require(!found || found->state == state, "GetState returned another state");
                const StateProperty* current = nullptr;
                CharacterStates now = CharacterStates::Idle;
                // Called even when GetState found nothing, so ApplyState has to cope with a
                // missing state. `current` and `now` start afresh for each state, and their
                // results are not checked.
                table.ApplyState(state, false, current, now);
            }
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "StateTable.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
