/*
 * Opens SQLite stores, either for writing or for reading only, and hands back a raw handle that
 * the caller must close. Both ways run a quick check before the handle is given out, and failures
 * travel as a Check until the opening function turns them into an exception. The writing path then
 * applies settings and schema, and on corruption moves the file aside and tries once more. The
 * reading path picks its URI by whether a write-ahead log holds data, and never repairs.
 */
#include "engine/platform/SqliteFile.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <ctime>

#include "engine/platform/ProfileStorage.h"

namespace engine::platform {

namespace {

std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// SQLite's reason, and whether the disk is full: SQLite calls some failures of a full disk (making
// its shared-memory file) an I/O error.
std::string Reason(const std::filesystem::path& file, const std::string& message) {
    struct statvfs fs {};
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    // f_bavail counts the blocks open to ordinary users, so space reserved for root still reads as
    // full. A message that already says "full" is left alone.
    if (message.find("full") == std::string::npos && ::statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0)
        return message + " (the disk is full)";
    return message;
}

// What went wrong with an open database: SQLite's code and message, or "ok".
struct Check {
    // The default means success, so an empty Check is what a passing step returns.
    int code = SQLITE_OK;
    std::string message;
};

// Reads only the first row: a sound database gives the single row "ok", and a damaged one gives a
// description of a problem, which becomes the message under SQLITE_CORRUPT.
Check QuickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    rc = sqlite3_step(st);
    Check c;
    if (rc == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into
        // the Check first.
        if (!t || std::string(t) != "ok") c = {SQLITE_CORRUPT, t ? t : "damaged"};
    } else if (rc != SQLITE_DONE) {
        // Code and message are taken before the finalize, while they still describe the failed
        // step.
        c = {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    }
    sqlite3_finalize(st);
    return c;
}

Check Exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return {};
    // err is allocated by SQLite: it is copied into the Check, then released with sqlite3_free.
    // Where SQLite gave none, the connection's own message serves.
    Check c{sqlite3_extended_errcode(db), err ? err : sqlite3_errmsg(db)};
    sqlite3_free(err);
    return c;
}

// A path as the file part of an SQLite URI.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : std::filesystem::absolute(file).string()) {
        // In a URI, ? starts the parameters, # the fragment and % an escape, so a file named a?b#1
        // has to be written a%3Fb%231 to be found.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Name(const char* what, const std::filesystem::path& file) {
    return std::string(what) + " " + file.string();
}

// Renames the main file first and throws if that fails, before the side files are touched. With a
// stamp of 20300102-030405, store.db becomes store.db.corrupt-20300102-030405, and its log has the
// same name with -wal at the end.
void MoveAside(const std::filesystem::path& file, const char* what, std::string* notice) {
    std::filesystem::path aside = file;
    aside += ".corrupt-" + Stamp();
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec)
        throw SqliteStoreError("the " + Name(what, file) +
                               " is corrupt and cannot be moved aside: " + ec.message());
    // The log and its index belong to the old database; a fresh one under the same name must not
    // find them. A missing side file is skipped.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file, sideAside = aside;
        side += suffix;
        sideAside += suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
    }
    if (notice)
        *notice = "the " + Name(what, file) + " is corrupt; it was moved to " + aside.string() +
                  " and a fresh one was started";
}

}  // namespace

bool IsCorruption(int code) {
    // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

sqlite3* OpenSqliteStore(const std::filesystem::path& file, const char* what, const char* schema,
                         std::string* notice) {
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + schema;
    // The second round exists for the fresh file after a corrupt one was moved aside. Corruption
    // found again in that round is thrown, so at most one file is moved per call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // A failed open usually still yields a handle: its message is read first, then it is
            // closed. Closing null does nothing.
            std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            throw SqliteStoreError("cannot open the " + Name(what, file) + ": " + Reason(file, msg));
        }
        // Another connection's lock is waited for up to 2000 ms before SQLite reports busy.
        sqlite3_busy_timeout(db, 2000);
        // The check comes before the setup, so the schema is not run on a file already found
        // damaged.
        Check c = QuickCheck(db);
        if (c.code == SQLITE_OK) c = Exec(db, setup);
        if (c.code == SQLITE_OK) {
            // Every committed write is kept beyond the process (the browser saves its copy).
            sqlite3_commit_hook(
                db,
                [](void*) {
                    // The 0 returned next lets the commit go on; another value would make SQLite
                    // roll it back.
                    NoteProfileWritten();
                    return 0;
                },
                nullptr);
            // The setup ran before the hook was in place, so whatever it wrote is noted here by
            // hand.
            NoteProfileWritten();
            return db;
        }
        // The connection is closed before MoveAside renames the files it had open.
        sqlite3_close(db);
        if (!IsCorruption(c.code) || attempt == 1)
            throw SqliteStoreError("cannot use the " + Name(what, file) + ": " + Reason(file, c.message));
        MoveAside(file, what, notice);
    }
    throw SqliteStoreError("cannot create the " + Name(what, file));
}

sqlite3* OpenSqliteStoreReadOnly(const std::filesystem::path& file, const char* what) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    std::filesystem::path wal = file;
    wal += "-wal";
    // Without a write-ahead log (or with an empty one) the whole store is in the file: reading it
    // as immutable takes no locks and needs no -shm file, so it also works on a full disk. With a
    // log (a run in progress, or one that was killed), SQLite reads through it.
    const auto logSize = std::filesystem::file_size(wal, ec);
    // A missing log sets ec and so counts the same as an empty one.
    const bool haveLog = !ec && logSize > 0;
    // Without log data, /p/s.db is opened as file:/p/s.db?mode=ro&immutable=1.
    const std::string uri = "file:" + UriPath(file) + (haveLog ? "?mode=ro" : "?mode=ro&immutable=1");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw SqliteStoreError("cannot read the " + Name(what, file) + ": " + msg);
    }
    sqlite3_busy_timeout(db, 2000);
    const Check c = QuickCheck(db);
    if (c.code != SQLITE_OK) {
        sqlite3_close(db);
        if (IsCorruption(c.code))
            throw SqliteStoreError(
                "the " + Name(what, file) +
                " is corrupt; the next run of the game moves it aside and starts a fresh one");
        throw SqliteStoreError("cannot read the " + Name(what, file) + ": " + c.message);
    }
    return db;
}

}  // namespace engine::platform
