/*
 * Flattens the level catalog into one list of rows, gameplay levels first and tutorial levels
 * after, and prints it as a JSON array or as one text line per level. Both forms take their trap
 * totals from the same count by kind, so they agree. The check of a chosen level measures the
 * number against the same catalog's gameplay list; tutorial levels cannot be chosen through it.
 */
#include "app/LevelsCommand.h"

#include <iostream>
#include <map>
#include <sstream>

#include "content/levels/LevelCatalog.h"

namespace {

// Returns the text with its surrounding quotes, so callers add none: a"b comes back as "a\"b".
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Traps by kind; a set of ground punchers counts its gloves.
std::map<std::string, int> TrapCounts(const content::LevelEntry& e) {
    // A sorted map, so kinds print in name order whatever their order in the level. Two puncher
    // sets with 3 and 2 points add up to 5; two traps of another kind add up to 2.
    std::map<std::string, int> counts;
    for (const auto& t : e.traps)
        counts[content::TrapKindName(t.kind)] +=
            t.kind == content::TrapKind::GroundPunchers ? static_cast<int>(t.points.size()) : 1;
    return counts;
}

}  // namespace

int RunLevelsCommand(bool json) {
    const content::LevelCatalog& c = content::Levels();
    // Points into the catalog instead of copying entries, so the catalog must not change while
    // rows are in use.
    struct Row {
        const char* list;
        int index;
        const content::LevelEntry* e;
    };
    std::vector<Row> rows;
    // Gameplay rows count from 1, the number `--level` takes; tutorial rows keep their position
    // from 0.
    for (size_t i = 0; i < c.gameplay.size(); ++i)
        rows.push_back({"gameplay", static_cast<int>(i) + 1, &c.gameplay[i]});
    for (size_t i = 0; i < c.tutorial.size(); ++i)
        rows.push_back({"tutorial", static_cast<int>(i), &c.tutorial[i]});
    if (json) {
        std::cout << "[\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& [list, index, e] = rows[r];
            std::cout << "  {\"list\": \"" << list << "\", \"index\": " << index
                      << ", \"name\": " << JsonString(e->data->name) << ", \"environment\": \""
                      << content::EnvironmentName(e->data->environmentNumber)
                      << "\", \"bots\": " << e->data->numberOfBots
                      << ", \"trapSet\": " << JsonString(e->trapSetPath)
                      << ", \"genericTraps\": " << (e->data->genericTrapsEnable ? "true" : "false")
                      << ", \"traps\": {";
            bool first = true;
            for (const auto& [kind, n] : TrapCounts(*e)) {
                std::cout << (first ? "" : ", ") << "\"" << kind << "\": " << n;
                first = false;
            }
            // JSON allows no comma after the last element: of two rows, only the first gets one.
            std::cout << "}}" << (r + 1 < rows.size() ? "," : "") << "\n";
        }
        std::cout << "]\n";
        return 0;
    }
    for (const auto& [list, index, e] : rows) {
        std::ostringstream traps;
        bool first = true;
        for (const auto& [kind, n] : TrapCounts(*e)) {
            traps << (first ? "" : ", ") << kind << " " << n;
            first = false;
        }
        // `first` is still true when the loop met no trap kind.
        std::cout << list << " " << index << "  " << e->data->name << "  environment "
                  << content::EnvironmentName(e->data->environmentNumber) << ", " << e->data->numberOfBots
                  << " bots, trap set \"" << e->trapSetPath << "\": " << (first ? "no traps" : traps.str())
                  << "\n";
    }
    return 0;
}

bool CheckLevelChoice(std::optional<int> level) {
    // No choice is a valid choice.
    if (!level) return true;
    const int count = static_cast<int>(content::Levels().gameplay.size());
    if (*level < 1 || *level > count) {
        std::cerr << "wobbleton: --level must be a gameplay level from 1 to " << count << ", got " << *level
                  << "\n";
        return false;
    }
    return true;
}
