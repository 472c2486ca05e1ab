#pragma once
// What `wobbleton tournament` makes of the matches it has played: one row per level and skill
// (and one per skill over all levels), printed as a table, written as JSON and drawn as a
// picture of the player's win share per level. Everything here is worked out from the matches'
// JSON lines alone, so the same lines give the same table whoever played them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"

// The count-down's "Fight!" shows this long after a match begins: the loading screen's fade
// (20 steps of 0.02 s) and ten numbers of a second each.
inline constexpr double kFightShownAt = 10.4;

// One match of a tournament as its process left it.
struct TournamentMatch {
    int level = 1;
    AutoplaySkill skill = AutoplaySkill::Casual;
    uint64_t seed = 0;
    std::optional<std::string> line;  // the match's JSON line; none when it did not finish
    bool neverEnding = false;         // stopped by the game for going on without end
    std::string failure;              // why it did not finish, when not `neverEnding`
};

// The ways out of a match, in the order the table shows them.
const std::vector<std::string>& WaysOut();

struct TournamentRow {
    std::optional<int> level;  // none: every level together
    AutoplaySkill skill = AutoplaySkill::Casual;
    int matches = 0;            // played
    int finished = 0;           // with a result
    int neverEnding = 0;        // stopped by the game for going on without end
    int failed = 0;             // ended some other way without a result
    double winPercent = 0;      // of the matches played
    double medianRank = 0;      // of the player, finished matches
    double medianSurvived = 0;  // seconds the player was in play after "Fight!"
    double medianLength = 0;    // seconds from the match's start to its end
    double maxLength = 0;
    std::map<std::string, double> outPercent;  // of every fighter's exit, by way out
    double killsPerMatch = 0;                  // every fighter's throw-outs
    double playerKillsPerMatch = 0;
    double firstOutPercent = 0;        // matches the player was the first one out of
    double firstOutChancePercent = 0;  // what chance alone would give (one in the number of fighters)
};

// Rows for each level (in `levels` order) and skill (in `skills` order), then one per skill
// over all the levels. Throws std::runtime_error naming the match when a line is not a match.
std::vector<TournamentRow> SummariseTournament(const std::vector<TournamentMatch>& matches,
                                               const std::vector<int>& levels,
                                               const std::vector<AutoplaySkill>& skills);

// The table as the terminal shows it.
std::string FormatTournamentTable(const std::vector<TournamentRow>& rows);

// {"rows": [...], "matches": [{level, skill, seed, result (the match's line as an object, or
// null), neverEnding}...]}.
nlohmann::ordered_json TournamentJson(const std::vector<TournamentRow>& rows,
                                      const std::vector<TournamentMatch>& matches);

// Win share per level, one line per skill, as a PNG; false with `error` naming the file.
bool WriteTournamentPlot(const std::filesystem::path& path, const std::vector<TournamentRow>& rows,
                         std::string& error);
