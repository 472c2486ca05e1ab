/*
 * Copies a finished match into a JSON object whose keys keep the order they are set in, then dumps
 * it without indentation so that it stays on a single line.
 */
#include "app/MatchJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/Game.h"

namespace {
// Seconds to the millisecond: the same run prints the same text.
double Seconds(double s) {
    // 12.34567 becomes 12345.67, rounds to 12346 and comes back as 12.346.
    return std::round(s * 1000.0) / 1000.0;
}
}  // namespace

std::string MatchJsonLine(const MatchRecord& r) {
    nlohmann::ordered_json j;
    j["match"] = r.match;
    j["tutorial"] = r.tutorial;
    j["level"] = r.level;
    // A missing environment is written as null, so the key is present in each line; both branches
    // must have the same type.
    j["environment"] =
        r.environment ? nlohmann::ordered_json(*r.environment) : nlohmann::ordered_json(nullptr);
    j["seed"] = r.seed;
    j["gameSeconds"] = Seconds(r.gameSeconds);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& f : r.leaderboard) {
        nlohmann::ordered_json row;
        row["rank"] = f.rank;
        row["name"] = f.name;
        row["player"] = f.player;
        row["character"] = f.character;
        row["kills"] = f.kills;
        row["out"] = f.out;
        row["by"] = f.by ? nlohmann::ordered_json(*f.by) : nlohmann::ordered_json(nullptr);
        row["at"] = Seconds(f.at);
        rows.push_back(row);
    }
    j["leaderboard"] = rows;
    j["coins"] = {{"prize", r.prize}, {"doubled", r.doubled}, {"total", r.total}};
    return j.dump();
}
