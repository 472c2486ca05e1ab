/*
 * Reads the level list from JSON, checks it against the arenas and turns it into prefabs that
 * build each level's traps and the tutorial's places. Parse walks both lists and ParseLevel checks
 * one entry at a time, reporting a fault at the node that holds it. The catalog is loaded once, on
 * the first call of Levels(), which also fills a separate list of tutorial places.
 * RegisterLevelTemplates reads that list by index, so it has to call Levels() first.
 */
#include "content/levels/LevelCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/arenas/TrapTemplates.h"
#include "content/looks/Looks.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "game/match/LevelSpawner.h"

namespace content {

namespace {
using engine::asset::Node;

// The tutorial level's places (its lessons' triggers and points), from the level entry.
struct TutorialPlaces {
    engine::Vector3 playerSpawnPoint{0, 0, 0};
    engine::Vector3 wayPoint{0, 0, 0};
    engine::Vector3 triggerAttack{0, 0, 0};
    engine::Vector3 endingPoint{0, 0, 0};
    engine::Vector3 trainingDummy{0, 0, 0};
    std::vector<engine::Vector3> checkPoints;
};

const std::string& kTrapGenericPath = LevelSpawner::defaultTrapGenericPath;

// The arenas a level may be played in. Random gives all of them, so such a level has to pass every
// check in each arena. The result points into `layouts`, which must outlive it. A number past the
// list gives an empty result, over which the per-arena loops check nothing.
std::vector<const ArenaLayout*> ArenasOf(EnvironmentNo n, const std::vector<ArenaLayout>& layouts) {
    std::vector<const ArenaLayout*> out;
    if (n == EnvironmentNo::Random) {
        for (const auto& l : layouts) out.push_back(&l);
    } else if (static_cast<size_t>(n) < layouts.size()) {
        out.push_back(&layouts[static_cast<size_t>(n)]);
    }
    return out;
}

// `node` is the JSON value that `p` came from, so that a failure can name the place in the file.
void OnGroundOfAll(const std::vector<const ArenaLayout*>& arenas, const Node& node,
                   const engine::Vector3& p) {
    for (const ArenaLayout* a : arenas) RequireOnGround(*a, node, p);
}

// One decimal, rounded: a trap 7.96 m away is reported as 8.0. snprintf cuts a very long number
// short instead of writing past the buffer.
std::string Metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// A new player's first press of the stick goes wherever the camera happens to look: within
// `clearance` of the tutorial's start there is island all round, at the start's own height,
// and no throw point or trap.
void ClearAroundOfAll(const std::vector<const ArenaLayout*>& arenas, const std::vector<TrapPlacement>& traps,
                      const Node& node, const engine::Vector3& p, float clearance) {
    const std::string expected = "a start with " + Metres(clearance) +
                                 " m of level island all round and no throw point or trap that near";
    auto fail = [&](const std::string& what, float metres) {
        node.Fail(expected + " (" + what + " " + Metres(metres) + " m away)");
    };
    // Measured on the ground plane; height is left out, so a trap above or below the start counts
    // as near.
    auto distance = [&p](const engine::Vector3& q) {
        return glm::length(engine::Vector2(q.x - p.x, q.z - p.z));
    };
    for (const TrapPlacement& t : traps) {
        // Ground punchers are placed by their points alone, so their `at` is not looked at. For
        // other kinds `at` counts as well as any points.
        std::vector<engine::Vector3> at = t.points;
        if (t.kind != TrapKind::GroundPunchers) at.push_back(t.at);
        // The limit itself is allowed: with a clearance of 8, a trap at exactly 8 m passes and one
        // at 7.9 m fails.
        for (const engine::Vector3& q : at)
            if (distance(q) < clearance) fail("a trap of this level is", distance(q));
    }
    for (const ArenaLayout* a : arenas) {
        for (const ThrowPointPlacement& t : a->throwPoints) {
            const float d = distance(t.at);
            if (d < clearance) fail("a throw point of " + a->file + " is", d);
        }
        // Samples the ground along 32 rays, 11.25 degrees apart. At 8 m neighbouring rays are
        // about 1.6 m from each other, so a narrower hole can lie between them unnoticed.
        constexpr int kDirections = 32;
        for (int i = 0; i < kDirections; ++i) {
            const float angle = 2 * 3.14159265f * static_cast<float>(i) / kDirections;
            // Steps of half a metre, 16 per ray for a clearance of 8. The small surplus keeps the
            // outermost ring when rounding puts the limit a hair too low. The start itself is not
            // sampled, as ParseLevel has already checked that it is on the ground.
            for (float r = 0.5f; r <= clearance + 1e-3f; r += 0.5f) {
                const float x = p.x + r * std::sin(angle), z = p.z + r * std::cos(angle);
                // No height means the point is off the island. Heights are compared with the
                // start's, not with the previous sample's, so a gentle slope fails too once it
                // adds up to more than the tolerance.
                const auto h = a->GroundHeightAt(x, z);
                if (!h || std::abs(*h - p.y) > kOnGroundTolerance)
                    fail("the island of " + a->file + (h ? " changes height" : " ends"), r);
            }
        }
    }
}

// `index` is the level's position in its list and decides the template paths it must name.
// `places` is written for tutorial levels only and may be null for gameplay levels.
LevelEntry ParseLevel(const Node& n, LevelType type, int index, const std::vector<ArenaLayout>& layouts,
                      TutorialPlaces* places) {
    // These lists name the fields an entry may have. A new field has to be added to both, or only
    // to the first if it belongs to the tutorial.
    if (type == LevelType::Tutorial)
        n.Only({"name", "levelType", "environmentNumber", "numberOfBots", "genericTrapsEnable",
                "lineOfSightScaleMultiplyer", "lineOfSightOnBots", "damageAmount", "botsOnPlayer", "trapSet",
                "traps", "template", "places"});
    else
        n.Only({"name", "levelType", "environmentNumber", "numberOfBots", "genericTrapsEnable",
                "lineOfSightScaleMultiplyer", "lineOfSightOnBots", "damageAmount", "botsOnPlayer", "trapSet",
                "traps"});
    auto data = std::make_shared<LevelData>();
    if (!n.Has("name")) n.FailField("name", "a level name");
    data->name = n["name"].Name(LevelData::kMaxNameLength);
    // The field may be left out, in which case the list the entry stands in decides. If given, it
    // has to agree with that list.
    data->levelType = n.Enum<LevelType>(
        "levelType", {{"Gameplay", LevelType::Gameplay}, {"Tutorial", LevelType::Tutorial}}, type);
    if (data->levelType != type)
        n["levelType"].Fail(std::string("\"") + (type == LevelType::Tutorial ? "Tutorial" : "Gameplay") +
                            "\" for a level of this list");
    // The arenas on disk name the environments, in their order; "Random" draws one per match.
    std::vector<std::string> environments;
    for (const ArenaLayout& l : layouts) environments.push_back(l.environment);
    environments.push_back("Random");
    // The index doubles as the environment number, because the names were added in arena order
    // with Random last. With three arenas, 0 to 2 select an arena and 3, equal to layouts.size(),
    // means Random.
    const size_t environment = n["environmentNumber"].OneOf(environments);
    data->environmentNumber =
        environment == layouts.size() ? EnvironmentNo::Random : static_cast<EnvironmentNo>(environment);
    const auto arenas = ArenasOf(data->environmentNumber, layouts);
    data->numberOfBots = n.IntIn("numberOfBots", 0, 7);
    // For Random the arena with the fewest spawn points sets the limit.
    for (const ArenaLayout* a : arenas)
        if (data->numberOfBots > static_cast<int>(a->spawnPoints.size()))
            n["numberOfBots"].Fail("at most " + std::to_string(a->spawnPoints.size()) +
                                   " bots, the spawn points of " + a->file);
    data->genericTrapsEnable = n.Bool("genericTrapsEnable", true);
    data->lineOfSightScaleMultiplyer = n.FloatIn("lineOfSightScaleMultiplyer", 0.1f, 10, 1);
    data->lineOfSightOnBots = n.IntIn("lineOfSightOnBots", 0, 7, 0);
    data->damageAmount = n.IntIn("damageAmount", 0, 100, 0);
    data->botsOnPlayer = n.IntIn("botsOnPlayer", 0, 7, 0);

    LevelEntry e;
    e.data = data;
    // The path follows from the level's type and position, and the file has to repeat it exactly.
    // Moving a level within its list therefore means changing its `trapSet` too, and its
    // `template` for a tutorial.
    e.trapSetPath = LevelSpawner::TrapSetPath(kTrapGenericPath, type, index);
    const Node trapSet = n["trapSet"];
    if (trapSet.String() != e.trapSetPath)
        trapSet.Fail("the trap-set template of this level, \"" + e.trapSetPath + "\"");
    // The list may be missing, which leaves the level without traps. Each position is checked with
    // its own node: every point of a ground puncher, the single `at` of other kinds.
    if (auto traps = n.Find("traps"))
        for (const Node& t : traps->Items()) {
            e.traps.push_back(ParseTrap(t));
            const TrapPlacement& setup = e.traps.back();
            if (setup.kind == TrapKind::GroundPunchers) {
                for (size_t i = 0; i < setup.points.size(); ++i)
                    OnGroundOfAll(arenas, t["points"][i], setup.points[i]);
            } else {
                OnGroundOfAll(arenas, t["at"], setup.at);
            }
        }
    if (type == LevelType::Tutorial) {
        const Node tmpl = n["template"];
        const std::string expected = LevelSpawner::TutorialLevelPath(index);
        if (tmpl.String() != expected) tmpl.Fail("the tutorial template of this level, \"" + expected + "\"");
        const Node p = n["places"];
        p.Only(
            {"playerSpawnPoint", "wayPoint", "triggerAttack", "endingPoint", "trainingDummy", "checkPoints"});
        places->playerSpawnPoint = p.Vec3("playerSpawnPoint");
        places->wayPoint = p.Vec3("wayPoint");
        places->triggerAttack = p.Vec3("triggerAttack");
        places->endingPoint = p.Vec3("endingPoint");
        places->trainingDummy = p.Vec3("trainingDummy");
        for (std::string_view key :
             {"playerSpawnPoint", "wayPoint", "triggerAttack", "endingPoint", "trainingDummy"})
            OnGroundOfAll(arenas, p[key], p[key].Vec3());
        // Comes after the traps are parsed and the start is known to be on the ground, since it
        // relies on both.
        ClearAroundOfAll(arenas, e.traps, p["playerSpawnPoint"], places->playerSpawnPoint,
                         kTutorialStartClearance);
        for (const Node& c : p["checkPoints"].Items()) {
            places->checkPoints.push_back(c.Vec3());
            OnGroundOfAll(arenas, c, places->checkPoints.back());
        }
    }
    return e;
}

// Filled as a side effect of the first Levels() call and empty before it. Entry i belongs to
// tutorial level i of the catalog.
std::vector<TutorialPlaces>& ParsedTutorialPlaces() {
    static std::vector<TutorialPlaces> places;
    return places;
}

LevelCatalog Parse(const Node& root, const std::vector<ArenaLayout>& layouts,
                   std::vector<TutorialPlaces>& places) {
    root.Only({"gameplayLevels", "tutorialLevels"});
    LevelCatalog c;
    c.file = root.file();
    const Node gameplay = root["gameplayLevels"];
    // An empty list is refused, so a catalog has at least one level of each type.
    if (!gameplay.IsArray() || gameplay.size() == 0) gameplay.Fail("a list of at least one level");
    for (size_t i = 0; i < gameplay.size(); ++i)
        c.gameplay.push_back(
            ParseLevel(gameplay[i], LevelType::Gameplay, static_cast<int>(i), layouts, nullptr));
    const Node tutorial = root["tutorialLevels"];
    if (!tutorial.IsArray() || tutorial.size() == 0) tutorial.Fail("a list of at least one level");
    // Sized in full before the loop, so the addresses handed to ParseLevel stay valid; growing the
    // vector step by step could move its elements.
    places.assign(tutorial.size(), {});
    for (size_t i = 0; i < tutorial.size(); ++i)
        c.tutorial.push_back(
            ParseLevel(tutorial[i], LevelType::Tutorial, static_cast<int>(i), layouts, &places[i]));
    return c;
}

// A trigger volume of the tutorial at a place; the tutorial's components find it by name.
engine::GameObject* TutorialTrigger(engine::GameObject& root, const std::string& name,
                                    const engine::Vector3& at, const engine::Vector3& size) {
    engine::GameObject* o = looks::Child(root, name, at);
    auto* volume = o->AddComponent<engine::BoxCollider>();
    volume->SetSize(size);
    // Raises the box by half its height so that it stands on the given place: a size of {3, 2, 3}
    // spans heights 0 to 2 above it.
    volume->SetCenter({0, size.y / 2, 0});
    volume->SetTrigger(true);
    return o;
}

void BuildTutorialLevel(engine::GameObject& root, const TutorialPlaces& p) {
    // The start faces the walking lesson's waypoint: into the island, the first thing to reach.
    const engine::Vector3 toWay = p.wayPoint - p.playerSpawnPoint;
    // atan2 takes x first because a yaw of 0 looks along +z: a waypoint straight along +x gives 90
    // degrees.
    looks::Child(root, "PlayerSpawnPoint", p.playerSpawnPoint,
                 looks::Yaw(glm::degrees(std::atan2(toWay.x, toWay.z))));
    TutorialTrigger(root, "WayPoint", p.wayPoint, {3, 2, 3});
    TutorialTrigger(root, "TriggerAttack", p.triggerAttack, {3, 2, 3});
    // Starts inactive, unlike the other triggers.
    TutorialTrigger(root, "EndingPoint", p.endingPoint, {3, 2, 3})->SetActive(false);
    // Where the throw lesson's opponent stands, facing the player who comes from the ending point.
    const engine::Vector3 toEnd = p.endingPoint - p.trainingDummy;
    looks::Child(root, "TrainingDummy", p.trainingDummy,
                 looks::Yaw(glm::degrees(std::atan2(toEnd.x, toEnd.z))));
    // The parent stays at the origin, so the check points' local positions equal the level's
    // coordinates. They are numbered from 0 in file order.
    engine::GameObject* checks = looks::Child(root, "CheckPoints", {0, 0, 0});
    for (size_t i = 0; i < p.checkPoints.size(); ++i)
        TutorialTrigger(*checks, "CheckPoint" + std::to_string(i), p.checkPoints[i], {2, 2, 2});
}

}  // namespace

std::string EnvironmentName(EnvironmentNo n) {
    if (n == EnvironmentNo::Random) return "Random";
    const auto& layouts = ArenaLayouts();
    const auto at = static_cast<size_t>(n);
    return at < layouts.size() ? layouts[at].environment : "?";
}

// The tutorial places go into a local list and are dropped, so checking another file leaves those
// of the game's own levels alone.
LevelCatalog ParseLevelCatalog(const Node& root, const std::vector<ArenaLayout>& layouts) {
    std::vector<TutorialPlaces> places;
    return Parse(root, layouts, places);
}

LevelCatalog LoadLevelCatalog(const std::filesystem::path& file, const std::vector<ArenaLayout>& layouts) {
    return ParseLevelCatalog(Node::Load(file), layouts);
}

std::filesystem::path LevelCatalogFile() {
    return engine::platform::AssetsDir() / "levels" / "Levels.json";
}

const LevelCatalog& Levels() {
    // Initialised once. If loading throws, the static stays uninitialised and the next call tries
    // again.
    static const LevelCatalog catalog =
        Parse(Node::Load(LevelCatalogFile()), ArenaLayouts(), ParsedTutorialPlaces());
    return catalog;
}

// Called for the loading alone; the results are ignored here.
void CheckArenaAssets() {
    ArenaLayouts();
    Levels();
}

void RegisterLevelTemplates() {
    const LevelCatalog& c = Levels();
    auto registerTraps = [](const LevelEntry& e) {
        // The lambda owns a copy of the traps, so the prefab can be built at any later time.
        engine::Prefabs::Register(e.trapSetPath, [traps = e.traps](engine::GameObject& root) {
            for (const TrapPlacement& t : traps) BuildTrap(root, t);
        });
    };
    for (const LevelEntry& e : c.gameplay) registerTraps(e);
    for (size_t i = 0; i < c.tutorial.size(); ++i) {
        registerTraps(c.tutorial[i]);
        // ParsedTutorialPlaces() is filled by now, since Levels() ran at the top of this function.
        // The places are copied into the lambda as well.
        engine::Prefabs::Register(LevelSpawner::TutorialLevelPath(static_cast<int>(i)),
                                  [places = ParsedTutorialPlaces()[i]](engine::GameObject& root) {
                                      BuildTutorialLevel(root, places);
                                  });
    }
}

}  // namespace content
