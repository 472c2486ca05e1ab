// The profile directory: one holder at a time, and whether anything in it can be looked up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/ProfileLock.h"
#include "support/TempDir.h"

using engine::platform::ProfileInUse;
using engine::platform::ProfileLock;
using testing_support::TempDir;

namespace {

// Reads through unformatted stream iterators, so whitespace and the final newline survive for
// exact comparison. A file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProfileLock, OneHolderAtATimeNamedByItsPid) {
    TempDir dir;
    {
        // The result has to stay in a variable: the profile counts as held only until the inner
        // scope ends.
        const auto held = ProfileLock::Acquire(dir.path());
        EXPECT_EQ(Contents(dir.path() / ProfileLock::kFileName), std::to_string(::getpid()) + "\n");
        // Caught by hand instead of with EXPECT_THROW, so that the holder and message can be
        // checked. Both attempts come from this process, so a lock that only shuts out other
        // processes would fail here.
        try {
            ProfileLock::Acquire(dir.path());
            ADD_FAILURE() << "a held profile was taken twice";
        } catch (const ProfileInUse& e) {
            EXPECT_EQ(e.holder(), ::getpid());
            EXPECT_EQ(std::string(e.what()), "the profile " + dir.path().string() +
                                                 " is in use by another Wobbleton (pid " +
                                                 std::to_string(::getpid()) + ")");
        }
    }
    // Released with its holder: the next one takes it, and the stale pid in the file is no obstacle.
    EXPECT_NE(ProfileLock::Acquire(dir.path()), nullptr);
}

TEST(ProfileLock, AProfileThatCannotHoldTheLockFileIsNamed) {
    TempDir dir;
    const auto missing = dir.path() / "missing";
    // Handlers are tried in order, so the narrower ProfileInUse stands before the general
    // runtime_error.
    try {
        ProfileLock::Acquire(missing);
        ADD_FAILURE() << "locked a directory that is not there";
    } catch (const ProfileInUse&) {
        ADD_FAILURE() << "said to be in use";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot lock the profile " + missing.string()),
                  std::string::npos)
            << e.what();
    }
    // The failed attempt must not create the directory as a side effect.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(ProfileDir, WhyNothingInItCanBeLookedUp) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    // Longer than the 255 bytes that common Linux file systems allow for one name.
    const std::string tooLong(300, 'a');
    struct Case {
        std::filesystem::path path;
        std::string why;  // empty: it can be searched
    };
    // An overlong name is reported even below a missing directory, where a plain lookup would stop
    // at "not-yet" with another error. In the last case the 200 b's fit as a name, but the 4000
    // c's do not.
    const std::vector<Case> cases = {
        {dir.path(), ""},
        {dir.path() / "not-yet", ""},
        {dir.path() / "not-yet" / "deeper", ""},
        {dir.path() / "file" / "profile", ""},  // cannot be made, which making it says
        {dir.path() / tooLong, "File name too long"},
        {dir.path() / "not-yet" / tooLong / "p", "File name too long"},
        {dir.path() / (std::string(200, 'b') + "/" + std::string(4000, 'c')), "File name too long"},
    };
    for (const Case& c : cases) {
        // Cut to 120 characters, since the longest path runs past 4200.
        SCOPED_TRACE(c.path.string().substr(0, 120));
        EXPECT_EQ(engine::platform::WhyDirCannotBeSearched(c.path), c.why);
    }
    EXPECT_EQ(engine::platform::WhyDirCannotBeSearched("relative/" + tooLong), "File name too long");
    // Only looked at: nothing was made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "not-yet"));
}

TEST(ProfileDir, ADirectoryWithoutSearchPermissionCannotBeLookedIn) {
    if (::geteuid() == 0) GTEST_SKIP() << "root searches every directory, whatever its mode";
    TempDir dir;
    const auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // The directory itself can still be found through its parent; what is refused is looking up
    // names inside it.
    EXPECT_EQ(engine::platform::WhyDirCannotBeSearched(locked), "Permission denied");
    EXPECT_EQ(engine::platform::WhyDirCannotBeSearched(locked / "inside"), "Permission denied");
    // Gives access back so the directory can be opened and cleared away. EXPECT carries on after a
    // failure, so this is reached either way.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
