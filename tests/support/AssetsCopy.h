#pragma once
// WOBBLETON_ASSETS names a copy of the game's assets for the length of a test, so that a test can
// add or edit data files; the variable is as it was afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Paths.h"
#include "support/TempDir.h"

namespace testing_support {

class AssetsCopy {
public:
    AssetsCopy() {
        if (const char* was = std::getenv("WOBBLETON_ASSETS")) previous_ = was;
        std::filesystem::copy(engine::platform::AssetsDir(), path(),
                              std::filesystem::copy_options::recursive);
        ::setenv("WOBBLETON_ASSETS", path().c_str(), 1);
    }
    ~AssetsCopy() {
        if (previous_)
            ::setenv("WOBBLETON_ASSETS", previous_->c_str(), 1);
        else
            ::unsetenv("WOBBLETON_ASSETS");
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;
    std::filesystem::path path() const { return dir_.path() / "assets"; }

private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

}  // namespace testing_support
