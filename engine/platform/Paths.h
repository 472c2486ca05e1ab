#pragma once
#include <filesystem>

namespace engine::platform {

// $XDG_DATA_HOME/wobbleton, else ~/.local/share/wobbleton.
std::filesystem::path DefaultDataDir();
// Creates the directory if needed and checks that it can be written; throws
// std::runtime_error with a message naming it otherwise.
void EnsureWritableDir(const std::filesystem::path& dir);
// The repository's assets/ folder (WOBBLETON_ASSETS overrides).
std::filesystem::path AssetsDir();

}  // namespace engine::platform
