/*
 * Turns arena JSON into checked ArenaLayout values, reporting a mistake on the field that holds
 * it. ArenaLayouts() loads the folder on first use; LoadArenaLayouts() sends each file through
 * ParseArenaLayout(), then settles numbers and names across the files and sorts. Within one file
 * the ground and ramps are read before links, spawn points and throw points, because
 * GroundHeightAt() answers from what the layout holds so far. Code after a failed check relies on
 * Node::Fail not returning. Placed props and traps are checked against their lists of kinds, so
 * parsing an arena can load those lists too.
 */
#include "content/arenas/ArenaLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/arenas/PropKinds.h"
#include "content/arenas/TrapKinds.h"
#include "engine/asset/AssetReader.h"
#include "engine/platform/Paths.h"

namespace content {

namespace {
using engine::Vector3;
using engine::asset::Node;

// A colour is written with three parts, so alpha is fixed at 1 and a file cannot make anything
// see-through this way.
engine::Color ColorOf(const Node& n) {
    const Vector3 c = n.Vec3();
    for (int i = 0; i < 3; ++i)
        if (c[i] < 0 || c[i] > 1) n.Fail("a colour [r, g, b] with parts from 0 to 1");
    return {c.x, c.y, c.z, 1};
}

// Equal ends are accepted: [2, 2] pins the value to 2, while [3, 2] fails.
engine::Vector2 RangeOf(const Node& n) {
    if (!n.IsArray() || n.size() != 2) n.Fail("a range [low, high]");
    const float lo = n[0].Float(), hi = n[1].Float();
    if (lo > hi) n.Fail("a range [low, high] with low <= high");
    return {lo, hi};
}

// Stream formatting keeps messages short: 2.5 prints as "2.5", where std::to_string would give
// "2.500000".
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

Palette ParsePalette(const Node& n) {
    n.Only({"top", "topPattern", "side", "rock", "accent", "accent2", "foliage", "water", "waterLight", "sky",
            "topTexture", "topTextureScale"});
    Palette p;
    // A key that is absent leaves the default from Palette in place, so a file lists just the
    // colours it changes.
    auto colour = [&](std::string_view key, engine::Color& out) {
        if (auto v = n.Find(key)) out = ColorOf(*v);
    };
    colour("top", p.top);
    colour("topPattern", p.topPattern);
    colour("side", p.side);
    colour("rock", p.rock);
    colour("accent", p.accent);
    colour("accent2", p.accent2);
    colour("foliage", p.foliage);
    colour("water", p.water);
    colour("waterLight", p.waterLight);
    colour("sky", p.sky);
    // Each allowed word maps to itself: the Enum call is there to reject a misspelt texture while
    // the file is being read, and the word is then kept as text.
    if (auto t = n.Find("topTexture"))
        p.topTexture = std::string(t->Enum<std::string_view>(
            {{"None", "None"}, {"Checker", "Checker"}, {"Stripes", "Stripes"}, {"Noise", "Noise"}}));
    p.topTextureScale = n.FloatIn("topTextureScale", 0.5f, 64, p.topTextureScale);
    return p;
}

// Tests a point against a rectangle turned by `yaw` degrees by turning the point the other way.
// With sx 4, sz 2 and yaw 90, a point 1.5 along +Z from the centre gets lx -1.5 and lz 0, which is
// inside; at yaw 0 the same point has lz 1.5 and is outside. Points on the border count as inside,
// so pieces that touch leave no gap between them.
bool InsideRotatedRect(float x, float z, const Vector3& centre, float sx, float sz, float yaw) {
    const float a = glm::radians(yaw);
    const float dx = x - centre.x, dz = z - centre.z;
    // Back into the piece's own axes (the yaw turns +Z towards +X).
    const float lx = dx * std::cos(a) - dz * std::sin(a);
    const float lz = dx * std::sin(a) + dz * std::cos(a);
    return std::abs(lx) <= sx / 2 && std::abs(lz) <= sz / 2;
}

}  // namespace

const char* TrapKindName(TrapKind kind) {
    switch (kind) {
        case TrapKind::GroundPunchers:
            return "GroundPunchers";
        case TrapKind::SpringTrap:
            return "SpringTrap";
        case TrapKind::PuncherRoller:
            return "PuncherRoller";
        case TrapKind::Bouncer:
            return "Bouncer";
        case TrapKind::Spinner:
            return "Spinner";
    }
    // Reached just by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new kind is added without a name.
    return "?";
}

// The kind is read first because it decides everything else: the defaults the placement starts
// from, the fields it may give and the range of each parameter.
TrapPlacement ParseTrap(const Node& n) {
    const TrapKind kind = n.Enum<TrapKind>("kind", {{"GroundPunchers", TrapKind::GroundPunchers},
                                                    {"SpringTrap", TrapKind::SpringTrap},
                                                    {"PuncherRoller", TrapKind::PuncherRoller},
                                                    {"Bouncer", TrapKind::Bouncer},
                                                    {"Spinner", TrapKind::Spinner}});
    const TrapKindFile& file = TrapKindOf(kind);
    TrapPlacement t = file.defaults;
    // The fields a placement may give: where it stands and its kind's parameters.
    std::vector<std::string> known = {"kind"};
    // Ground punchers stand at a list of points, so "at" and "yaw" are unknown fields for them,
    // just as "points" is for the other kinds.
    if (kind == TrapKind::GroundPunchers)
        known.push_back("points");
    else
        known.insert(known.end(), {"at", "yaw"});
    for (const TrapParameter& p : file.parameters) known.push_back(p.name);
    OnlyFields(n, known);
    if (kind == TrapKind::GroundPunchers) {
        const Node points = n["points"];
        if (!points.IsArray() || points.size() == 0) points.Fail("a list of at least one [x, y, z]");
        for (const Node& p : points.Items()) t.points.push_back(p.Vec3());
    }
    // A parameter the placement leaves out keeps the kind's default. Whole-number ones are read as
    // integers but still travel as float, since SetTrapParameter takes one type for all of them.
    for (const TrapParameter& p : file.parameters) {
        if (!n.Has(p.name)) continue;
        const float v =
            p.whole ? static_cast<float>(n.IntIn(p.name, static_cast<int>(p.min), static_cast<int>(p.max)))
                    : n.FloatIn(p.name, p.min, p.max);
        SetTrapParameter(t, p.name, v);
    }
    if (kind != TrapKind::GroundPunchers) {
        t.at = n.Vec3("at");
        t.yaw = n.FloatIn("yaw", -360, 360, 0);
    }
    return t;
}

// Where pieces overlap the highest top wins, and the result is empty where there is none. Walls
// and props are not considered. Heights are those of the top faces, so a point beneath a raised
// platform gets the platform's height, not that of the floor below it.
std::optional<float> ArenaLayout::GroundHeightAt(float x, float z) const {
    std::optional<float> best;
    auto take = [&](float h) {
        if (!best || h > *best) best = h;
    };
    for (const GroundPiece& g : ground) {
        if (g.shape == GroundShape::Disc) {
            if (std::hypot(x - g.at.x, z - g.at.z) <= g.radius) take(g.at.y);
        } else if (InsideRotatedRect(x, z, g.at, g.size.x, g.size.z, g.yaw)) {
            take(g.at.y);
        }
    }
    for (const Ramp& r : ramps) {
        const engine::Vector2 a{r.from.x, r.from.z}, b{r.to.x, r.to.z}, p{x, z};
        const engine::Vector2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // A ramp whose ends share the same x and z has no direction on the ground, and dividing by
        // its squared length would be a division by zero.
        if (len2 < 1e-6f) continue;
        // `u` is how far along the ramp the point lies, 0 at `from` and 1 at `to`, and `side` is
        // its offset from the centre line. For a ramp from (0, 0, 0) to (0, 2, 4) with width 3,
        // the point x 1, z 1 gives u = 4 / 16 = 0.25 and a side of length 1, within 1.5, so the
        // height is 0.5.
        const float u = glm::dot(p - a, ab) / len2;
        const engine::Vector2 side = p - (a + ab * u);
        if (u < 0 || u > 1 || glm::length(side) > r.width / 2) continue;
        take(r.from.y + (r.to.y - r.from.y) * u);
    }
    return best;
}

// Compares with the topmost ground at that spot. With a floor at 0 and a platform at 3 above it, a
// point at height 0 fails, because the difference of 3 exceeds the tolerance of 0.6.
void RequireOnGround(const ArenaLayout& layout, const Node& node, const Vector3& p) {
    const auto h = layout.GroundHeightAt(p.x, p.z);
    if (!h)
        node.Fail("a point on the walkable ground (there is no ground under x " + Num(p.x) + ", z " +
                  Num(p.z) + ")");
    if (std::abs(*h - p.y) > kOnGroundTolerance)
        node.Fail("a point on the walkable ground (the ground there is at height " + Num(*h) + ")");
}

ArenaLayout ParseArenaLayout(const Node& root) {
    root.Only({"environment", "number", "name", "palette", "ground", "ramps", "walls", "props", "links",
               "spawnPoints", "throwPoints", "weaponRange", "zone", "genericTraps", "smallProps", "sharks",
               "duck"});
    ArenaLayout a;
    a.file = root.file();
    a.environment = root["environment"].Name(16);
    // The name is reserved: a level that says "Random" asks for a choice among the arenas, so an
    // arena called that could not be told apart from it.
    if (a.environment == "Random")
        root["environment"].Fail("a name other than \"Random\" (a level's random choice)");
    a.number = root.IntIn("number", 1, 99);
    a.name = root.String("name");
    if (auto p = root.Find("palette")) a.palette = ParsePalette(*p);

    const Node ground = root["ground"];
    if (!ground.IsArray() || ground.size() == 0) ground.Fail("a list of at least one ground piece");
    for (const Node& g : ground.Items()) {
        GroundPiece piece;
        piece.shape = g.Enum<GroundShape>("shape", {{"disc", GroundShape::Disc}, {"box", GroundShape::Box}});
        piece.at = g.Vec3("at");
        // The allowed fields depend on the shape, so a "yaw" on a disc or a "radius" on a box is
        // an error and is not silently ignored.
        if (piece.shape == GroundShape::Disc) {
            g.Only({"shape", "at", "radius"});
            piece.radius = g.FloatIn("radius", 1, 40);
        } else {
            g.Only({"shape", "at", "size", "yaw"});
            piece.size = g.Vec3("size");
            for (int i = 0; i < 3; ++i)
                if (piece.size[i] <= 0) g["size"].Fail("a size [x, y, z] with every part above 0");
            piece.yaw = g.FloatIn("yaw", -360, 360, 0);
        }
        a.ground.push_back(piece);
    }
    if (auto ramps = root.Find("ramps"))
        for (const Node& r : ramps->Items()) {
            r.Only({"from", "to", "width"});
            a.ramps.push_back({r.Vec3("from"), r.Vec3("to"), r.FloatIn("width", 0.5f, 10)});
        }
    if (auto walls = root.Find("walls"))
        for (const Node& w : walls->Items()) {
            w.Only({"at", "size", "yaw"});
            Wall wall{w.Vec3("at"), w.Vec3("size"), w.FloatIn("yaw", -360, 360, 0)};
            for (int i = 0; i < 3; ++i)
                if (wall.size[i] <= 0) w["size"].Fail("a size [x, y, z] with every part above 0");
            a.walls.push_back(wall);
        }
    if (auto props = root.Find("props"))
        for (const Node& p : props->Items()) {
            p.Only({"kind", "at", "scale", "yaw", "tint"});
            Prop prop;
            // Every file of assets/props/ is a kind an arena may place.
            const std::vector<std::string> kinds = PropKindNames();
            // OneOf gives the position of the name in the list it was handed, so the same list
            // must be indexed with it.
            prop.kind = kinds[p["kind"].OneOf(kinds)];
            prop.at = p.Vec3("at");
            prop.scale = p.FloatIn("scale", 0.2f, 10, 1);
            prop.yaw = p.FloatIn("yaw", -360, 360, 0);
            if (auto t = p.Find("tint")) prop.tint = ColorOf(*t);
            a.props.push_back(prop);
        }
    if (auto links = root.Find("links"))
        for (const Node& l : links->Items()) {
            l.Only({"start", "end"});
            a.links.push_back({l.Vec3("start"), l.Vec3("end")});
            // Needs a.ground and a.ramps to be complete; if links were read earlier, every end
            // would be reported as having no ground.
            RequireOnGround(a, l["start"], a.links.back().start);
            RequireOnGround(a, l["end"], a.links.back().end);
        }

    const Node spawns = root["spawnPoints"];
    if (!spawns.IsArray() || spawns.size() < 7) spawns.Fail("a list of at least 7 spawn points [x, y, z]");
    for (const Node& s : spawns.Items()) {
        a.spawnPoints.push_back(s.Vec3());
        RequireOnGround(a, s, a.spawnPoints.back());
    }
    const Node throws = root["throwPoints"];
    if (!throws.IsArray() || throws.size() < 4) throws.Fail("a list of at least 4 throw points");
    for (const Node& t : throws.Items()) {
        t.Only({"at"});
        ThrowPointPlacement tp;
        tp.at = t.Vec3("at");
        RequireOnGround(a, t["at"], tp.at);
        // The distance is measured flat from the origin, ignoring height: (6, y, 6) is about 8.49
        // away and passes, (5, y, 6) is about 7.81 away and fails.
        if (std::hypot(tp.at.x, tp.at.z) < 8)
            t["at"].Fail("a throw point at the edge, 8 or more from the centre");
        // The arguments are x then z because yaw 0 faces +Z: a point at (10, 0, 0) gets 90 and one
        // at (0, 0, 10) gets 0. At the origin there would be no direction, which the distance
        // check above rules out.
        tp.yaw = glm::degrees(std::atan2(tp.at.x, tp.at.z));  // facing straight out
        a.throwPoints.push_back(tp);
    }
    const Node weapons = root["weaponRange"];
    weapons.Only({"x", "z"});
    a.weaponX = RangeOf(weapons["x"]);
    a.weaponZ = RangeOf(weapons["z"]);

    const Node zone = root["zone"];
    zone.Only({"scale", "startDelay", "interval", "step"});
    a.zone.scale = zone.FloatIn("scale", 8, 60);
    a.zone.startDelay = zone.FloatIn("startDelay", 0, 300);
    a.zone.interval = zone.FloatIn("interval", 0.5f, 120);
    a.zone.step = zone.FloatIn("step", 0.1f, 20);
    // Has to come after both the spawn points and the zone are read. A point exactly on the circle
    // is refused as well: (12, y, 16) lies 20 from the origin and fails with a scale of 20.
    for (size_t i = 0; i < a.spawnPoints.size(); ++i) {
        const Vector3& p = a.spawnPoints[i];
        // The circle's radius is its scale.
        if (std::hypot(p.x, p.z) >= a.zone.scale)
            spawns[i].Fail("a spawn point inside the safe circle at the start");
    }

    if (auto traps = root.Find("genericTraps"))
        for (const Node& t : traps->Items()) a.genericTraps.push_back(ParseTrap(t));
    if (auto props = root.Find("smallProps"))
        for (const Node& p : props->Items()) {
            p.Only({"kind", "at"});
            const std::vector<std::string> kinds = SmallPropKindNames();
            a.smallProps.push_back({kinds[p["kind"].OneOf(kinds)], p.Vec3("at")});
        }
    if (auto sharks = root.Find("sharks")) {
        sharks->Only({"circling", "radius", "speed"});
        // The current value is passed as the default, so a "sharks" entry may change one setting
        // and leave the others as ArenaLayout sets them.
        a.circlingSharks = sharks->IntIn("circling", 0, 6, a.circlingSharks);
        a.sharkRadius = sharks->FloatIn("radius", 18, 80, a.sharkRadius);
        a.sharkSpeed = sharks->FloatIn("speed", 0, 90, a.sharkSpeed);
    }
    a.duck = root.Bool("duck", false);
    return a;
}

ArenaLayout LoadArenaLayout(const std::filesystem::path& file) {
    return ParseArenaLayout(Node::Load(file));
}

std::vector<ArenaLayout> LoadArenaLayouts(const std::filesystem::path& dir) {
    const std::vector<Node> files = engine::asset::LoadFolder(dir);
    std::vector<ArenaLayout> all;
    // Slot i holds the file that claimed number i + 1. The pointers lead into `files`, which stays
    // unchanged for the whole function.
    std::vector<const Node*> byNumber(files.size(), nullptr);
    for (const Node& file : files) {
        ArenaLayout layout = ParseArenaLayout(file);
        const auto at = static_cast<size_t>(layout.number - 1);
        // Numbers start at 1, so the subtraction above cannot wrap round. With three files, 1 to 3
        // are allowed; as no two may share a number, passing both checks for every file means
        // there are no gaps.
        if (at >= files.size())
            file["number"].Fail("a number from 1 to " + std::to_string(files.size()) +
                                " (one per arena file, no gaps)");
        if (byNumber[at])
            file["number"].Fail("a number that no other arena has (" + byNumber[at]->file() + " has it)");
        byNumber[at] = &file;
        for (const ArenaLayout& other : all)
            if (other.environment == layout.environment)
                file["environment"].Fail("a name that no other arena has (" + other.file + " has it)");
        all.push_back(std::move(layout));
    }
    // The files come in the folder's order, while callers use a number minus 1 as the index into
    // this list.
    std::sort(all.begin(), all.end(),
              [](const ArenaLayout& a, const ArenaLayout& b) { return a.number < b.number; });
    return all;
}

const std::vector<ArenaLayout>& ArenaLayouts() {
    // Loaded on the first call and kept until the program ends, so references to the layouts stay
    // valid. If loading throws, the static stays unset and the next call tries again.
    static const std::vector<ArenaLayout> layouts =
        LoadArenaLayouts(engine::platform::AssetsDir() / "arenas");
    return layouts;
}

}  // namespace content
