/*
 * Keeps integer preferences in a map and mirrors changes to an SQLite table. Reads are answered
 * from the map alone, which Load fills when a store is opened. SetInt and the deletes change the
 * map first and the database second, each statement being its own transaction. One store is shared
 * by the process through Instance and SetInstance.
 */
#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/platform/SqliteFile.h"
#include "engine/prefs/CommitLog.h"

namespace engine {

namespace {
std::unique_ptr<Prefs>& Global() {
    // Built on first use, so it does not depend on the order in which other files' globals are set
    // up.
    static std::unique_ptr<Prefs> p;
    return p;
}

constexpr const char* kWhat = "preference store";
// Run at every open, so it must do nothing when the table is there; editing the columns here would
// not change an existing table.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
}  // namespace

Prefs::~Prefs() {
    if (db_) sqlite3_close(db_);
}

void Prefs::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw PrefsError("preference store " + path_.string() + ": " + msg);
    }
}

void Prefs::Load() {
    cache_.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        throw PrefsError("preference store " + path_.string() + ": " + sqlite3_errmsg(db_));
    while (sqlite3_step(st) == SQLITE_ROW)
        cache_[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
}

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file, std::string* notice) {
    std::unique_ptr<Prefs> p(new Prefs());
    p->path_ = file;
    try {
        p->db_ = platform::OpenSqliteStore(file, kWhat, kSchema, notice);
    } catch (const platform::SqliteStoreError& e) {
        // Callers see one exception type. The connection is still null at this point, so the
        // destructor has nothing to close.
        throw PrefsError(e.what());
    }
    p->Load();
    return p;
}

std::unique_ptr<Prefs> Prefs::Snapshot(const std::filesystem::path& file) {
    std::unique_ptr<Prefs> copy = InMemory();
    std::unique_ptr<Prefs> source(new Prefs());
    source->path_ = file;
    try {
        source->db_ = platform::OpenSqliteStoreReadOnly(file, kWhat);
    } catch (const platform::SqliteStoreError& e) {
        throw PrefsError(e.what());
    }
    // Null means there is no file, and the copy is returned empty.
    if (!source->db_) return copy;
    sqlite3_stmt* st = nullptr;
    // A store made before its table existed has none: nothing to copy.
    if (sqlite3_prepare_v2(source->db_, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &st,
                           nullptr) == SQLITE_OK) {
        const bool haveTable = sqlite3_step(st) == SQLITE_ROW;
        // Finalized before any return, because sqlite3_close refuses a connection that still has
        // open statements.
        sqlite3_finalize(st);
        if (!haveTable) return copy;
    }
    source->Load();
    for (const auto& [key, value] : source->cache_) copy->SetInt(key, value);
    return copy;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    std::unique_ptr<Prefs> p(new Prefs());
    // The commit trace also tests for this name and stays silent for it.
    p->path_ = ":memory:";
    sqlite3_open(":memory:", &p->db_);
    p->Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    return p;
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = cache_.find(key);
    // A stored 0 is returned as 0; the default is only for a key that is absent.
    return it == cache_.end() ? def : it->second;
}

bool Prefs::HasKey(const std::string& key) const {
    return cache_.count(key) != 0;
}

void Prefs::SetInt(const std::string& key, int value) {
    // The map is changed first, so the new value holds for this run even if the database write
    // fails.
    cache_[key] = value;
    const std::string what = "set " + key + "=" + std::to_string(value);
    commitlog::Write("begin", path_, what);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, value);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
    }
    // By the time the step returns SQLITE_DONE the transaction is committed, so "done" is true
    // when it is written.
    if (rc == SQLITE_DONE || rc == SQLITE_OK) commitlog::Write("done", path_, what);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        if (!writeFailed_)
            Log::Error("cannot write the preference store " + path_.string() + ": " + sqlite3_errmsg(db_) +
                       " (progress will not be kept)");
        // Never reset, so only the first failure is logged.
        writeFailed_ = true;
    }
    // Called last, and after a failed write too; a listener that reads the key gets the new value.
    if (listener_) listener_(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
    cache_.erase(key);
    commitlog::Write("begin", path_, "delete " + key);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // Deleting a key that is not stored also ends in SQLITE_DONE.
        if (sqlite3_step(st) == SQLITE_DONE) commitlog::Write("done", path_, "delete " + key);
        sqlite3_finalize(st);
    }
}

void Prefs::DeleteAll() {
    cache_.clear();
    commitlog::Write("begin", path_, "delete-all");
    // Throws on failure, unlike SetInt, so "done" is then not written; the map is already empty.
    Exec("DELETE FROM prefs");
    commitlog::Write("done", path_, "delete-all");
}

std::vector<std::pair<std::string, int>> Prefs::Entries() const {
    // The map's order makes the entries sorted by key.
    return {cache_.begin(), cache_.end()};
}

Prefs& Prefs::Instance() {
    if (!Global()) Global() = InMemory();
    return *Global();
}

void Prefs::SetInstance(std::unique_ptr<Prefs> prefs) {
    // Destroys the previous store, so references from earlier Instance calls must not be used
    // afterwards. Setting null makes the next Instance call start an empty in-memory store.
    Global() = std::move(prefs);
}

}  // namespace engine
