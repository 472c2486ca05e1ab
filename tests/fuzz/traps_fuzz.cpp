// A trap kind's file (assets/traps/*.json), read as each kind's and checked.
#include "content/arenas/TrapKinds.h"
#include "engine/asset/AssetReader.h"
#include "tests/fuzz/FuzzTarget.h"

// Tries the same bytes under five file names, one for each trap kind in the list. The name matters
// to the outcome: an accepted file must yield the kind it is named after, so bytes that suit one
// name need not suit the next. A refusal must name the file of that round.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::asset::AssetError;
    for (const char* kind : {"GroundPunchers", "SpringTrap", "PuncherRoller", "Bouncer", "Spinner"}) {
        const std::string file = std::string("traps/") + kind + ".json";
        fuzz::Expect<AssetError>(
            [&] {
                const content::TrapKindFile k =
                    content::ParseTrapKind(engine::asset::Node::Parse(fuzz::Text(data, size), file));
                fuzz::Require(std::string(content::TrapKindName(k.kind)) == kind,
                              "a kind not named by its file");
                // Both ends are allowed: 0, 0, 3 passes as min, default, max, while 0, 5, 3 fails.
                for (const content::TrapParameter& p : k.parameters)
                    fuzz::Require(p.min <= p.def && p.def <= p.max, "a default outside its range");
            },
            [&](const std::exception& e) {
                const auto& error = static_cast<const AssetError&>(e);
                fuzz::Require(error.file() == file && fuzz::StartsWith(e.what(), error.file()),
                              std::string("error does not name the file: ") + e.what());
            });
    }
    return 0;
}
