// The profile's three SQLite stores: a corrupt file is kept aside and a fresh store starts; any
// other fault leaves the file as it was; reading never creates, moves or changes anything.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SqliteFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/EventStore.h"
#include "engine/sdk/NotificationStore.h"
#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

// Reads in binary so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, not an error.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted because directory_iterator promises no order, and two listings are compared with ==. Any
// side file left next to the database changes the list too.
std::vector<std::string> Files(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the store read-write (with a notice) and writes one thing through it.
struct StoreCase {
    const char* file;
    // The second argument may be null: the reading test passes nullptr because it has no use for
    // the notice.
    std::function<void(const std::filesystem::path&, std::string*)> openAndWrite;
    std::function<void(const std::filesystem::path&)> openForReading;
};

std::vector<StoreCase> Stores() {
    return {
        {"prefs.db",
         [](const std::filesystem::path& f, std::string* notice) {
             auto p = engine::Prefs::Open(f, notice);
             p->SetInt("TotalCoins", 5);
             EXPECT_FALSE(p->writeFailed());
         },
         [](const std::filesystem::path& f) { engine::Prefs::Snapshot(f); }},
        {"events.db",
         [](const std::filesystem::path& f, std::string* notice) {
             // The store is local to the lambda, so it is destroyed before the test looks at the
             // file or opens it again.
             engine::sdk::EventStore store(f, notice);
             store.Initialize(engine::sdk::AnalyticsService::Game);
             store.Record({"design", "fresh", {}});
             EXPECT_FALSE(store.All().empty());
             EXPECT_TRUE(store.healthy());
         },
         [](const std::filesystem::path& f) { engine::sdk::EventStore::OpenForReading(f); }},
        {"notifications.db",
         [](const std::filesystem::path& f, std::string* notice) {
             engine::sdk::NotificationStore store(f, notice);
             store.RegisterNotificationChannel({"id", "name", "text", {}});
             EXPECT_FALSE(store.Channels().empty());
         },
         [](const std::filesystem::path& f) { engine::sdk::NotificationStore::OpenForReading(f); }},
    };
}

// Each store gets its own TempDir, so the search for the moved file can't pick up one left by
// another store.
TEST(SqliteStoreTest, ACorruptStoreIsKeptAsideSaidOnceAndAFreshOneStarts) {
    for (const auto& c : Stores()) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const auto file = dir.path() / c.file;
        // A SQLite database starts with a fixed header string, so 8192 bytes of 'x' are not one.
        const std::string garbage(8192, 'x');
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the store opens the file.
        std::ofstream(file, std::ios::binary) << garbage;
        std::string notice;
        c.openAndWrite(file, &notice);
        EXPECT_NE(notice.find("corrupt"), std::string::npos) << notice;
        std::filesystem::path aside;
        // rfind with position 0 can match only at the start of the name, so prefs.db.corrupt-1
        // would count and prefs.db itself does not.
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(std::string(c.file) + ".corrupt-", 0) == 0)
                aside = e.path();
        // Fatal, because with an empty path the notice check below would pass for any text:
        // find("") always succeeds.
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(notice.find(aside.string()), std::string::npos) << notice;
        EXPECT_EQ(Contents(aside), garbage);
        // The next open finds the fresh store healthy: nothing more is moved or said.
        notice.clear();
        c.openAndWrite(file, &notice);
        EXPECT_EQ(notice, "");
    }
}

TEST(SqliteStoreTest, ReadingCreatesMovesAndChangesNothing) {
    for (const auto& c : Stores()) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        // The parent folder is missing as well, so a reader that made either the folder or the
        // file would be caught by the one check on the folder.
        const auto missing = dir.path() / "no-profile" / c.file;
        EXPECT_NO_THROW(c.openForReading(missing));
        EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

        const auto file = dir.path() / c.file;
        c.openAndWrite(file, nullptr);
        const auto before = Files(dir.path());
        const std::string bytes = Contents(file);
        c.openForReading(file);
        EXPECT_EQ(Files(dir.path()), before);
        EXPECT_EQ(Contents(file), bytes);

        // Overwrites the file under the same name, so the earlier listing still holds and can be
        // compared again after the failed read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
        try {
            c.openForReading(file);
            ADD_FAILURE() << "a corrupt store was read";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("corrupt"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        // Here the corrupt file stays under its own name, unlike in a read-write open, which
        // renames it.
        EXPECT_EQ(Files(dir.path()), before);
    }
}

TEST(SqliteStoreTest, OnlyCorruptionCodesMoveAFileAside) {
    // SQLITE_CORRUPT_VTAB is an extended code, 11 + 256 = 267, whose low byte is SQLITE_CORRUPT
    // (11). Comparing only with the primary codes would miss it.
    for (int code : {SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_CORRUPT_VTAB})
        EXPECT_TRUE(engine::platform::IsCorruption(code));
    // A full disk, a lock or a denied permission says nothing about the file's contents, so moving
    // it would set good data aside. SQLITE_IOERR_WRITE covers the extended form here.
    for (int code : {SQLITE_FULL, SQLITE_IOERR, SQLITE_IOERR_WRITE, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_PERM,
                     SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_AUTH})
        EXPECT_FALSE(engine::platform::IsCorruption(code)) << code;
}

}  // namespace
