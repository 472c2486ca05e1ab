#include "engine/platform/SqliteFile.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace engine::platform {

sqlite3* OpenSqliteStore(const std::filesystem::path& file, const char* what, const char* schema) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
        if (db) sqlite3_close(db);
        throw std::runtime_error(std::string("cannot open the ") + what + " " + file.string() + ": " + msg);
    }
    sqlite3_busy_timeout(db, 2000);
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + schema;
    char* err = nullptr;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error(std::string("cannot write the ") + what + " " + file.string() + ": " + msg);
    }
    return db;
}

}  // namespace engine::platform
