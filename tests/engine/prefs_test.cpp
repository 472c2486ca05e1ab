/*
 * Checks that engine::Prefs keeps integer values on disk across reopening and a killed process,
 * and how it treats a damaged file or an unwritable directory. Each test makes its own TempDir, so
 * no state is shared between them. The persistence tests write through one handle, let it go, then
 * open the same file again and compare what comes back. The kill test runs the writer in a forked
 * child and learns over a pipe which writes had returned.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

using engine::Prefs;
using testing_support::TempDir;

TEST(PrefsTest, ValuesSurviveReopening) {
    TempDir dir;
    {
        auto p = Prefs::Open(dir.path() / "prefs.db");
        EXPECT_EQ(p->GetInt("TotalCoins", 1000), 1000);
        p->SetInt("TotalCoins", 1100);
        p->SetInt("LevelUnlock", 3);
        // The second write to the same key must replace the first, which is why Entries() holds
        // two keys at the end and not three.
        p->SetInt("LevelUnlock", 4);
    }
    auto p = Prefs::Open(dir.path() / "prefs.db");
    EXPECT_EQ(p->GetInt("TotalCoins", 1000), 1100);
    EXPECT_EQ(p->GetInt("LevelUnlock"), 4);
    EXPECT_FALSE(p->HasKey("GDPR"));
    EXPECT_EQ(p->Entries().size(), 2u);
}

TEST(PrefsTest, KilledWriterLeavesEveryCommittedWrite) {
    TempDir dir;
    const auto file = dir.path() / "prefs.db";
    Prefs::Open(file);  // create it before the child starts
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        auto p = Prefs::Open(file);
        for (int i = 1;; ++i) {
            p->SetInt("counter", i);
            // The fifty keys are rewritten in turn (i = 1 and i = 51 both hit key1), so the kill
            // can land on updates as well as inserts.
            p->SetInt("key" + std::to_string(i % 50), i);
            // Report only after SetInt returned: the write is committed by then.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent must drop its write end, or the draining read below would never see end of file
    // once the child is dead.
    close(pipefd[1]);
    int last = 0, v = 0;
    while (last < 200 && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    kill(child, SIGKILL);
    // Drain whatever the child acknowledged before it died.
    while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    close(pipefd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GE(last, 200);
    auto p = Prefs::Open(file);
    const int counter = p->GetInt("counter");
    // Killed between storing 201 and reporting it, the child leaves last = 200 and counter = 201.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);  // at most the write in flight when it was killed
}

TEST(PrefsTest, CorruptStoreIsMovedAsideAndDefaultsStart) {
    TempDir dir;
    const auto file = dir.path() / "prefs.db";
    {
        std::ofstream out(file);
        out << "this is not a database, it is a shopping list: eggs, flour, milk\n";
        for (int i = 0; i < 100; ++i) out << "padding padding padding padding\n";
    }
    std::string notice;
    auto p = Prefs::Open(file, &notice);
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_EQ(p->GetInt("TotalCoins", 1000), 1000);
    int moved = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
            ++moved;
            std::ifstream in(e.path());
            std::string first;
            std::getline(in, first);
            EXPECT_NE(first.find("shopping list"), std::string::npos);  // kept as it was
        }
    EXPECT_EQ(moved, 1);
}

TEST(PrefsTest, UnwritableDirectoryIsAClearError) {
    if (geteuid() == 0) {
        // root writes through permissions; use a path under a regular file instead.
        TempDir dir;
        std::ofstream(dir.path() / "file") << "x";
        try {
            Prefs::Open(dir.path() / "file" / "prefs.db");
            FAIL() << "expected an error";
        } catch (const engine::PrefsError& e) {
            EXPECT_NE(std::string(e.what()).find("prefs.db"), std::string::npos);
        }
        return;
    }
    TempDir dir;
    // Mode 0500 lets the owner list and enter the directory but not create files in it.
    chmod(dir.path().c_str(), 0500);
    EXPECT_THROW(Prefs::Open(dir.path() / "prefs.db"), engine::PrefsError);
}
