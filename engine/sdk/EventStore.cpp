/*
 * Writes analytics events to SQLite and reads them back. Record sends an event to the events table
 * if its service has been started in this run, and otherwise to the queue; Initialize marks the
 * service started and moves its queued rows across. The public calls that touch the started flags,
 * the failure flag or the tables take the mutex, while the private helpers expect it to be held
 * already. A failed write is logged once and reported through healthy() rather than thrown to the
 * caller.
 */
#include "engine/sdk/EventStore.h"

#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/asset/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/platform/SqliteFile.h"
#include "engine/prefs/CommitLog.h"

namespace engine::sdk {

namespace {
const char* ServiceName(AnalyticsService s) {
    return s == AnalyticsService::App ? "app" : "game";
}
// Slot of the service in started_.
int Index(AnalyticsService s) {
    return s == AnalyticsService::App ? 1 : 0;
}
}  // namespace

namespace {
// IF NOT EXISTS lets this run on a new file and on an existing one alike. AUTOINCREMENT never
// reuses an id, so ordering by id gives insertion order even after queue rows are deleted.
const char* kSetup =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL,"
    " session TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, fields TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS queue (id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL,"
    " session TEXT NOT NULL, service TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL,"
    " fields TEXT NOT NULL)";
std::string NewSession() {
    std::random_device rd;
    // Two 32-bit draws of 8 hex digits each make 16 characters, plus the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
    return buf;
}
}  // namespace

EventStore::EventStore(const std::filesystem::path& file, std::string* notice) : path_(file) {
    db_ = engine::platform::OpenSqliteStore(file, "event store", kSetup, notice);
    session_ = NewSession();
}

std::unique_ptr<EventStore> EventStore::OpenForReading(const std::filesystem::path& file) {
    sqlite3* db = engine::platform::OpenSqliteStoreReadOnly(file, "event store");
    if (!db) return nullptr;
    // The private default constructor skips the setup and leaves the session empty. The store owns
    // the handle from here on, and its destructor closes it.
    std::unique_ptr<EventStore> store(new EventStore());
    store->db_ = db;
    store->path_ = file;
    return store;
}

EventStore::~EventStore() {
    if (db_) sqlite3_close(db_);
}

bool EventStore::healthy() const {
    std::lock_guard lock(mutex_);
    return !failed_;
}

// Called with the mutex held, so it must not call healthy(), which locks the same non-recursive
// mutex. The flag is never cleared, so later failures stay silent.
void EventStore::ReportFailure(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    Log::Error("cannot write the event store " + path_.string() + ": " + what +
               " (analytics events are not kept)");
}

// A null service means the table has no service column. That column comes last in the other
// statement, so parameters 1 to 5 bind the same way in both.
bool EventStore::Insert(const char* table, const AnalyticsEvent& e, const char* service) {
    nlohmann::json fields = e.fields;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A table name cannot be a bound parameter, so it is joined into the text; callers pass
    // literals, and the event's own data is always bound.
    const std::string sql = service
                                ? std::string("INSERT INTO ") + table +
                                      "(time, session, kind, name, fields, service) VALUES(?1,?2,?3,?4,?5,?6)"
                                : std::string("INSERT INTO ") + table +
                                      "(time, session, kind, name, fields) VALUES(?1,?2,?3,?4,?5)";
    // The table, then what identifies the event for scripts/kill-test.
    const std::string what = std::string(table) + " " + session_ + " " + e.kind + " " + e.name;
    // A failed insert leaves this mark without its matching "done".
    commitlog::Write("begin", path_, what);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const std::string f = fields.dump();
        sqlite3_bind_double(st, 1, now);
        sqlite3_bind_text(st, 2, session_.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, e.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, e.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, f.c_str(), -1, SQLITE_TRANSIENT);
        // SQLITE_STATIC skips the copy, which holds because ServiceName returns string literals
        // that live as long as the program.
        if (service) sqlite3_bind_text(st, 6, service, -1, SQLITE_STATIC);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
    }
    // One check covers both steps: a failed prepare leaves its own error code here, and a
    // successful INSERT steps straight to SQLITE_DONE.
    if (rc != SQLITE_DONE) {
        ReportFailure(sqlite3_errmsg(db_));
        return false;
    }
    commitlog::Write("done", path_, what);
    return true;
}

void EventStore::Record(const AnalyticsEvent& e) {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    const AnalyticsService s = ServiceOf(e);
    // Each service is judged by its own flag: with only Game started, an App event still goes to
    // the queue.
    if (started_[Index(s)])
        Insert("events", e, nullptr);
    else
        Insert("queue", e, ServiceName(s));
}

void EventStore::Initialize(AnalyticsService service) {
    std::lock_guard lock(mutex_);
    // Set before the database check, so IsInitialized answers true even without a database.
    started_[Index(service)] = true;
    if (!db_) return;
    // One transaction: a crash leaves each queued event either still queued or delivered.
    const std::string name = ServiceName(service);
    // With queued rows 3 (app), 4 (game) and 5 (app), starting the app service moves 3 and then 5
    // and leaves 4 waiting. Moved rows get new ids but keep their original time and session.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "INSERT INTO events(time, session, kind, name, fields) SELECT time, session, kind, name, fields FROM "
        "queue"
        " WHERE service='" +
        name +
        "' ORDER BY id;"
        "DELETE FROM queue WHERE service='" +
        name +
        "';"
        "COMMIT";
    char* err = nullptr;
    commitlog::Write("begin", path_, "start " + name);
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        // sqlite3_exec stops at the first failing statement and can leave the transaction open;
        // without the rollback, the next BEGIN on this connection would fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ReportFailure(msg);
        return;
    }
    commitlog::Write("done", path_, "start " + name);
}

bool EventStore::IsInitialized(AnalyticsService service) const {
    std::lock_guard lock(mutex_);
    return started_[Index(service)];
}

// Columns are read by position, so a statement passed here must select id, time, session, kind,
// name and fields in that order. A failed prepare gives an empty list, and an error while stepping
// ends the list early.
std::vector<StoredEvent> EventStore::Query(const char* sql) const {
    std::vector<StoredEvent> out;
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return out;
    auto text = [st](int col) {
        // SQLite gives a null pointer for a NULL column, which std::string must not be built from.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return std::string(t ? t : "");
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        StoredEvent s;
        s.id = sqlite3_column_int64(st, 0);
        s.time = sqlite3_column_double(st, 1);
        s.session = text(2);
        s.event.kind = text(3);
        s.event.name = text(4);
        // The store's own flat records; anything nested past the reader's limit (a tampered file)
        // is left out rather than printed, which would recurse that deep.
        const std::string fields = text(5);
        auto j = asset::LineNestedTooDeep(fields) ? nlohmann::json()
                                                  : nlohmann::json::parse(fields, nullptr, false);
        // Text that does not parse as an object leaves the fields empty, but the event is still
        // returned. String values are taken without quotes and others as JSON text, so the number
        // 5 becomes "5".
        if (j.is_object())
            for (auto& [k, v] : j.items())
                s.event.fields[k] = v.is_string() ? v.get<std::string>() : v.dump();
        out.push_back(std::move(s));
    }
    sqlite3_finalize(st);
    return out;
}

std::vector<StoredEvent> EventStore::All() const {
    std::lock_guard lock(mutex_);
    return Query("SELECT id, time, session, kind, name, fields FROM events ORDER BY id");
}

std::vector<StoredEvent> EventStore::Pending() const {
    std::lock_guard lock(mutex_);
    return Query("SELECT id, time, session, kind, name, fields FROM queue ORDER BY id");
}

}  // namespace engine::sdk
