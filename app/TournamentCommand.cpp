/*
 * Plays each combination of level, skill and seed as a separate process of this same program, and
 * sums up the results in a table. The match list is built in full first; a loop then keeps up to
 * `jobs` processes running, waits for whichever ends next, and stores its outcome in that match's
 * entry by index. A signal only raises a flag, which the loop reads before it starts another
 * match. A failure to start or wait for a process ends the command without a table, while a match
 * that fails by itself is reported, makes the exit code 1 and leaves the others to be summed up.
 */
#include "app/TournamentCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/TournamentTable.h"
#include "content/levels/LevelCatalog.h"
#include "engine/core/Log.h"

extern char** environ;

namespace {

std::atomic<bool> stopTournament{false};
// Runs inside a signal handler, where little is allowed, so it only sets the flag; the loop does
// the rest.
void OnStop(int) {
    stopTournament = true;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// On Linux this link names the running executable, so the matches run the same program however it
// was started. It is read once, before the first match.
std::filesystem::path SelfPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error("cannot find this program's own file to run the matches: " + ec.message());
    return p;
}

// One match in its own process: a fresh profile, the match line on stdout, the transcript on
// stderr, both into files of its scratch folder.
class MatchProcess {
public:
    MatchProcess(const std::filesystem::path& program, const std::filesystem::path& dir,
                 const TournamentMatch& m)
        : dir_(dir) {
        // Creates the scratch folder along with the profile inside it. Both must exist before the
        // spawn, since opening "out" and "err" creates files but no folders.
        std::filesystem::create_directories(dir_ / "profile");
        const std::vector<std::string> args = {program.string(),
                                               "--headless",
                                               "--autoplay-skill",
                                               AutoplaySkillName(m.skill),
                                               "--matches",
                                               "1",
                                               "--json",
                                               "--level",
                                               std::to_string(m.level),
                                               "--seed",
                                               std::to_string(m.seed),
                                               "--data-dir",
                                               (dir_ / "profile").string()};
        // The pointers lead into the strings of `args`, which must stay alive and unchanged until
        // the spawn returns. The list ends with a null pointer, as the call demands.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
        // Carried out in the child, so this process keeps its own streams. Input from /dev/null
        // means that a match cannot wait for the keyboard.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // `posix_spawn` returns the error number itself, so the text is made from `rc` and not
        // from `errno`.
        if (rc != 0)
            throw std::runtime_error("cannot start a match process: " + std::string(std::strerror(rc)));
    }
    pid_t pid() const { return pid_; }

    // Reads what the finished process left and clears its folder.
    void Harvest(int status, TournamentMatch& m) const {
        const std::string out = ReadFile(dir_ / "out");
        std::string err = ReadFile(dir_ / "err");
        std::error_code ec;
        // Only after both files are in memory. With an error code given, a folder that cannot be
        // removed does not throw and does not spoil the result.
        std::filesystem::remove_all(dir_, ec);
        const bool exited = WIFEXITED(status);
        // A process ended by a signal has no exit code, so it gets the shell's convention: signal
        // 9 becomes 137.
        const int code = exited ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::istringstream lines(out);
        // The match record is a one-line JSON object, so a line that starts with a brace is taken
        // for it; if there are several, the last one stays.
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l.front() == '{') m.line = l;
        if (code == 0 && m.line) return;
        // A record from a run that then failed does not count: a match keeps its line only
        // together with exit code 0.
        m.line.reset();
        // The game's own stop for a match without end, said on its last line.
        if (err.find("without ending: stopping the run") != std::string::npos) {
            m.neverEnding = true;
            return;
        }
        // Finds the last line of the transcript. The search starts one before the final character
        // so that it skips the closing newline: in "a\nb\n", size 4, it starts at index 2, finds
        // the newline at 1, and the tail is "b\n".
        const size_t lastLine = err.find_last_of('\n', err.size() >= 2 ? err.size() - 2 : 0);
        const std::string tail = lastLine == std::string::npos ? err : err.substr(lastLine + 1);
        m.failure = "exit code " + std::to_string(code) + (tail.empty() ? "" : ": " + tail);
        while (!m.failure.empty() && m.failure.back() == '\n') m.failure.pop_back();
    }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
};

class Progress {
public:
    // The bar redraws itself with a carriage return, which only works on a terminal, so nothing is
    // shown when stderr goes elsewhere.
    explicit Progress(size_t total)
        : total_(total), shown_(isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}
    void Show(size_t done) {
        if (!shown_) return;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        constexpr int width = 40;
        // Whole characters, rounded down: 3 of 8 matches fill 40 * 3 / 8 = 15. An empty tournament
        // shows a full bar and avoids dividing by zero.
        const int filled = total_ ? static_cast<int>(width * done / total_) : width;
        std::string bar(filled, '#');
        bar += std::string(width - filled, '.');
        char line[160];
        // Assumes that the rest goes at the average pace so far: 3 of 8 done in 30 s is 10 s each,
        // so 50 s are left. Before the first match ends there is no pace, and it shows 0.
        const double left =
            done ? elapsed / static_cast<double>(done) * static_cast<double>(total_ - done) : 0;
        std::snprintf(line, sizeof line, "\r[%s] %zu/%zu matches, %d:%02d elapsed, ~%d:%02d left ",
                      bar.c_str(), done, total_, static_cast<int>(elapsed) / 60,
                      static_cast<int>(elapsed) % 60, static_cast<int>(left) / 60,
                      static_cast<int>(left) % 60);
        std::fputs(line, stderr);
        std::fflush(stderr);
    }
    void Done() {
        if (shown_) std::fputs("\n", stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    size_t total_;
    bool shown_;
    Clock::time_point start_;
};

}  // namespace

int RunTournamentCommand(const CommandLine& line, const std::string& usage) {
    const int count = static_cast<int>(content::Levels().gameplay.size());
    for (int level : line.tournamentLevels)
        if (level > count) {
            std::cerr << "wobbleton: --levels must name gameplay levels from 1 to " << count << ", got "
                      << level << "\n\n"
                      << usage;
            return 2;
        }
    std::vector<TournamentMatch> matches;
    for (int level : line.tournamentLevels)
        for (AutoplaySkill skill : line.tournamentSkills)
            for (uint64_t seed = line.firstSeed;; ++seed) {
                matches.push_back({level, skill, seed, std::nullopt, false, {}});
                if (seed == line.lastSeed) break;
            }
    // The library may answer 0 when it does not know the number of cores; at least one job must
    // run.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = static_cast<size_t>(line.jobs.value_or(static_cast<int>(cores)));

    // `mkdtemp` writes the final name over the X's, so this must be a writable array and not a
    // literal.
    char scratchTemplate[] = "/tmp/wobbleton-tournament-XXXXXX";
    if (!mkdtemp(scratchTemplate)) {
        engine::Log::Error(std::string("cannot make a scratch folder for the matches: ") +
                           std::strerror(errno));
        return 1;
    }
    const std::filesystem::path scratch = scratchTemplate;
    stopTournament = false;
    auto oldInt = std::signal(SIGINT, OnStop);
    auto oldTerm = std::signal(SIGTERM, OnStop);

    const std::filesystem::path program = SelfPath();
    std::map<pid_t, std::pair<size_t, std::unique_ptr<MatchProcess>>> running;
    size_t next = 0, done = 0;
    Progress progress(matches.size());
    progress.Show(0);
    std::string fault;
    while (done < matches.size()) {
        // Fills the free slots. After a stop or a fault nothing new starts, but the loop goes on
        // to wait for the matches already running.
        while (!stopTournament && fault.empty() && running.size() < jobs && next < matches.size()) {
            try {
                auto p =
                    std::make_unique<MatchProcess>(program, scratch / std::to_string(next), matches[next]);
                // Read before the move below, which leaves `p` empty. The process id is the key
                // under which the finished child is found again.
                const pid_t pid = p->pid();
                running.emplace(pid, std::make_pair(next, std::move(p)));
                ++next;
            } catch (const std::exception& e) {
                fault = e.what();
            }
        }
        // Nothing is running and nothing may start, so a wait would have no child to wait for.
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal can cut the wait short; the next round sees the flag before it starts
            // anything.
            if (errno == EINTR) continue;
            fault = std::string("waiting for a match process: ") + std::strerror(errno);
            break;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        it->second.second->Harvest(status, matches[it->second.first]);
        running.erase(it);
        ++done;
        progress.Show(done);
    }
    progress.Done();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    // A stop is answered before a fault, and without a table, since some matches may not have been
    // played.
    if (stopTournament) return kExitInterrupted;
    if (!fault.empty()) {
        engine::Log::Error(fault);
        return 1;
    }

    int status = 0;
    // A match that never ended is a result of its own and not a failure, so it leaves the exit
    // code alone.
    for (const auto& m : matches)
        if (!m.line && !m.neverEnding) {
            engine::Log::Error("level " + std::to_string(m.level) + ", " + AutoplaySkillName(m.skill) +
                               ", seed " + std::to_string(m.seed) + ": the match failed (" + m.failure + ")");
            status = 1;
        }
    std::vector<TournamentRow> rows;
    try {
        rows = SummariseTournament(matches, line.tournamentLevels, line.tournamentSkills);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    std::cout << FormatTournamentTable(rows) << std::flush;
    if (line.tournamentJson) {
        std::ofstream out(*line.tournamentJson, std::ios::binary);
        out << TournamentJson(rows, matches).dump(2) << "\n";
        out.flush();
        // One check after the flush covers opening, writing and flushing, because a stream that
        // failed stays failed. The plot is still tried afterwards.
        if (!out) {
            engine::Log::Error("cannot write " + line.tournamentJson->string());
            status = 1;
        }
    }
    if (line.tournamentPlot) {
        std::string error;
        if (!WriteTournamentPlot(*line.tournamentPlot, rows, error)) {
            engine::Log::Error(error);
            status = 1;
        }
    }
    return status;
}
