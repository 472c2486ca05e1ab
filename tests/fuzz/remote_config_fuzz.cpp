// The remote configuration file (remote_config.json, or --remote-config FILE).
#include "engine/sdk/RemoteConfigSource.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::Scratch() / "remote_config.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    // Its documented refusal is a std::runtime_error that names the file.
    fuzz::Expect<std::runtime_error>(
        [&] {
            for (const auto& [key, value] : engine::sdk::RemoteConfigSource::ReadFile(file)) {
                (void)key;
                (void)value;
            }
        },
        [&](const std::exception& e) {
            fuzz::Require(fuzz::StartsWith(e.what(), "remote configuration " + file.string()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
