#include "engine/platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace engine::platform {

std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "wobbleton";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local/share/wobbleton";
    return std::filesystem::current_path() / ".wobbleton";
}

void EnsureWritableDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot create the data directory " + dir.string() +
                                 (ec ? ": " + ec.message() : std::string(": not a directory")));
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("the data directory " + dir.string() + " is not writable");
}

std::filesystem::path AssetsDir() {
    if (const char* a = std::getenv("WOBBLETON_ASSETS"); a && *a) return a;
    return std::filesystem::path(WOBBLETON_SOURCE_DIR) / "assets";
}

}  // namespace engine::platform
