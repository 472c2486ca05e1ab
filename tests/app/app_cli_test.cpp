// The wobbleton program as a player runs it: exit codes, messages and the headless transcript.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

// A code of -1 means that the shell could not be started or did not exit normally.
struct Result {
    int code;
    std::string out;  // stdout and stderr together
};

// Runs a shell command; its stdout and stderr together.
Result RunShell(const std::string& command) {
    // The parentheses make the redirection cover the whole command. Without them, in "a; b" only
    // the errors of b would be captured.
    const std::string cmd = "(" + command + ") 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // pclose waits for the shell and gives its wait status, so the exit code has to be unpacked
    // from it.
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

Result RunGame(const std::string& args) {
    // The arguments pass through the shell: a quoted "" arrives as an empty argument, and a path
    // with a space in it would be split.
    return RunShell(std::string(WOBBLETON_BINARY) + " " + args);
}

TEST(AppCli, BadArgumentsPrintOneMessageAndTheUsageAndExitTwo) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    // A complete screenshot command, so that a case which appends one bad option fails on that
    // option alone.
    const std::string shot = "screenshot --scene MainScene --out " + (dir.path() / "x.png").string();
    struct Case {
        std::string args;
        std::string says;  // part of the message
    };
    // The numbers sit on the edges of their types. 18446744073709551616 is 2^64, one more than a
    // 64-bit seed holds; 2147483648 and -2147483649 lie just outside a 32-bit int; 1e400 is beyond
    // a double. The lower-case "tutoriallevel" shows that keys are matched by case.
    const std::vector<Case> cases = {
        {"--bogus", "--bogus"},
        {"frobnicate", "frobnicate"},
        {"--seconds abc", "--seconds must be a number of seconds above 0"},
        {"--seconds -3", "--seconds must be a number of seconds above 0"},
        {"--seconds 0", "--seconds must be a number of seconds above 0"},
        {"--seconds nan", "--seconds must be a number of seconds above 0"},
        {"--seconds inf", "--seconds must be a number of seconds above 0"},
        {"--seconds 1e400", "--seconds must be a number of seconds above 0"},
        {"--seed -1", "--seed must be an integer from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed is out of range"},
        {"--seed 123456789012345678901234567890", "--seed is out of range"},
        {"--seed 1.5", "--seed must be an integer"},
        {"--level 0", "--level is out of range"},
        {"--level two", "--level must be a level number"},
        {"--data-dir \"\"", "--data-dir must name a directory"},
        {"--remote-config \"\"", "--remote-config must name a file"},
        {"screenshot --scene \"\" --out " + (dir.path() / "x.png").string(), "--scene must name a scene"},
        {shot + " --at nan", "--at must be a list of increasing times"},
        {shot + " --at -1", "--at must be a list of increasing times"},
        {shot + " --at 2,1", "--at must be a list of increasing times"},
        {shot + " --at 1,1", "--at must be a list of increasing times"},
        {shot + " --at 1,", "--at must be a list of increasing times"},
        {shot + " --at 1,inf", "--at must be a list of increasing times"},
        {shot + " --frames 0", "--frames"},
        {"prefs set TutorialLevel one" + data, "VALUE must be an integer"},
        {"prefs set TutorialLevel 2147483648" + data, "VALUE is out of range"},
        {"prefs set TutorialLevel -2147483649" + data, "VALUE is out of range"},
        {"prefs set OnlyKey" + data, "VALUE"},
        {"prefs set tutoriallevel 1" + data, "KEY must be one of the game's preference keys (TutorialLevel,"},
        {"prefs set \"\" 1" + data, "KEY must be one of the game's preference keys"},
        {"prefs set a=b 1" + data, "KEY must be one of the game's preference keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = RunGame(c.args);
        // Exit code 2 stands for a mistake in the arguments or service files; other failures to
        // start exit with 1.
        EXPECT_EQ(r.code, 2) << r.out;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with the prefix.
        EXPECT_EQ(r.out.rfind("wobbleton: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
        // Bounds are given as a person writes them, never as a 300-digit number.
        const std::string said = std::regex_replace(r.out, std::regex("got \"[^\"]*\""), "");
        // The quoted input is cut out first because one case passes a 30-digit seed, which the
        // message may echo. The 20 digits of the largest seed stay under the limit of 25.
        EXPECT_FALSE(std::regex_search(said, std::regex("[0-9]{25}"))) << r.out;
    }
    // Nothing was written by any of them.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Covers both ends of the seed range, 0 and 2^64 - 1, and a seed with a plus sign. The runs share
// one profile, so later ones start from what earlier ones left.
TEST(AppCli, TheWholeRangeOfSeedsAndTheNewRunOptionsAreAccepted) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    for (const std::string args :
         {"--seed 18446744073709551615", "--seed 0", "--autoplay --level 2", "--level 1 --seed +7"}) {
        SCOPED_TRACE(args);
        const Result r = RunGame("--headless --seconds 0.5 " + args + data);
        EXPECT_EQ(r.code, 0) << r.out;
    }
}

TEST(AppCli, PrefsSetThenPrint) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    EXPECT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    // The minus sign must be read as part of the value and not as the start of an option.
    EXPECT_EQ(RunGame("prefs set TotalCoins -5" + data).code, 0);
    const Result r = RunGame("prefs" + data);
    EXPECT_EQ(r.code, 0);
    // TotalCoins comes first although it was set second, so the listing does not follow the order
    // of writing.
    EXPECT_EQ(r.out, "TotalCoins=-5\nTutorialLevel=1\n");
}

TEST(AppCli, UnusableDataDirectoryIsOneClearMessage) {
    testing_support::TempDir dir;
    const auto blocker = dir.path() / "not-a-dir";
    // A regular file stands where a parent directory is needed, so creating the profile fails for
    // every user, root included.
    std::ofstream(blocker) << "file";
    const Result r = RunGame("prefs set TotalCoins 3 --data-dir " + (blocker / "profile").string());
    // The arguments are well formed here, so the code is 1 and not the 2 of a usage mistake.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find((blocker / "profile").string()), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(blocker / "profile"));
}

std::vector<std::string> Files(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorting lets callers compare the result with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of a profile with its bytes: a command that must not change the profile leaves it equal.
std::map<std::string, std::string> Profile(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    // Since names and bytes are both kept, a journal file left behind shows up as a difference
    // just as a changed byte does.
    for (const auto& name : Files(dir)) files[name] = Contents(dir / name);
    return files;
}

// Follows one damaged file through a read, a write and a second read. The order matters, because
// the write replaces the file that the first read must leave alone.
TEST(AppCli, CorruptPreferenceStoreIsReportedByPrefsAndMovedAsideByAWrite) {
    testing_support::TempDir dir;
    // A run of one letter has no SQLite header, so the file cannot be taken for a database.
    const std::string garbage(4096, 'x');
    std::ofstream(dir.path() / "prefs.db") << garbage;
    // Reading says what is wrong and leaves the file where it is.
    Result r = RunGame("prefs --data-dir " + dir.path().string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("corrupt"), std::string::npos) << r.out;
    EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"prefs.db"});
    // A write keeps the damaged file aside, says where, and starts a fresh store.
    r = RunGame("prefs set TotalCoins 7 --data-dir " + dir.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("moved to " + (dir.path() / "prefs.db.corrupt-").string()), std::string::npos)
        << r.out;
    // Becomes true only if the file set aside still holds the damaged bytes; a renamed but emptied
    // file would not pass.
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0)
            kept = Contents(e.path()) == garbage;
    EXPECT_TRUE(kept);
    // The value just written is the only one there, so nothing was carried over from the damaged
    // store.
    EXPECT_EQ(RunGame("prefs --data-dir " + dir.path().string()).out, "TotalCoins=7\n");
}

// Damages two stores beside a good preference store. The first run must report both and replace
// them; the second shows that the replacements work.
TEST(AppCli, CorruptEventAndNotificationStoresAreKeptAsideAndStartFresh) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    ASSERT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    // A returning player: consent was given, so start-up starts the services at once.
    ASSERT_EQ(RunGame("prefs set GDPR 1" + data).code, 0);
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // game starts.
    std::ofstream(dir.path() / "events.db") << std::string(4096, 'e');
    std::ofstream(dir.path() / "notifications.db") << std::string(4096, 'n');
    Result r = RunGame("--headless --seconds 1" + data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("the event store " + (dir.path() / "events.db").string() + " is corrupt"),
              std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("the notification store " + (dir.path() / "notifications.db").string() + " is corrupt"),
        std::string::npos)
        << r.out;
    // The run's own events must go into the new stores, not be dropped because the old ones were
    // unreadable.
    EXPECT_EQ(r.out.find("not kept"), std::string::npos) << r.out;
    // The next run keeps its events and reminders, and says nothing more about the old files.
    r = RunGame("--headless --seconds 1" + data);
    EXPECT_EQ(r.out.find("corrupt"), std::string::npos) << r.out;
    EXPECT_NE(RunGame("events" + data).out.find("design splash"), std::string::npos);
    EXPECT_NE(RunGame("notifications" + data).out.find("channel "), std::string::npos);
    int aside = 0;
    // Each comparison adds 0 or 1. A total of 2 after two runs means one file aside for each
    // store, so the second run moved nothing more.
    for (const auto& name : Files(dir.path()))
        aside += name.rfind("events.db.corrupt-", 0) == 0 || name.rfind("notifications.db.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 2);
}

// Checks reading twice: on a profile that does not exist, which must not be created, and on one
// filled by a real run, which must keep its exact bytes.
TEST(AppCli, ReadingCommandsCreateAndChangeNothing) {
    testing_support::TempDir dir;
    const auto fresh = dir.path() / "fresh";
    for (const char* command : {"prefs", "events", "events --json", "notifications"}) {
        SCOPED_TRACE(command);
        const Result r = RunGame(std::string(command) + " --data-dir " + fresh.string());
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_FALSE(std::filesystem::exists(fresh)) << r.out;
    }
    const std::string data = " --data-dir " + dir.path().string();
    ASSERT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    // A run of two seconds gives the commands stored data to read, so that the comparison is not
    // made on a nearly empty profile.
    ASSERT_EQ(RunGame("--headless --seconds 2" + data).code, 0);
    // Taken once before the loop, so a change made by any of the commands also fails the
    // comparisons after it.
    const auto before = Profile(dir.path());
    for (const char* command : {"prefs", "events", "events --json", "notifications"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(RunGame(std::string(command) + data).code, 0);
        EXPECT_EQ(Profile(dir.path()), before);
    }
}

// Saves progress on the normal disk, copies it to a full one, and there tries a write, a run and a
// read. The stored file must come through all three unchanged.
TEST(AppCli, AFullDiskKeepsThePlayersProgress) {
    testing_support::TempDir dir;
    const auto saved = dir.path() / "saved";
    const std::string game = WOBBLETON_BINARY;
    ASSERT_EQ(RunGame("prefs set TotalCoins 5 --data-dir " + saved.string()).code, 0);
    ASSERT_EQ(RunGame("prefs set TutorialLevel 1 --data-dir " + saved.string()).code, 0);
    // The raw bytes are kept to compare with the copy at the end, which is stricter than comparing
    // the printed values.
    const std::string progress = Contents(saved / "prefs.db");
    // The profile on a small file system of its own, filled up, in a mount namespace of this test.
    const auto full = dir.path() / "full";
    std::filesystem::create_directory(full);
    const std::string p = full.string();
    // A failed mount leaves with 99 before any step prints. dd stops with an error once the disk
    // is full, and "true" hides that. Each game command is followed by its exit code under a name
    // of its own. The store is copied out at the end because the mount disappears with its
    // namespace.
    const std::string script =
        "mount -t tmpfs -o size=256k tmpfs " + p + " || exit 99; cp " + (saved / "prefs.db").string() + " " +
        p + "/ && (dd if=/dev/zero of=" + p + "/fill bs=4k 2>/dev/null; true); " + game +
        " prefs set TotalCoins 9 --data-dir " + p + "; echo \"set=$?\"; " + game +
        " --headless --seconds 1 --data-dir " + p + " >/dev/null; echo \"run=$?\"; " + game +
        " prefs --data-dir " + p + "; echo \"read=$?\"; rm " + p + "/fill; ls " + p + "; cat " + p +
        "/prefs.db > " + (dir.path() / "after.db").string();
    // Single quotes keep the outer shell from expanding $?, so the inner shell does it after each
    // command. The script itself must therefore hold no single quote.
    const Result r = RunShell("unshare -m sh -c '" + script + "'");
    // Where the mount is refused the script ends before printing "set=", so its absence means that
    // nothing was tested.
    if (r.out.find("set=") == std::string::npos) GTEST_SKIP() << "no mount namespace here: " << r.out;
    EXPECT_NE(r.out.find("set=1"), std::string::npos) << r.out;
    // The game goes on with the stored progress, saying once that this run's is not kept.
    EXPECT_NE(r.out.find("run=0"), std::string::npos) << r.out;
    const std::string says = "cannot use the preference store " + p + "/prefs.db";
    // The later searches start from here, so the words must follow this message and not merely
    // appear somewhere in the output.
    const size_t first = r.out.find(says);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the game goes on", first), std::string::npos) << r.out;
    // Said as what it is, whatever SQLite's own words for it.
    EXPECT_NE(r.out.substr(first, r.out.find('\n', first) - first).find("full"), std::string::npos) << r.out;
    // Reading needs no space: the progress is there.
    EXPECT_NE(r.out.find("TotalCoins=5\nTutorialLevel=1\nread=0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("corrupt"), std::string::npos) << r.out;
    // The write of 9 failed with code 1, and it must not have left a half-written page behind
    // either.
    EXPECT_EQ(Contents(dir.path() / "after.db"), progress);
}

// The log is switched on by an environment variable. The test checks that it is silent without it,
// then one single write, then a whole run in which begin and done lines must pair up for each
// store.
TEST(AppCli, TheCommitLogSaysWhatEachStoreHasCommitted) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    const Result quiet = RunGame("prefs set TotalCoins 7" + data);
    EXPECT_EQ(quiet.out.find("[commit]"), std::string::npos) << quiet.out;
    const Result set = RunShell("WOBBLETON_COMMIT_LOG=1 " + std::string(WOBBLETON_BINARY) +
                                " prefs set TotalCoins 8" + data);
    ASSERT_EQ(set.code, 0) << set.out;
    // The search for the done line starts at this position, so a done line printed before its
    // begin line would not count.
    const size_t begin = set.out.find("[commit] begin prefs.db set TotalCoins=8\n");
    ASSERT_NE(begin, std::string::npos) << set.out;
    EXPECT_NE(set.out.find("[commit] done prefs.db set TotalCoins=8\n", begin), std::string::npos) << set.out;
    // A run's events and reminders, each committed one after it began.
    const Result run = RunShell("WOBBLETON_COMMIT_LOG=1 " + std::string(WOBBLETON_BINARY) +
                                " --headless --autoplay --seconds 2 --seed 1" + data + " 2>&1 >/dev/null");
    ASSERT_EQ(run.code, 0) << run.out;
    // The command redirects stderr to the pipe first and stdout to nowhere second, so only stderr
    // is read here. The other order would discard both.
    std::istringstream lines(run.out);
    // Holds at most one open commit for each store: a begin line fills the entry and its done line
    // removes it.
    std::map<std::string, std::string> begun;  // store -> what it began
    int done = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // The groups are the word begin or done, the store's file name and the rest of the line.
        // For "[commit] done prefs.db set TotalCoins=8" they are "done", "prefs.db" and "set
        // TotalCoins=8". Lines of another form are skipped.
        if (!std::regex_match(line, m, std::regex(R"(\[commit\] (begin|done) (\S+) (.*))"))) continue;
        if (m[1] == "begin") {
            begun[m[2]] = m[3];
            continue;
        }
        ++done;
        // Fails on a done line whose store has no open begin; it must stop here, since the next
        // line would otherwise create an empty entry that matches anything.
        ASSERT_TRUE(begun.count(m[2])) << line;
        // A prefix is enough, so the done line may add to the text it began with but not change
        // it.
        EXPECT_EQ(m[3].str().rfind(begun[m[2]], 0), 0u) << line;  // a send adds the reminder's id
        begun.erase(m[2]);
    }
    // An entry left over would be a commit that began and had not finished when the game ended.
    EXPECT_TRUE(begun.empty());
    EXPECT_NE(run.out.find("[commit] done events.db events "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[commit] done notifications.db send "), std::string::npos) << run.out;
    EXPECT_GT(done, 3);
}

// Fills a profile with a real run, then plays and reads from a copy mounted read-only. The problem
// belongs to the whole profile, so one message must stand for all its stores.
TEST(AppCli, AReadOnlyProfileIsOneMessageAndTheGamePlaysOnWithWhatItHolds) {
    testing_support::TempDir dir;
    const auto saved = dir.path() / "saved";
    const std::string game = WOBBLETON_BINARY;
    ASSERT_EQ(RunGame("prefs set TotalCoins 5 --data-dir " + saved.string()).code, 0);
    ASSERT_EQ(RunGame("--headless --autoplay --seconds 2 --seed 1 --data-dir " + saved.string()).code, 0);
    const auto before = Profile(saved);
    // The profile on a file system of its own, mounted read-only, in a mount namespace of this test.
    const auto ro = dir.path() / "ro";
    std::filesystem::create_directory(ro);
    const std::string p = ro.string();
    // The copy has to be made while the mount still accepts writes, so the switch to read-only
    // comes after it. A read-only mount refuses writes to root as well, which file permissions
    // would not.
    const std::string script = "mount -t tmpfs -o size=4m tmpfs " + p + " || exit 99; cp -a " +
                               saved.string() + "/. " + p + "/ && mount -o remount,ro " + p + " && " + game +
                               " --headless --autoplay --seconds 2 --seed 2 --data-dir " + p +
                               "; echo \"run=$?\"; " + game + " prefs --data-dir " + p + "; echo \"read=$?\"";
    const Result r = RunShell("unshare -m sh -c '" + script + "'");
    if (r.out.find("run=") == std::string::npos) GTEST_SKIP() << "no mount namespace here: " << r.out;
    EXPECT_NE(r.out.find("run=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TotalCoins=5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("read=0"), std::string::npos) << r.out;
    // One message, naming the profile; no store complains on its own.
    const std::regex message(R"((^|\n)wobbleton: )");
    // Counts messages by the program's prefix at the start of the output or after a line break, so
    // the same words inside a line are not counted.
    const auto count =
        std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), message), std::sregex_iterator());
    EXPECT_EQ(count, 1) << r.out;
    EXPECT_NE(r.out.find(p + " is not writable; the game goes on"), std::string::npos) << r.out;
    EXPECT_EQ(Profile(saved), before);
}

// Uses the same blocked path as the preference command that exits with 1. A game run must instead
// exit with 0, because it can be played without saving.
TEST(AppCli, AProfileThatCannotBeCreatedIsOneMessageAndTheGamePlaysOn) {
    testing_support::TempDir dir;
    const auto blocker = dir.path() / "not-a-dir";
    std::ofstream(blocker) << "file";
    const Result r = RunGame("--headless --seconds 2 --data-dir " + (blocker / "profile").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("cannot create the data directory " + (blocker / "profile").string()),
              std::string::npos)
        << r.out;
    // "cannot use" opens the message about a single store; none may follow the one about the
    // directory.
    EXPECT_EQ(r.out.find("cannot use"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(blocker / "profile"));
}

// Screenshots bring up the display and GL libraries, whose allocations live as long as the process.
const std::string kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";
// Built from the constant above, which must stay defined first, as constants in one file are
// initialised in order. It begins with an environment assignment, so it goes to RunShell and not
// to RunGame.
const std::string kScreenshot = kNoLeakCheck + WOBBLETON_BINARY + " screenshot ";

bool IsPng(const std::filesystem::path& file) {
    // Compares the first six bytes of the PNG signature. A missing file reads as empty and so
    // gives false.
    return Contents(file).rfind("\x89PNG\r\n", 0) == 0;
}

// Several times in --at number the output files, while a single time keeps the given name. Both
// forms run against a profile: an existing one must stay equal, and an absent one must stay
// absent.
TEST(AppCli, AScreenshotSeriesWritesNumberedFilesAndLeavesTheProfileAlone) {
    testing_support::TempDir dir;
    const auto profile = dir.path() / "profile";
    const std::string data = " --data-dir " + profile.string();
    ASSERT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    ASSERT_EQ(RunGame("--headless --seconds 1" + data).code, 0);
    // Taken after a run has filled the stores and before the screenshot, so a difference can come
    // only from the screenshot command.
    const auto before = Profile(profile);
    const Result r = RunShell(kScreenshot + "--scene MainScene --at 0.5,1,2.5 --stats --out " +
                              (dir.path() / "shot.png").string() + data);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* name : {"shot-1.png", "shot-2.png", "shot-3.png"})
        EXPECT_TRUE(IsPng(dir.path() / name)) << name;
    // With three times the given name serves only as the pattern for shot-1 to shot-3 and is not
    // written itself.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png"));
    EXPECT_NE(r.out.find("shot-3.png (1280x720, scene MainScene at 2.5 s)"), std::string::npos) << r.out;
    // The interface is drawn, and its draw calls are counted.
    const std::regex stats("stats: draw calls ([0-9]+)");
    // Goes up once for each statistics line, so the three times in --at must give exactly three
    // lines, each with at least one draw call.
    int frames = 0;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), stats), end; it != end; ++it, ++frames)
        EXPECT_GT(std::stoi((*it)[1]), 0) << r.out;
    EXPECT_EQ(frames, 3) << r.out;
    EXPECT_EQ(Profile(profile), before);

    // One time keeps the name as given; a profile that does not exist is not made. The frames
    // up to the shot can be drawn and timed too.
    const auto fresh = dir.path() / "fresh";
    // A profile path that was never created, and one time only: this covers the unnumbered name
    // and the timing line at once.
    const Result one = RunShell(kScreenshot + "--scene StartUp --at 1 --frames 3 --stats --out " +
                                (dir.path() / "one.png").string() + " --data-dir " + fresh.string());
    EXPECT_EQ(one.code, 0) << one.out;
    EXPECT_TRUE(IsPng(dir.path() / "one.png"));
    EXPECT_TRUE(
        std::regex_search(one.out, std::regex("over the last 3 frames: mean [0-9.]+ ms, slowest [0-9.]+ ms, "
                                              "CPU of the game's thread mean [0-9.]+ ms")))
        << one.out;
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

// Starts the game with its output in `log`; returns its pid.
pid_t Spawn(const std::string& command, const std::filesystem::path& log) {
    // fork returns in both processes: the child, which sees 0, turns into a shell, and the parent
    // goes on with the child's pid. A command that starts with exec replaces that shell, so the
    // pid is then the game's own and signals reach it directly.
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string line = command + " >" + log.string() + " 2>&1";
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit leaves without running the test
        // program's exit handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    return pid;
}

// The children of a process, by their command name.
std::vector<pid_t> Children(pid_t parent, const std::string& name) {
    std::vector<pid_t> found;
    for (auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        // In /proc only the directories with all-digit names are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(e.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The name stands in parentheses and may contain some itself, so its end is the last
        // closing one in the line.
        const auto open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // Skips the parenthesis and the space after it. From "812 (Xvfb) S 790 ..." the stream
        // reads state S and parent 790.
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && text.substr(open + 1, close - open - 1) == name)
            found.push_back(std::stoi(pid));
    }
    return found;
}

bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    // A process that has ended but has not been collected by its parent still has an entry, in
    // state Z, and counts as ended. For a process that is gone the file cannot be read, the text
    // is empty and the answer is false.
    return close != std::string::npos && text[close + 2] != 'Z';
}

// Waits for the process to end (up to a generous limit, so that a hang fails instead of blocking).
std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG returns at once while the process still runs, which lets the loop keep to its
        // limit. A death by signal is reported as 128 plus the signal's number, as shells do.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After the limit the process is killed and collected, so no test leaves one behind; the empty
    // result tells the caller about the timeout.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}

// Runs once for each signal, with a new directory each time. The game must end by itself with its
// message, write no picture, and take down the display server it started.
TEST(AppCli, CtrlCAndSigtermStopAScreenshotAndItsPrivateDisplay) {
    if (const char* d = std::getenv("DISPLAY"); d && *d)
        GTEST_SKIP() << "the private display starts only without DISPLAY";
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        testing_support::TempDir dir;
        const auto log = dir.path() / "log";
        // The requested time, 100000 seconds, is far beyond what the test waits for, so the signal
        // is what ends the run. exec makes the returned pid the game's, which both the signal and
        // the search for its children depend on.
        const pid_t game = Spawn(
            kNoLeakCheck + "exec " + WOBBLETON_BINARY + " screenshot --scene MainScene --at 100000 --out " +
                (dir.path() / "x.png").string() + " --data-dir " + (dir.path() / "p").string(),
            log);
        // Wait until the private display is up and the scene is being advanced.
        std::vector<pid_t> servers;
        // Polls for up to 200 times 50 ms, about ten seconds, and stops as soon as the server
        // appears.
        for (int i = 0; i < 200 && servers.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            servers = Children(game, "Xvfb");
        }
        ASSERT_FALSE(servers.empty()) << Contents(log);
        // The server is up before the scene is; the extra half second lets the game get on to
        // advancing it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(game, signal);
        const auto code = WaitForExit(game, std::chrono::seconds(60));
        ASSERT_TRUE(code.has_value()) << "still running after the signal";
        // The same code is expected for both signals. An unhandled SIGTERM would show as 128 + 15
        // = 143, so 130 there proves that the game chose its own exit.
        EXPECT_EQ(*code, 130) << Contents(log);
        EXPECT_NE(Contents(log).find("wobbleton: the screenshot was interrupted"), std::string::npos)
            << Contents(log);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
        // The server may need a moment to shut down after the game has gone, so it is given up to
        // five seconds.
        for (int i = 0; i < 100 && Running(servers[0]); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(Running(servers[0])) << "the private display was left running";
    }
}

// The last time stamp of a transcript ("[   12.34] ...").
double LastStamp(const std::string& transcript) {
    // Stays at -1 when there is no stamp yet, which callers use to tell that no timed line has
    // been printed.
    double last = -1;
    // Allows padding after the bracket, so "[   12.34]" gives 12.34.
    const std::regex stamp("\\[ *([0-9]+\\.[0-9]+)\\]");
    for (std::sregex_iterator it(transcript.begin(), transcript.end(), stamp), end; it != end; ++it)
        last = std::stod((*it)[1]);
    return last;
}

// Without --seconds the game has no end of its own. The test compares the game time in the
// transcript with the clock, then checks that SIGTERM ends the run.
TEST(AppCli, AnUnboundedHeadlessRunKeepsToRealTimeAndStopsOnASignal) {
    testing_support::TempDir dir;
    const auto log = dir.path() / "log";
    // A gameplay match, reached through the menus by autoplay: its count-down prints a line a
    // second for ten seconds.
    ASSERT_EQ(RunGame("prefs set TutorialLevel 1 --data-dir " + (dir.path() / "p").string()).code, 0);
    // exec again makes the pid the game's own, so that SIGTERM is not taken by a shell in between.
    const pid_t game = Spawn(std::string("exec ") + WOBBLETON_BINARY + " --headless --autoplay --data-dir " +
                                 (dir.path() / "p").string(),
                             log);
    // From the first timed line on (start-up may be slow on a loaded machine), give it two seconds.
    for (int i = 0; i < 600 && LastStamp(Contents(log)) < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The clock starts before the stamp is read. The measured time therefore covers at least the
    // stretch between the two stamps, and a slow read cannot make the game look too fast.
    const auto start = std::chrono::steady_clock::now();
    const double firstStamp = LastStamp(Contents(log));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(game, SIGTERM);
    const auto code = WaitForExit(game, std::chrono::seconds(30));
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(code.has_value());
    // The game answers a signal with 130 here too, as it does when a screenshot is interrupted.
    EXPECT_EQ(*code, 130);
    const std::string out = Contents(log);
    // No more game time went by than real time (an unthrottled loop is minutes ahead after two
    // seconds, past the count-down's "Fight!" at eleven).
    ASSERT_GE(firstStamp, 0) << out;
    // With a first stamp of 3.0 and 2.1 seconds on the clock, the last stamp may be at most 5.6.
    // The half second allows for lines that arrive between the readings.
    EXPECT_LE(LastStamp(out), firstStamp + real + 0.5) << out;
    EXPECT_EQ(out.find("Fight!"), std::string::npos) << out;
}

// Unlike a bad remote configuration, a bad services file or a named file that is missing keeps the
// game from starting.
TEST(AppCli, BadServiceFilesStopTheGameWithOneMessage) {
    struct Case {
        std::string services;  // services.json ("" none, "/" a directory)
        std::string args;
        std::string says;
    };
    // 1e400 and 1e309 are correctly written JSON numbers but too large for a double, whose limit
    // is about 1.8e308. They must be refused by name and not pass as infinity.
    const std::vector<Case> cases = {
        {R"({"adLatency": 1e400})", "",
         "services.json: setting adLatency must be a finite number, got 1e400"},
        {R"({"remoteConfigDelay": 1e309})", "",
         "services.json: setting remoteConfigDelay must be a finite number"},
        {"/", "", "services.json: cannot be read"},
        {"", "--remote-config /nonexistent/rc.json", "--remote-config /nonexistent/rc.json: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.services + " " + c.args);
        // Each case gets its own directory, so the services file of one cannot affect the next.
        testing_support::TempDir dir;
        if (c.services == "/")
            std::filesystem::create_directory(dir.path() / "services.json");
        else if (!c.services.empty())
            std::ofstream(dir.path() / "services.json") << c.services;
        const Result r = RunGame("--headless --seconds 1 " + c.args + " --data-dir " + dir.path().string());
        // Counts as a mistake in the set-up, with the same code as bad arguments, but the usage
        // text is not asked for here.
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_EQ(r.out.rfind("wobbleton: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

// The file holds a number where it should not stop the game: the run must name file, field and
// value, and still finish with code 0.
TEST(AppCli, ANumberTooLargeInTheRemoteConfigurationIsNamedAndTheDefaultsStand) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "remote_config.json") << R"({"rotateAttack": 1e400})";
    // Autoplay accepts the consent pop-up, after which the services start.
    const Result r = RunGame("--headless --autoplay --seconds 6 --data-dir " + dir.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(
        r.out.find(
            "wobbleton: remote configuration " + (dir.path() / "remote_config.json").string() +
            ": field \"rotateAttack\": expected a finite number, found 1e400; the built-in defaults stand"),
        std::string::npos)
        << r.out;
}

// Installs to a temporary prefix and plays from there while the source tree is hidden, so a path
// that still points into the tree makes the test fail.
TEST(AppCli, AnInstalledCopyPlaysWithTheSourceTreeOutOfReach) {
    testing_support::TempDir dir;
    const auto prefix = dir.path() / "prefix";
    const Result install = RunShell(std::string(WOBBLETON_CMAKE) + " --install " + WOBBLETON_BUILD_DIR +
                                    " --prefix " + prefix.string());
    ASSERT_EQ(install.code, 0) << install.out;
    EXPECT_TRUE(std::filesystem::exists(prefix / "share/wobbleton/assets/states/StateTable.json"));
    // An empty file system over the source tree (and the build tree inside it) hides them from
    // the installed game, in a mount namespace of this test.
    const std::string game = (prefix / "bin/wobbleton").string();
    const std::string data = " --data-dir " + (dir.path() / "profile").string();
    // The count of entries in the hidden tree is printed first, as proof that the mount took
    // effect. Setting TutorialLevel to 1 skips the tutorial, so the 24 seconds reach the
    // count-down of a gameplay match.
    const std::string script = "mount -t tmpfs tmpfs " + std::string(WOBBLETON_SOURCE_DIR) +
                               " || exit 99; ls " + WOBBLETON_SOURCE_DIR + " | wc -l; " + game +
                               " prefs set TutorialLevel 1" + data + " && " + game +
                               " --headless --autoplay --seconds 24 --seed 3" + data;
    // The assets variable is removed from the environment, since a value set there could lead the
    // installed game to another folder and hide a fault in the installation.
    const Result r = RunShell("env -u WOBBLETON_ASSETS unshare -m sh -c '" + script + "'");
    // Either the mount failed, which gives 99, or unshare itself was refused and printed its own
    // message first.
    if (r.code == 99 || r.out.find("unshare:") == 0) GTEST_SKIP() << "no mount namespace here: " << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    // The listing of an empty directory has 0 lines, and this number must be the first thing
    // printed.
    EXPECT_EQ(r.out.rfind("0\n", 0), 0u) << "the source tree was still there: " << r.out;
    for (const char* line : {"design splash", "CountDownText: 10", "CountDownText: Fight!"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// Points the variable at a folder that does not exist. The error must name that folder, which
// shows that the variable was used and no other folder took its place.
TEST(AppCli, TheAssetsFolderCanBeGivenInTheEnvironment) {
    testing_support::TempDir dir;
    const Result r =
        RunShell("WOBBLETON_ASSETS=" + (dir.path() / "nothing").string() + " " + WOBBLETON_BINARY +
                 " --headless --seconds 1 --data-dir " + (dir.path() / "p").string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find((dir.path() / "nothing").string()), std::string::npos) << r.out;
}

// Runs with the network reported as absent, so loading an ad fails. Autoplay accepts the consent
// pop-up, without which the services would not start.
TEST(AppCli, WhyAnAdFailedToLoadIsInTheTranscriptAndTheStoredEvents) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    const Result r = RunShell("WOBBLETON_REACHABILITY=none " + std::string(WOBBLETON_BINARY) +
                              " --headless --autoplay --seconds 12" + data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("design Admob:iAd:NoInventory message=Offline"), std::string::npos) << r.out;
    // A second process reads the event back, so it must have reached the store and not just the
    // screen.
    EXPECT_NE(RunGame("events" + data).out.find("design Admob:iAd:NoInventory message=Offline"),
              std::string::npos);
}

// Opens a real window on a virtual display, with the ordinary program and not the headless one.
// The sound library's own complaints must not reach the player.
TEST(AppCli, AWindowedRunWithoutSoundPrintsTheGamesOneWarning) {
    // "command -v" gives a code other than 0 when the program is not found.
    if (RunShell("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::TempDir dir;
    const Result r = RunShell(kNoLeakCheck + "xvfb-run -a -s '-screen 0 1280x720x24' " + WOBBLETON_BINARY +
                              " --seconds 1 --data-dir " + dir.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    // Every line the game printed is its own.
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("wobbleton: ", 0), 0u) << line;
}

TEST(AppCli, BadDataAssetStopsTheGameNamingFileAndField) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    // The whole folder is copied so that only one file in it is bad, and the assets in the source
    // tree stay untouched.
    std::filesystem::copy(std::filesystem::path(WOBBLETON_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied table first. The new content is valid JSON with one
    // state name that the game must reject.
    std::ofstream(assets / "states" / "StateTable.json")
        << R"({"States": [{"state": "Sleeping", "nemesisStates": []}]})";
    const std::string cmd = "WOBBLETON_ASSETS=" + assets.string() + " ";
    FILE* p = popen((cmd + WOBBLETON_BINARY + " --headless --seconds 1 --data-dir " +
                     (dir.path() / "profile").string() + " 2>&1")
                        .c_str(),
                    "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    // Code 1 must come from a normal exit; a crash on the bad data would fail the first half of
    // the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find("StateTable.json"), std::string::npos) << out;
    // The message has to quote the rejected name as well as the file, so that whoever edits the
    // data can find the entry.
    EXPECT_NE(out.find("Sleeping"), std::string::npos) << out;
}

// Plays two runs on one profile. The first starts new and must open with the tutorial; the second
// has the tutorial marked as done and must go straight to a gameplay match.
TEST(AppCli, HeadlessRunShowsTutorialThenGameplayCountDown) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    // Autoplay presses through the consent pop-up and the menu.
    Result tutorial = RunGame("--headless --autoplay --seconds 16 --seed 3" + data);
    EXPECT_EQ(tutorial.code, 0);
    EXPECT_NE(tutorial.out.find("design Tutorial:Start"), std::string::npos) << tutorial.out;
    // No count-down in the tutorial: none before the first gameplay match starts.
    const std::string inTutorial = tutorial.out.substr(0, tutorial.out.find("design gameplay:started"));
    EXPECT_EQ(inTutorial.find("CountDownText"), std::string::npos) << tutorial.out;

    // One tutorial exists, so a stored value of 1 counts as finished. It is set here so that the
    // second run does not depend on how far the first one came.
    ASSERT_EQ(RunGame("prefs set TutorialLevel 1" + data).code, 0);
    Result match = RunGame("--headless --autoplay --seconds 18 --seed 3" + data);
    EXPECT_EQ(match.code, 0);
    // The line break in "CountDownText: 1\n" keeps the line for 10 from matching. The 0 in
    // "Episode0" is the one that LogProgressionEvent joins to the point.
    for (const char* line : {"design splash", "design gameplay:started", "CountDownText: 10",
                             "CountDownText: 1\n", "CountDownText: Fight!", "sound     countDown",
                             "sound     fight", "progression Wobbleton:Episode0:Mission0"})
        EXPECT_NE(match.out.find(line), std::string::npos) << line << "\n" << match.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "events.db"));
}

}  // namespace
