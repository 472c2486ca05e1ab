/*
 * Keeps notification channels and scheduled notifications in two SQLite tables. Each write is
 * bracketed by a "begin" and a "done" commit log entry, and "done" is written only once the
 * statement has succeeded. Reads copy the rows into plain structs. Without a database handle,
 * writes do nothing and reads return empty lists.
 */
#include "engine/sdk/NotificationStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/SqliteFile.h"
#include "engine/prefs/CommitLog.h"

namespace engine::sdk {

namespace {
// SQLite returns null for a NULL column, which std::string cannot be built from, so it becomes
// empty text. The result is a copy because SQLite's buffer is only valid until the next step or
// finalize.
std::string Text(sqlite3_stmt* st, int col) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? t : "";
}
// Drops the fraction: a fire time of 10.9 s after the epoch is stored as 10 and reads back as 10.
long long ToSeconds(LocalTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
}  // namespace

namespace {
// IF NOT EXISTS lets the script run on a store that already has rows. AUTOINCREMENT keeps ids of
// deleted notifications from being used again, so an id from before a cancel never names a newer
// notification.
const char* kSetup =
    "CREATE TABLE IF NOT EXISTS channels (id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT "
    "NULL,"
    " importance INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT "
    "NULL,"
    " title TEXT NOT NULL, text TEXT NOT NULL, fire_time INTEGER NOT NULL, small_icon TEXT NOT NULL)";
}  // namespace

NotificationStore::NotificationStore(const std::filesystem::path& file, std::string* notice) : path_(file) {
    db_ = engine::platform::OpenSqliteStore(file, "notification store", kSetup, notice);
}

std::unique_ptr<NotificationStore> NotificationStore::OpenForReading(const std::filesystem::path& file) {
    sqlite3* db = engine::platform::OpenSqliteStoreReadOnly(file, "notification store");
    if (!db) return nullptr;
    // Uses the private default constructor, since the public one opens the file for writing and
    // runs the setup script. make_unique could not reach it.
    std::unique_ptr<NotificationStore> store(new NotificationStore());
    store->db_ = db;
    store->path_ = file;
    return store;
}

NotificationStore::~NotificationStore() {
    if (db_) sqlite3_close(db_);
}

void NotificationStore::ReportFailure() {
    // The flag is never cleared, so one store object logs only its first failure, however many
    // writes fail later.
    if (failed_) return;
    failed_ = true;
    Log::Error("cannot write the notification store " + path_.string() + ": " + sqlite3_errmsg(db_) +
               " (reminders are not scheduled)");
}

bool NotificationStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    ReportFailure();
    return false;
}

void NotificationStore::RegisterNotificationChannel(const NotificationChannel& c) {
    if (!db_) return;
    commitlog::Write("begin", path_, "channel " + c.Id);
    sqlite3_stmt* st = nullptr;
    // OR REPLACE makes registering a known id overwrite the whole row instead of failing on the
    // primary key.
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT OR REPLACE INTO channels(id, name, description, importance)"
                                " VALUES(?1,?2,?3,?4)",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text; the length of -1 means it
        // reads up to the terminating zero.
        sqlite3_bind_text(st, 1, c.Id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, c.Name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, c.Description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, static_cast<int>(c.importance));
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
    }
    // rc holds either the prepare error or the step result. A completed INSERT yields SQLITE_DONE,
    // so this one test covers both stages.
    if (rc != SQLITE_DONE) {
        ReportFailure();
        return;
    }
    commitlog::Write("done", path_, "channel " + c.Id);
}

// Returns the new row's id, or 0 without a database or after a failed write. Generated ids start
// at 1, so 0 cannot be mistaken for one. The channel id is stored without checking that such a
// channel is registered.
int NotificationStore::SendNotification(const Notification& n, const std::string& channelId) {
    if (!db_) return 0;
    commitlog::Write("begin", path_, "send " + channelId);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO notifications(channel, title, text, fire_time, small_icon)"
                                " VALUES(?1,?2,?3,?4,?5)",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, channelId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.Title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, n.Text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, ToSeconds(n.FireTime));
        sqlite3_bind_text(st, 5, n.SmallIcon.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_DONE) {
        ReportFailure();
        return 0;
    }
    // Must be read before any other insert on this connection, which would replace the value.
    const int id = static_cast<int>(sqlite3_last_insert_rowid(db_));
    commitlog::Write("done", path_, "send " + channelId + " " + std::to_string(id));
    return id;
}

void NotificationStore::CancelAllScheduledNotifications() {
    if (!db_) return;
    commitlog::Write("begin", path_, "cancel-all");
    // After a failed delete the "begin" entry stays without its "done".
    if (Exec("DELETE FROM notifications")) commitlog::Write("done", path_, "cancel-all");
}

std::vector<NotificationChannel> NotificationStore::Channels() const {
    std::vector<NotificationChannel> out;
    sqlite3_stmt* st = nullptr;
    // A query that cannot be prepared gives an empty list, which looks the same to the caller as
    // an empty table.
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT id, name, description, importance FROM channels ORDER BY id",
                                   -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(
            {Text(st, 0), Text(st, 1), Text(st, 2), static_cast<Importance>(sqlite3_column_int(st, 3))});
    sqlite3_finalize(st);
    return out;
}

// Lists the soonest fire time first; equal times come in id order, which is the order they were
// scheduled in.
std::vector<ScheduledNotification> NotificationStore::Scheduled() const {
    std::vector<ScheduledNotification> out;
    sqlite3_stmt* st = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_,
                                   "SELECT id, channel, title, text, fire_time, small_icon FROM notifications"
                                   " ORDER BY fire_time, id",
                                   -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ScheduledNotification s;
        s.id = sqlite3_column_int(st, 0);
        s.channelId = Text(st, 1);
        s.notification.Title = Text(st, 2);
        s.notification.Text = Text(st, 3);
        s.notification.FireTime = LocalTime(std::chrono::seconds(sqlite3_column_int64(st, 4)));
        s.notification.SmallIcon = Text(st, 5);
        out.push_back(std::move(s));
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace engine::sdk
