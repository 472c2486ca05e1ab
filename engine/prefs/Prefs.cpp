#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<Prefs>& Global() {
    static std::unique_ptr<Prefs> p;
    return p;
}

std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// True when the file opens as a healthy SQLite database with our table (or no table yet).
bool Healthy(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    return ok;
}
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int rc =
            sqlite3_open_v2(file.c_str(), &p->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = p->db_ ? sqlite3_errmsg(p->db_) : "cannot open";
            if (p->db_) sqlite3_close(p->db_);
            p->db_ = nullptr;
            throw PrefsError("cannot open the preference store " + file.string() + ": " + msg);
        }
        sqlite3_busy_timeout(p->db_, 2000);
        bool ok = Healthy(p->db_);
        if (ok) {
            try {
                p->Exec("PRAGMA journal_mode=WAL");
                p->Exec("PRAGMA synchronous=FULL");
                p->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
                p->Load();
                return p;
            } catch (const PrefsError& e) {
                // A read-only or full directory is not corruption: say so and stop.
                const int code = sqlite3_errcode(p->db_);
                if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_FULL ||
                    code == SQLITE_IOERR || code == SQLITE_PERM || code == SQLITE_AUTH) {
                    sqlite3_close(p->db_);
                    p->db_ = nullptr;
                    throw;
                }
                ok = false;
            }
        }
        sqlite3_close(p->db_);
        p->db_ = nullptr;
        if (attempt == 1) break;
        // Keep the damaged file for inspection; never overwrite it.
        std::filesystem::path aside = file;
        aside += ".corrupt-" + Stamp();
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (ec)
            throw PrefsError("the preference store " + file.string() +
                             " is corrupt and cannot be moved aside: " + ec.message());
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = file;
            side += suffix;
            std::filesystem::path sideAside = aside;
            sideAside += suffix;
            if (std::filesystem::exists(side)) std::filesystem::rename(side, sideAside, ec);
        }
        if (notice)
            *notice = "the preference store " + file.string() + " is corrupt; it was moved to " +
                      aside.string() + " and the game starts with default preferences";
    }
    throw PrefsError("cannot create the preference store " + file.string());
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    std::unique_ptr<Prefs> p(new Prefs());
    p->path_ = ":memory:";
    sqlite3_open(":memory:", &p->db_);
    p->Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    return p;
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? def : it->second;
}

bool Prefs::HasKey(const std::string& key) const {
    return cache_.count(key) != 0;
}

void Prefs::SetInt(const std::string& key, int value) {
    cache_[key] = value;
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
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        if (!writeFailed_)
            Log::Error("cannot write the preference store " + path_.string() + ": " + sqlite3_errmsg(db_) +
                       " (progress will not be kept)");
        writeFailed_ = true;
    }
    if (listener_) listener_(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
    cache_.erase(key);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
}

void Prefs::DeleteAll() {
    cache_.clear();
    Exec("DELETE FROM prefs");
}

std::vector<std::pair<std::string, int>> Prefs::Entries() const {
    return {cache_.begin(), cache_.end()};
}

Prefs& Prefs::Instance() {
    if (!Global()) Global() = InMemory();
    return *Global();
}

void Prefs::SetInstance(std::unique_ptr<Prefs> prefs) {
    Global() = std::move(prefs);
}

}  // namespace engine
