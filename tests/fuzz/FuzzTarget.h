#pragma once
// What the harnesses share. A loader may turn an input down only with its own documented error,
// and that error must name the file it read; any other exception, like a crash, a hang or a
// sanitizer report, is a finding: the harness prints it and aborts, so libFuzzer keeps the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/platform/Product.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Require(bool ok, const std::string& what) {
    if (!ok) Finding(what);
}

// Runs `load`. An exception of one of the `Refusals` types is the loader turning the input down;
// `check` then looks at it (the message must name the file, ...). Anything else is a finding.
template <class... Refusals, class Load, class Check>
void Expect(Load&& load, Check&& check) {
    try {
        load();
    } catch (const std::exception& e) {
        if (!(... || (dynamic_cast<const Refusals*>(&e) != nullptr)))
            Finding(std::string("unexpected ") + typeid(e).name() + ": " + e.what());
        check(e);
    } catch (...) {
        Finding("an exception that is not a std::exception");
    }
}

// A private scratch folder per process (libFuzzer's -jobs run several), removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "wob-fuzz-XXXXXX").string();
        if (!::mkdtemp(t.data())) Finding("cannot create a scratch folder");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(t);
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Finding("cannot write " + file.string());
}

// The engine under the game's own names, as the program runs it, with the assets folder of this
// checkout unless WOBBLETON_ASSETS names another.
inline void UseCheckoutAssets() {
    engine::platform::SetProduct({"Wobbleton", "wobbleton", "WOBBLETON"});
    ::setenv("WOBBLETON_ASSETS", WOBBLETON_FUZZ_ASSETS, 0);
}

// Every harness runs that way from the start.
inline const bool kUsesCheckoutAssets = (UseCheckoutAssets(), true);

inline bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

}  // namespace fuzz
