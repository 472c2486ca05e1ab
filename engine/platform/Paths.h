#pragma once
#include <filesystem>
#include <string>

namespace engine::platform {

// $XDG_DATA_HOME/NAME, else $HOME/.local/share/NAME, else .NAME in the current directory (NAME:
// the product's data-directory name).
std::filesystem::path DefaultDataDir();
// Why nothing in `dir` can be looked up (its own or a parent's permissions, a name part too long
// for the file system, ...), as the system says it; empty when files in it can be looked up,
// also when it does not exist yet but could be made. Reads only.
std::string WhyDirCannotBeSearched(const std::filesystem::path& dir);
// Creates the directory if needed and checks that it can be written; throws
// std::runtime_error with a message naming it otherwise.
void EnsureWritableDir(const std::filesystem::path& dir);
// The game's data assets, found from the running executable so that a moved or installed copy
// finds its own: PREFIX_ASSETS from the environment when set, else the first of EXE_DIR/assets,
// EXE_DIR/../share/NAME/assets (an installed tree) and EXE_DIR/../assets (the build tree).
// Throws std::runtime_error naming the places looked at when none exists.
std::filesystem::path AssetsDir();
// The folder of the running executable.
std::filesystem::path ExecutableDir();

}  // namespace engine::platform
