// The service settings: services.json in the profile, or (an input that starts with
// "WOBBLETON_") the environment, one NAME=VALUE per line.
#include <cmath>
#include <map>

#include "engine/sdk/ServiceSettings.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::sdk::ServiceSettings;
    using engine::sdk::ServiceSettingsError;
    const std::string_view text = fuzz::Text(data, size);
    const auto profile = fuzz::Scratch() / "profile";
    std::filesystem::create_directories(profile);
    std::map<std::string, std::string> environment;
    // Runs before either branch: a file left by the previous input would otherwise be loaded along
    // with this input's environment, and the result would depend on the order of inputs.
    std::filesystem::remove(profile / ServiceSettings::kFileName);
    if (fuzz::StartsWith(text, "WOBBLETON_")) {
        size_t at = 0;
        // Uses <= so that a text ending in a newline takes one more turn with an empty line, which
        // has no '=' and is skipped. When the last line has no newline, `end` is the size and `at`
        // moves past it, which ends the loop.
        while (at <= text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(at, end - at);
            const size_t eq = line.find('=');
            // Splits at the first '=', so "A=b=c" sets A to "b=c". If a name repeats, its last
            // line wins.
            if (eq != std::string_view::npos)
                environment[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
            at = end + 1;
        }
    } else {
        fuzz::WriteFile(profile / ServiceSettings::kFileName, text);
    }
    const std::string file = (profile / ServiceSettings::kFileName).string();
    fuzz::Expect<ServiceSettingsError>(
        [&] {
            // Lookups go to the map and not to the process environment, which keeps runs
            // repeatable. The returned pointers belong to the map's strings, and the map stays
            // unchanged during Load.
            const ServiceSettings s = ServiceSettings::Load(profile, [&](const char* name) -> const char* {
                auto it = environment.find(name);
                return it == environment.end() ? nullptr : it->second.c_str();
            });
            // What the services go on to use.
            fuzz::Require(s.ads.fillRate >= 0 && s.ads.fillRate <= 1, "fill rate out of [0, 1]");
            // NaN would already fail the comparison with 0; isfinite is there to reject infinity.
            fuzz::Require(std::isfinite(s.ads.latencySeconds) && s.ads.latencySeconds >= 0, "bad ad latency");
            fuzz::Require(std::isfinite(s.remoteConfigDelaySeconds) && s.remoteConfigDelaySeconds >= 0,
                          "bad remote configuration delay");
            fuzz::Require(!s.remoteConfigFile.empty(), "no remote configuration file");
            for (const auto& m : s.ads.failureMessages) fuzz::Require(!m.empty(), "an empty failure message");
        },
        [&](const std::exception& e) {
            // Either source can be at fault, so the message may begin with the path of the
            // settings file or with the variable prefix.
            fuzz::Require(
                fuzz::StartsWith(e.what(), file) || fuzz::StartsWith(e.what(), "environment variable "),
                std::string("error does not name where the setting came from: ") + e.what());
        });
    return 0;
}
