#pragma once
// Opens the profile's SQLite stores. Only a file that SQLite finds corrupt (or not a database
// at all) is ever moved aside; a full disk, an I/O error, a lock or a permission problem is
// reported as what it is and the file is left exactly as it was.
#include <filesystem>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace engine::platform {

class SqliteStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens (or creates) a store with crash-safe settings and its schema. `what` names the store in
// messages ("event store"). A corrupt file is renamed FILE.corrupt-STAMP (its -wal and -shm
// with it), a fresh store is started and `notice` says so. Throws SqliteStoreError naming the
// file and SQLite's reason otherwise.
sqlite3* OpenSqliteStore(const std::filesystem::path& file, const char* what, const char* schema,
                         std::string* notice = nullptr);

// Opens a store for reading only: nothing is created, moved or changed (not even the profile
// directory). Null when the file does not exist. Throws SqliteStoreError naming the file when it
// cannot be read (a corrupt one included, which is left where it is).
sqlite3* OpenSqliteStoreReadOnly(const std::filesystem::path& file, const char* what);

// True for SQLite's codes that mean the file itself is damaged.
bool IsCorruption(int sqliteCode);

}  // namespace engine::platform
