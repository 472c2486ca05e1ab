#pragma once
// The record of one match as it ends: how and when every fighter left, who put it out, the
// coins paid. The match driver fills it from the fighters' own elimination causes; headless
// runs print it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Controller;

struct FighterOutcome {
    int rank = 0;
    std::string name;
    bool player = false;
    std::string character;
    int kills = 0;
    // "thrown", "zone", "ground", "deathzone", "shark" or "survivor".
    std::string out;
    std::optional<std::string> by;  // the fighter that put this one out
    double at = 0;                  // seconds since the match began
};

struct MatchRecord {
    int match = 0;  // 1 for the first match of the run
    bool tutorial = false;
    // The level played, numbered as the command line numbers them (gameplay levels from 1, the
    // tutorials from 0), and its arena (1 to 5); the environment is unknown until the level is set up.
    int level = 0;
    std::optional<int> environment;
    unsigned long long seed = 0;
    double gameSeconds = 0;
    std::vector<FighterOutcome> leaderboard;  // winner first
    int prize = 0;
    bool doubled = false;
    int total = 0;
};

class MatchReport {
public:
    // Its state (the match in progress, the matches finished) is the current world's, and goes
    // with it; the run's seed comes from the session's options.
    // A new match begins at game time `now`.
    static void Begin(bool tutorial, int level, double now);
    // The level set-up says which level it loaded and which arena (0-based) it chose.
    static void Played(int level, int environmentIndex);
    // The match driver records a fighter out of play with its rank.
    static void Out(const Controller& fighter, int rank, double now);
    static void Survivor(const Controller& fighter, int rank, double now);
    // The shark took a fighter already recorded out: unless another fighter threw it out, the
    // shark is how it left.
    static void TakenByShark(const Controller& fighter);
    // The match is over; `prize`, `doubled` and `total` are the coins after it.
    static void Finish(double now, int prize, bool doubled, int total);
    // The doubled reward was paid after the match; `total` is the new balance.
    static void Doubled(int total);
    static const MatchRecord& current();
    // Matches finished in this world.
    static int finishedCount();
    // Seconds of game time the match in progress has lasted at `now`; none between matches.
    static std::optional<double> RunningFor(double now);
    // The zone closes in well before this: a match still going after it never ends.
    static constexpr double matchTimeLimit = 600;

private:
    static FighterOutcome Outcome(const Controller& fighter, int rank, double now);
};
