/*
 * Turns finished, endless and failed tournament matches into summary rows, then renders those rows
 * as a text table, as JSON and as a PNG plot. SummariseTournament feeds each match into two Tally
 * objects, one for its level and skill and one for its skill alone, and Tally::Row turns the sums
 * into rounded figures. The table, JSON and plot functions take those rows as they are, so a
 * figure is computed in one place. WaysOut ties the stages together: its order and its names are
 * shared by the rows, the table's columns and the JSON. The plot is rasterised on the CPU into a
 * Canvas, so it needs no window or GPU.
 */
#include "app/TournamentTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

// Takes its own copy because it sorts. An even count averages the two middle values, so {1, 3, 4,
// 8} gives 3.5; no values give 0 instead of an index out of range.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A zero whole gives 0, since 0/0 would put a NaN into the table and the JSON.
double Percent(double part, double whole) {
    return whole > 0 ? 100.0 * part / whole : 0;
}

// Two decimals are all a table needs, and rounding keeps the JSON the same on every machine.
double Round(double v, double unit = 0.01) {
    // With the default unit, 33.3333 becomes 3333.33, then 3333, then 33.33.
    return std::round(v / unit) * unit;
}

// Running sums for one group of matches. Unfinished matches count only in `matches` and in one of
// `neverEnding` or `failed`; every other sum comes from finished matches.
struct Tally {
    int matches = 0, finished = 0, neverEnding = 0, failed = 0, wins = 0, firstOut = 0;
    double firstOutChance = 0, kills = 0, playerKills = 0;
    std::vector<double> ranks, survived, lengths;
    std::map<std::string, int> outs;
    int exits = 0;

    void Add(const TournamentMatch& m) {
        ++matches;
        if (!m.line) {
            // Without a result line there is nothing to read, so the match stops here and stays
            // out of the medians and the kill averages.
            ++(m.neverEnding ? neverEnding : failed);
            return;
        }
        nlohmann::json j;
        // The parser's own message doesn't say which match it was reading, so it is rethrown with
        // the level and seed in front.
        try {
            j = nlohmann::json::parse(*m.line);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error("level " + std::to_string(m.level) + ", seed " + std::to_string(m.seed) +
                                     ": the match's line is not JSON: " + e.what());
        }
        const auto& board = j.at("leaderboard");
        // An empty board has to be refused before the division by `fighters` below.
        if (!board.is_array() || board.empty())
            throw std::runtime_error("level " + std::to_string(m.level) + ", seed " + std::to_string(m.seed) +
                                     ": the match has no leaderboard");
        ++finished;
        double end = 0;
        // No field is read for the match's length: it is the latest `at` of any fighter, so times
        // of 12, 40 and 55 give 55 seconds.
        for (const auto& row : board) end = std::max(end, row.at("at").get<double>());
        lengths.push_back(end);
        const int fighters = static_cast<int>(board.size());
        // Each match adds its own share, so boards of different sizes mix correctly: one match of
        // 4 and one of 5 fighters add 0.25 + 0.2, which Row turns into 22.5%.
        firstOutChance += 1.0 / fighters;
        for (const auto& row : board) {
            const int k = row.at("kills").get<int>();
            kills += k;
            const std::string out = row.at("out").get<std::string>();
            // A survivor never left, so it counts neither as a way out nor in `exits`, the whole
            // that the way-out percentages are taken of.
            if (out != "survivor") {
                ++outs[out];
                ++exits;
            }
            // Kills and exits above are for every fighter; what follows is for the player's row
            // alone.
            if (!row.at("player").get<bool>()) continue;
            playerKills += k;
            const int rank = row.at("rank").get<int>();
            ranks.push_back(rank);
            if (rank == 1) ++wins;
            // Rank 1 is the winner, so the rank equal to the number of fighters belongs to whoever
            // left first.
            if (rank == fighters) ++firstOut;
            // `at` runs from the match's start, so the count-down is taken off: out at 25.4 means
            // 15 seconds in play. Someone out before "Fight!" gets 0, not a negative time.
            survived.push_back(std::max(0.0, row.at("at").get<double>() - kFightShownAt));
        }
    }
    // Changes nothing in the tally. A tally without matches gives a row of zeros, since each
    // division and the maximum have a guard for the empty case.
    TournamentRow Row(std::optional<int> level, AutoplaySkill skill) const {
        TournamentRow r;
        r.level = level;
        r.skill = skill;
        r.matches = matches;
        r.finished = finished;
        r.neverEnding = neverEnding;
        r.failed = failed;
        // Taken of all matches, unlike the other player figures: 3 wins in 8 matches of which 2
        // never ended is 37.5%, not 50%.
        r.winPercent = Round(Percent(wins, matches));
        r.medianRank = Round(Median(ranks));
        r.medianSurvived = Round(Median(survived));
        r.medianLength = Round(Median(lengths));
        // max_element returns the end iterator for an empty vector, which must not be
        // dereferenced.
        r.maxLength = Round(lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end()));
        // Every way gets an entry, even at 0%, because the table and the JSON read them with at(),
        // which throws on a missing key.
        for (const auto& way : WaysOut()) {
            const auto it = outs.find(way);
            r.outPercent[way] = Round(Percent(it == outs.end() ? 0 : it->second, exits));
        }
        r.killsPerMatch = Round(finished ? kills / finished : 0);
        r.playerKillsPerMatch = Round(finished ? playerKills / finished : 0);
        r.firstOutPercent = Round(Percent(firstOut, finished));
        r.firstOutChancePercent = Round(Percent(firstOutChance, finished));
        return r;
    }
};

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Right-aligns unless `left` is set, so "7" at width 3 becomes two spaces and the 7. Text that is
// too long is kept whole: the column shifts, but no digit is lost.
std::string Pad(const std::string& s, size_t width, bool left = false) {
    if (s.size() >= width) return s;
    return left ? s + std::string(width - s.size(), ' ') : std::string(width - s.size(), ' ') + s;
}

}  // namespace

// The table's headings for these five columns are written out separately in FormatTournamentTable,
// so a change of order or number here needs the same change there.
const std::vector<std::string>& WaysOut() {
    static const std::vector<std::string> ways = {"thrown", "zone", "ground", "deathzone", "shark"};
    return ways;
}

std::vector<TournamentRow> SummariseTournament(const std::vector<TournamentMatch>& matches,
                                               const std::vector<int>& levels,
                                               const std::vector<AutoplaySkill>& skills) {
    // The skill is keyed by its integer value, which gives the maps an ordering; the order of the
    // rows comes from the `levels` and `skills` arguments instead.
    std::map<std::pair<int, int>, Tally> byLevel;
    std::map<int, Tally> overall;
    for (const auto& m : matches) {
        // Each match is parsed and counted twice, because medians over all levels can't be worked
        // out from the medians of single levels.
        byLevel[{m.level, static_cast<int>(m.skill)}].Add(m);
        overall[static_cast<int>(m.skill)].Add(m);
    }
    std::vector<TournamentRow> rows;
    // operator[] creates an empty tally for a pair that has no matches, so each requested pair
    // still gets its row.
    for (int level : levels)
        for (AutoplaySkill s : skills) rows.push_back(byLevel[{level, static_cast<int>(s)}].Row(level, s));
    // With a single level the overall rows would only repeat the rows above.
    if (levels.size() > 1)
        for (AutoplaySkill s : skills) rows.push_back(overall[static_cast<int>(s)].Row(std::nullopt, s));
    return rows;
}

std::string FormatTournamentTable(const std::vector<TournamentRow>& rows) {
    std::ostringstream out;
    // Each heading with its least width. The cells built below are matched to these by position,
    // so both lists must keep the same length and order.
    const std::vector<std::pair<std::string, size_t>> columns = {
        {"level", 6}, {"skill", 8}, {"matches", 8}, {"win%", 6},    {"rank", 5},   {"alive s", 8},
        {"len s", 6}, {"max s", 6}, {"thrown", 7},  {"zone", 5},    {"ground", 7}, {"dzone", 6},
        {"shark", 6}, {"kills", 6}, {"YOU k", 6},   {"1st out", 8}, {"chance", 7}, {"never", 6},
    };
    std::string header;
    // The first two columns hold names and align left, the numbers align right; the last column
    // gets no trailing space.
    for (size_t i = 0; i < columns.size(); ++i)
        header += Pad(columns[i].first, columns[i].second, i < 2) + (i + 1 < columns.size() ? " " : "");
    out << header << "\n";
    // -1 marks that no row has been printed yet. An empty optional can't do that, as it is the
    // level of the "all" rows.
    std::optional<int> lastLevel = -1;
    for (const auto& r : rows) {
        // A blank line separates the groups of rows wherever the level changes, except before the
        // first.
        if (r.level != lastLevel && lastLevel != std::optional<int>(-1)) out << "\n";
        lastLevel = r.level;
        std::vector<std::string> cells = {
            r.level ? std::to_string(*r.level) : "all",
            AutoplaySkillName(r.skill),
            std::to_string(r.matches),
            Fixed(r.winPercent, 1),
            Fixed(r.medianRank, 1),
            Fixed(r.medianSurvived, 1),
            Fixed(r.medianLength, 1),
            Fixed(r.maxLength, 1),
        };
        for (const auto& way : WaysOut()) cells.push_back(Fixed(r.outPercent.at(way), 1));
        cells.push_back(Fixed(r.killsPerMatch, 2));
        cells.push_back(Fixed(r.playerKillsPerMatch, 2));
        cells.push_back(Fixed(r.firstOutPercent, 1));
        cells.push_back(Fixed(r.firstOutChancePercent, 1));
        // 3 endless and 2 failed matches show as "3+2!"; without failures just "3".
        std::string never = std::to_string(r.neverEnding);
        if (r.failed) never.append("+").append(std::to_string(r.failed)).append("!");
        cells.push_back(never);
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i)
            line += Pad(cells[i], columns[i].second, i < 2) + (i + 1 < columns.size() ? " " : "");
        out << line << "\n";
    }
    out << "\nwin% of the matches played; rank, alive s (seconds in play after \"Fight!\"), len s and max s "
           "(seconds from the start to the end of a match) of the finished ones; ways out in % of all "
           "exits; kills and YOU k per match; 1st out: % of matches the player left first, chance: "
           "what luck alone gives; never: matches stopped for going on without end (+N!: failed)\n";
    return out.str();
}

nlohmann::ordered_json TournamentJson(const std::vector<TournamentRow>& rows,
                                      const std::vector<TournamentMatch>& matches) {
    // ordered_json keeps keys in the order they are added, so the order of the assignments below
    // is the order in the output.
    nlohmann::ordered_json j;
    nlohmann::ordered_json rs = nlohmann::ordered_json::array();
    for (const auto& r : rows) {
        nlohmann::ordered_json o;
        // A number for a single level but the string "all" for the overall rows, so a reader must
        // accept both types.
        o["level"] = r.level ? nlohmann::ordered_json(*r.level) : nlohmann::ordered_json("all");
        o["skill"] = AutoplaySkillName(r.skill);
        o["matches"] = r.matches;
        o["finished"] = r.finished;
        o["neverEnding"] = r.neverEnding;
        o["failed"] = r.failed;
        o["winPercent"] = r.winPercent;
        o["medianRank"] = r.medianRank;
        o["medianSecondsAliveAfterFight"] = r.medianSurvived;
        o["medianMatchSeconds"] = r.medianLength;
        o["maxMatchSeconds"] = r.maxLength;
        nlohmann::ordered_json outs;
        for (const auto& way : WaysOut()) outs[way] = r.outPercent.at(way);
        o["waysOutPercent"] = outs;
        o["killsPerMatch"] = r.killsPerMatch;
        o["playerKillsPerMatch"] = r.playerKillsPerMatch;
        o["playerFirstOutPercent"] = r.firstOutPercent;
        o["firstOutChancePercent"] = r.firstOutChancePercent;
        rs.push_back(o);
    }
    j["rows"] = rs;
    nlohmann::ordered_json ms = nlohmann::ordered_json::array();
    for (const auto& m : matches) {
        nlohmann::ordered_json o;
        o["level"] = m.level;
        o["skill"] = AutoplaySkillName(m.skill);
        o["seed"] = m.seed;
        o["neverEnding"] = m.neverEnding;
        // The line goes in as one JSON string, not parsed into an object; null stands for a match
        // that left none.
        o["line"] = m.line ? nlohmann::ordered_json(*m.line) : nlohmann::ordered_json(nullptr);
        if (!m.failure.empty()) o["failure"] = m.failure;
        ms.push_back(o);
    }
    j["matches"] = ms;
    return j;
}

// ---- The picture: a few filled shapes and the interface font, drawn into RGBA pixels. ----

namespace {

// Pixels are four bytes each, row by row from the top. They start at 255, opaque white, and
// drawing touches only the three colour bytes, so the picture stays opaque.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 255) {}

    // Mixes `c` over the pixel with coverage `a`. Points off the canvas are dropped, so the shapes
    // can run past the edge without clipping themselves.
    void Blend(int x, int y, const std::array<uint8_t, 3>& c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        // Line passes its raw distance to the edge, which exceeds 1 inside thick strokes;
        // unclamped, the mix would overshoot the colour.
        a = std::min(a, 1.0f);
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] + (c[i] - p[i]) * a));
    }
    void Rect(float x0, float y0, float x1, float y1, const std::array<uint8_t, 3>& c) {
        for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x)
                Blend(x, y, c, 1);
    }
    // A round-ended line `width` pixels thick, its edge smoothed over a pixel.
    void Line(float x0, float y0, float x1, float y1, float width, const std::array<uint8_t, 3>& c) {
        const float r = width / 2;
        // The box reaches a pixel beyond the radius so that the smoothed edge isn't cut off.
        const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
        const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
        const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
        const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
        const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float px0 = x + 0.5f - x0, py0 = y + 0.5f - y0;
                // Position of the nearest point along the segment, from 0 to 1. The clamp is what
                // rounds the ends, and a segment of no length takes 0 instead of dividing by zero,
                // which Dot relies on.
                const float t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.0f, 1.0f) : 0;
                const float ex = px0 - t * dx, ey = py0 - t * dy;
                // Coverage falls from 1 to 0 across the pixel around the edge: at width 3 it is
                // full up to 1.0 from the centre line, half at 1.5 and none from 2.0.
                Blend(x, y, c, r + 0.5f - std::sqrt(ex * ex + ey * ey));
            }
    }
    void Dot(float x, float y, float radius, const std::array<uint8_t, 3>& c) {
        Line(x, y, x, y, radius * 2, c);
    }
    void Text(const engine::ui::Font* font, const std::string& text, float x, float y, float w, float hgt,
              float size, engine::ui::TextAlign align, const std::array<uint8_t, 3>& c) {
        if (!font) return;
        const auto& atlas = font->atlas();
        const int aw = font->atlasWidth(), ah = font->atlasHeight();
        // Each quad pairs a rectangle on the canvas with a piece of the font's atlas; the loops
        // walk the canvas pixels and look up the nearest texel for each pixel centre.
        for (const auto& q : font->Layout(text, size, align, {x, y, w, hgt})) {
            for (int py = static_cast<int>(std::floor(q.rect.y));
                 py < static_cast<int>(std::ceil(q.rect.y + q.rect.h)); ++py)
                for (int px0 = static_cast<int>(std::floor(q.rect.x));
                     px0 < static_cast<int>(std::ceil(q.rect.x + q.rect.w)); ++px0) {
                    const float u = q.uv0.x + (px0 + 0.5f - q.rect.x) / q.rect.w * (q.uv1.x - q.uv0.x);
                    const float v = q.uv0.y + (py + 0.5f - q.rect.y) / q.rect.h * (q.uv1.y - q.uv0.y);
                    // Kept inside the glyph's own cell: its neighbours in the atlas must not bleed in.
                    const int ax = std::clamp(
                        static_cast<int>(u * aw), static_cast<int>(q.uv0.x * aw),
                        std::max(static_cast<int>(q.uv0.x * aw), static_cast<int>(q.uv1.x * aw) - 1));
                    const int ay = std::clamp(
                        static_cast<int>(v * ah), static_cast<int>(q.uv0.y * ah),
                        std::max(static_cast<int>(q.uv0.y * ah), static_cast<int>(q.uv1.y * ah) - 1));
                    Blend(px0, py, c, atlas[static_cast<size_t>(ay) * aw + ax] / 255.0f);
                }
        }
    }
};

std::array<uint8_t, 3> SkillColour(AutoplaySkill s) {
    switch (s) {
        case AutoplaySkill::Novice:
            return {230, 120, 40};
        case AutoplaySkill::Casual:
            return {40, 120, 220};
        case AutoplaySkill::Skilled:
            return {40, 160, 80};
        case AutoplaySkill::Bot:
            return {120, 120, 120};
    }
    return {0, 0, 0};
}

}  // namespace

bool WriteTournamentPlot(const std::filesystem::path& path, const std::vector<TournamentRow>& rows,
                         std::string& error) {
    constexpr int W = 900, H = 500;
    // Margins for the axis labels, title and legend; they leave a plot area of 670 by 390 pixels.
    constexpr float left = 70, right = 160, top = 50, bottom = 60;
    Canvas canvas(W, H);
    const engine::ui::Font* font = nullptr;
    try {
        font = &engine::ui::Font::Default();
    } catch (const std::exception&) {
        font = nullptr;  // the picture without its words is still the picture
    }
    std::vector<int> levels;
    std::vector<AutoplaySkill> skills;
    for (const auto& r : rows) {
        // Rows over all levels have no place on a level axis.
        if (!r.level) continue;
        // Levels and skills are kept in the order they first appear, which sets the order along
        // the axis and in the legend.
        if (std::find(levels.begin(), levels.end(), *r.level) == levels.end()) levels.push_back(*r.level);
        if (std::find(skills.begin(), skills.end(), r.skill) == skills.end()) skills.push_back(r.skill);
    }
    const float plotW = W - left - right, plotH = H - top - bottom;
    // Levels are spaced by position, not by number: 1, 2 and 10 land at x = 70, 405 and 740. A
    // single level sits in the middle, which also avoids dividing by zero.
    auto X = [&](size_t i) {
        return levels.size() > 1
                   ? left + plotW * static_cast<float>(i) / static_cast<float>(levels.size() - 1)
                   : left + plotW / 2;
    };
    // Pixel rows grow downwards, so the percentage is flipped: 100% is at y = 50, 50% at 245 and
    // 0% at 440.
    auto Y = [&](double percent) { return top + plotH * static_cast<float>(1 - percent / 100); };
    const std::array<uint8_t, 3> grid{225, 225, 225}, ink{40, 40, 40};
    using engine::ui::TextAlign;
    for (int p = 0; p <= 100; p += 25) {
        canvas.Line(left, Y(p), left + plotW, Y(p), 1, grid);
        canvas.Text(font, std::to_string(p) + "%", 0, Y(p) - 10, left - 8, 20, 14, TextAlign::Right, ink);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        canvas.Line(X(i), top, X(i), top + plotH, 1, grid);
        canvas.Text(font, std::to_string(levels[i]), X(i) - 20, top + plotH + 6, 40, 20, 14,
                    TextAlign::Center, ink);
    }
    // The axes come after the grid so that they cover its lines at the left and bottom edges.
    canvas.Line(left, top + plotH, left + plotW, top + plotH, 2, ink);
    canvas.Line(left, top, left, top + plotH, 2, ink);
    canvas.Text(font, "Player wins per level", 0, 10, W, 30, 20, TextAlign::Center, ink);
    canvas.Text(font, "level", left, H - 28, plotW, 20, 14, TextAlign::Center, ink);
    for (size_t s = 0; s < skills.size(); ++s) {
        const auto colour = SkillColour(skills[s]);
        std::vector<std::pair<float, float>> points;
        // Going through the levels first puts the points in axis order, whatever the order of the
        // rows.
        for (size_t i = 0; i < levels.size(); ++i)
            for (const auto& r : rows)
                if (r.level == levels[i] && r.skill == skills[s]) points.emplace_back(X(i), Y(r.winPercent));
        for (size_t i = 1; i < points.size(); ++i)
            canvas.Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, 3,
                        colour);
        // Drawn after the segments so the dots lie on top; with one level they are all that shows
        // of a skill.
        for (const auto& [x, y] : points) canvas.Dot(x, y, 4, colour);
        // Legend entries stand 28 pixels apart in the right margin, each a short stroke in the
        // skill's colour with its name beside it.
        const float ly = top + 20 + 28 * static_cast<float>(s);
        canvas.Line(W - right + 20, ly, W - right + 50, ly, 3, colour);
        canvas.Text(font, AutoplaySkillName(skills[s]), W - right + 58, ly - 10, right - 60, 20, 15,
                    TextAlign::Left, ink);
    }
    return engine::render::Screenshot::WritePng(path, W, H, canvas.px, error);
}
