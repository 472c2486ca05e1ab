/*
 * Tests the SQLite event store behind the game and app analytics calls. An event is written to the
 * file as pending and moves from Pending to All once its service has been started; each service
 * has its own start, and a queue left in the file is sent by a later run. The analytics classes
 * keep static state, so the fixture resets them around each test and gives each one a temporary
 * directory for its database. The last two tests cover writes that fail and a process killed while
 * writing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/AppAnalytics.h"
#include "engine/sdk/EventStore.h"
#include "engine/sdk/GameAnalytics.h"
#include "support/TempDir.h"

using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsService;
using engine::sdk::EventStore;
using engine::sdk::GameAnalytics;
using testing_support::TempDir;

namespace {

// Reduces events to their names, so that one comparison checks both count and order.
std::vector<std::string> Names(const std::vector<engine::sdk::StoredEvent>& events) {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.event.name);
    return out;
}

class EventStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAnalytics::Reset();
        engine::sdk::AppAnalytics::Reset();
    }
    void TearDown() override {
        // Detaches the store while dir still exists, since the fixture's members are destroyed
        // only after TearDown.
        GameAnalytics::SetBackend(nullptr);
        GameAnalytics::Reset();
        engine::sdk::AppAnalytics::Reset();
    }
    TempDir dir;
};

TEST_F(EventStoreTest, EventsBeforeTheStartWaitAndGoOutInOrderAfterIt) {
    auto store = std::make_shared<EventStore>(dir.path() / "events.db");
    GameAnalytics::SetBackend(store);
    GameAnalytics::NewDesignEvent("first");
    // The three parts are joined with colons into the name "Wobbleton:Episode0:Mission0", and the
    // status is kept as a field.
    GameAnalytics::NewProgressionEvent(engine::sdk::ProgressionStatus::Start, "Wobbleton", "Episode0",
                                       "Mission0", 0);
    GameAnalytics::NewDesignEvent("third");
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(Names(store->Pending()),
              (std::vector<std::string>{"first", "Wobbleton:Episode0:Mission0", "third"}));
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("fourth");
    const auto all = store->All();
    EXPECT_EQ(Names(all),
              (std::vector<std::string>{"first", "Wobbleton:Episode0:Mission0", "third", "fourth"}));
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_EQ(all[1].event.kind, "progression");
    EXPECT_EQ(all[1].event.fields.at("status"), "Start");
    EXPECT_EQ(all[3].session, store->session());
    // 1e9 seconds after the Unix epoch falls in 2001, so this tells a wall-clock time from one
    // counted since the program started.
    EXPECT_GT(all[0].time, 1e9);
}

TEST_F(EventStoreTest, AQueueLeftByARunThatNeverStartedIsSentByTheNextRun) {
    std::string firstSession;
    {
        EventStore first(dir.path() / "events.db");
        firstSession = first.session();
        // Initialize is not called on this store, so both rows are still pending in the file when
        // it closes at the end of the block.
        first.Record({"design", "a", {}});
        first.Record({"design", "b", {{"k", "v"}}});
    }
    EventStore second(dir.path() / "events.db");
    EXPECT_EQ(Names(second.Pending()), (std::vector<std::string>{"a", "b"}));
    second.Record({"design", "c", {}});
    // The start sends the inherited rows ahead of "c", so the order of recording holds across
    // runs.
    second.Initialize(AnalyticsService::Game);
    const auto all = second.All();
    ASSERT_EQ(Names(all), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(all[0].session, firstSession);  // kept as logged
    EXPECT_EQ(all[1].event.fields.at("k"), "v");
    EXPECT_NE(all[2].session, firstSession);
}

TEST_F(EventStoreTest, EachServiceWaitsForItsOwnStart) {
    auto store = std::make_shared<EventStore>(dir.path() / "events.db");
    GameAnalytics::SetBackend(store);
    // The store set through GameAnalytics receives the app events too, but they wait for the app
    // service's own start.
    engine::sdk::AppAnalytics::LogEvent("app_open", {{"n", 1}});
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("design");
    EXPECT_EQ(Names(store->All()), std::vector<std::string>{"design"});
    EXPECT_EQ(Names(store->Pending()), std::vector<std::string>{"app_open"});
    engine::sdk::AppAnalytics::SetAnalyticsCollectionEnabled(true);
    EXPECT_EQ(Names(store->All()), (std::vector<std::string>{"design", "app_open"}));
    // Switched off is not the same as not yet started: an event logged now is dropped instead of
    // queued, so All keeps its two events and Pending stays empty.
    engine::sdk::AppAnalytics::SetAnalyticsCollectionEnabled(false);
    engine::sdk::AppAnalytics::LogEvent("dropped", {});
    EXPECT_EQ(store->All().size(), 2u);
    EXPECT_TRUE(store->Pending().empty());
}

TEST_F(EventStoreTest, AStoreOpenedAfterTheStartSendsItsQueue) {
    {
        EventStore earlier(dir.path() / "events.db");
        earlier.Record({"design", "queued", {}});
    }
    GameAnalytics::Initialize();
    auto store = std::make_shared<EventStore>(dir.path() / "events.db");
    // No Initialize follows, because the service was started before this store existed. Attaching
    // the store has to be enough to send the queue.
    GameAnalytics::SetBackend(store);
    EXPECT_EQ(Names(store->All()), std::vector<std::string>{"queued"});
}

TEST_F(EventStoreTest, ADirectoryThatCannotHoldTheStoreIsNamed) {
    // A regular file stands where a directory is needed, so blocker/events.db cannot be created
    // whatever rights the test runs with.
    const auto blocker = dir.path() / "blocker";
    { std::ofstream(blocker) << "not a directory"; }
    const auto file = blocker / "events.db";
    try {
        EventStore bad(file);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(EventStoreTest, AFailedWriteIsReportedOnceAndTheGameGoesOn) {
    const auto file = dir.path() / "events.db";
    EventStore store(file);
    store.Initialize(AnalyticsService::Game);
    store.Record({"design", "kept", {}});
    // Another writer holds the database: the store's writes fail (after its busy wait), as on
    // a full or read-only disk.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The exclusive lock is held until the ROLLBACK below, so both Record calls fall inside it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::Log::Level l, std::string_view m) {
        if (l == engine::Log::Level::Error) errors.emplace_back(m);
    });
    EXPECT_NO_THROW(store.Record({"design", "lost1", {}}));
    EXPECT_NO_THROW(store.Record({"design", "lost2", {}}));
    // The sink refers to the local errors, so it is removed before that vector goes out of scope.
    engine::Log::SetSink(nullptr);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Two writes were lost but only one error is logged, so a lasting failure does not flood the
    // log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // The store stays unhealthy after the lock is gone, and the lost events are not written later:
    // "kept" is the only row.
    EXPECT_FALSE(store.healthy());
    EXPECT_EQ(Names(store.All()), std::vector<std::string>{"kept"});
}

// A writer killed at a random moment leaves every committed event and nothing half-written.
TEST_F(EventStoreTest, AKilledWriterLeavesEveryCommittedEventAndNoHalfWrittenOne) {
    const auto file = dir.path() / "events.db";
    { EventStore create(file); }
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    // The store above was closed before this point, because an open SQLite connection must not be
    // carried across a fork. The child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        EventStore store(file);
        store.Initialize(AnalyticsService::Game);
        // A payload of known length, checked after the kill to show that no row was cut short.
        const std::string padding(500, 'x');
        // The loop has no end condition: the child leaves it through SIGKILL, or through _exit if
        // the write fails, which skips the destructors and test code inherited from the parent.
        for (int i = 1;; ++i) {
            store.Record({"design",
                          std::string("e").append(std::to_string(i)),
                          {{"i", std::to_string(i)}, {"pad", padding}}});
            // Acknowledged only once Record returned: the row is committed by then.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent must give up its copy of the write end, or the second read loop would wait
    // forever after the child's death instead of seeing the end of the pipe.
    close(pipefd[1]);
    int last = 0, v = 0;
    while (last < 300 && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    // Acknowledgements may still be in the pipe when the child dies. They are read to the end so
    // that last is the final one; otherwise the upper bound of last + 1 below would be too low.
    kill(child, SIGKILL);
    while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    close(pipefd[0]);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the database is
    // opened again.
    waitpid(child, &status, 0);
    ASSERT_GE(last, 300);

    EventStore reopened(file);
    const auto all = reopened.All();
    // If 312 was the last number acknowledged, the file holds 312 rows, or 313 when the kill fell
    // between the commit and its acknowledgement.
    ASSERT_GE(static_cast<int>(all.size()), last);
    ASSERT_LE(static_cast<int>(all.size()), last + 1);  // at most the one in flight at the kill
    for (size_t k = 0; k < all.size(); ++k) {
        // The row at index k must be event k + 1, which also rules out gaps, duplicates and a
        // changed order.
        const std::string expected = std::to_string(k + 1);
        ASSERT_EQ(all[k].event.name, std::string("e").append(expected));
        ASSERT_EQ(all[k].event.fields.at("i"), expected);
        ASSERT_EQ(all[k].event.fields.at("pad").size(), 500u);
    }
    // And it takes new events.
    reopened.Initialize(AnalyticsService::Game);
    reopened.Record({"design", "after", {}});
    EXPECT_EQ(reopened.All().back().event.name, "after");
}

}  // namespace
