/*
 * Works out where the product's data and assets lie, and tests whether the data directory can be
 * used. Directory and variable names come from CurrentProduct(), so the product has to be set
 * before the first call. Of the two directory tests, one only looks and returns a reason, while
 * the other creates the directory and throws. The asset search starts from the executable's folder
 * unless the environment names one, and its first find is kept for the rest of the run.
 */
#include "engine/platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/platform/Product.h"

namespace engine::platform {

std::filesystem::path DefaultDataDir() {
    const std::string& name = CurrentProduct().dataDirName;
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / name;
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share" / name;
    return std::filesystem::current_path() / ("." + name);
}

std::string WhyDirCannotBeSearched(const std::filesystem::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        // A file in its way: it cannot be made, which creating it says.
        if (errno == ENOTDIR) return {};
        if (errno != ENOENT) return std::strerror(errno);
        // Not there yet: the search stops at the first missing part, before it sees that a later
        // part is too long for the file system to hold.
        std::filesystem::path existing = dir.parent_path();
        // Climbs to the nearest part that exists: for /home/u/x/y with only /home/u there, it
        // tries /home/u/x and stops at /home/u. A relative path can shrink to an empty one, which
        // stands for the current directory below.
        while (existing.has_relative_path() && ::stat(existing.c_str(), &st) != 0)
            existing = existing.parent_path();
        // pathconf gives -1 when there is no limit or it cannot tell; the test for nameMax > 0
        // then skips the length check.
        const long nameMax = ::pathconf(existing.empty() ? "." : existing.c_str(), _PC_NAME_MAX);
        for (const auto& part : dir)
            if (nameMax > 0 && static_cast<long>(part.native().size()) > nameMax)
                return std::strerror(ENAMETOOLONG);
        return {};
    }
    // On a directory X_OK asks for search permission, which looking up a name inside needs; read
    // permission would only matter for listing it.
    if (S_ISDIR(st.st_mode) && ::access(dir.c_str(), X_OK) != 0) return std::strerror(errno);
    return {};
}

void EnsureWritableDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing directory is no error for create_directories, so a second call on the same path
    // passes.
    if (ec || !std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot create the data directory " + dir.string() +
                                 (ec ? ": " + ec.message() : std::string(": not a directory")));
    // Making a file in a directory takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("the data directory " + dir.string() + " is not writable");
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path AssetsDir() {
    const Product& product = CurrentProduct();
    const std::string variable = product.envPrefix + "_ASSETS";
    // Made absolute here: readers join paths found inside the assets to this folder, and a
    // relative folder would be joined twice.
    if (const char* a = std::getenv(variable.c_str()); a && *a) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(a, ec);
        // Only the text of the path is tidied; whether the folder exists is not checked here.
        return (ec ? std::filesystem::path(a) : absolute).lexically_normal();
    }
    // The search runs once. If it throws, the static stays unset and the next call searches again.
    // For an executable in /opt/g/bin it tries /opt/g/bin/assets, /opt/g/share/NAME/assets and
    // /opt/g/assets, in that order.
    static const std::filesystem::path found = [&] {
        const auto exe = ExecutableDir();
        const std::filesystem::path candidates[] = {
            exe / "assets", exe.parent_path() / "share" / product.dataDirName / "assets",
            exe.parent_path() / "assets"};
        std::string looked;
        for (const auto& c : candidates) {
            std::error_code ec;
            if (std::filesystem::is_directory(c, ec)) return c.lexically_normal();
            looked += (looked.empty() ? "" : ", ") + c.lexically_normal().string();
        }
        throw std::runtime_error("cannot find the game's data assets (looked in " + looked + "); set " +
                                 variable + " to the assets folder");
    }();
    return found;
}

}  // namespace engine::platform
