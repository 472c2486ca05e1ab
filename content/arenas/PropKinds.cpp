/*
 * Reads the folders of prop and small prop kinds, checks each declaration by building its looks
 * once, and serves the results by name. The two lists live in function-local optionals that
 * LoadPropRegistry() fills together, so the first query for either kind loads both. What the
 * checks build is discarded; a kind keeps its name and its JSON node. Reloading replaces the
 * lists, which ends the life of PropKindFile references handed out earlier.
 */
#include "content/arenas/PropKinds.h"

#include <optional>

#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/SizedPieces.h"
#include "content/arenas/TrapKinds.h"
#include "engine/platform/Paths.h"

namespace content {

namespace {
using engine::asset::Node;

// An empty optional means not loaded yet, which keeps that state apart from a folder that was
// loaded and held no kinds.
std::optional<std::vector<PropKindFile>>& Registry() {
    static std::optional<std::vector<PropKindFile>> kinds;
    return kinds;
}

std::optional<std::vector<PropKindFile>>& SmallRegistry() {
    static std::optional<std::vector<PropKindFile>> kinds;
    return kinds;
}

// The returned finder refers to `materials` and does not copy it, so the list must outlive the
// finder. A material given as an object is really built, which checks its fields; for a name it is
// enough that the arena has it, so null is returned in place of a material.
MaterialFinder Checker(const std::vector<std::string>& materials) {
    return [&materials](const Node& m) -> engine::render::MaterialPtr {
        if (m.IsObject()) return ReadMaterial(m["name"].Name(40), m, true);
        if (!m.IsString()) m.Fail("the name of one of the arena's materials, or a material {\"name\": ...}");
        m.OneOf(materials);
        return nullptr;
    };
}

std::vector<std::string> NamesOf(const std::vector<PropKindFile>& kinds) {
    std::vector<std::string> names;
    for (const PropKindFile& k : kinds) names.push_back(k.name);
    return names;
}

// Returns a reference into `kinds`, so it must not outlast that list. An unknown name throws with
// the folder's path, because there is no file to blame.
const PropKindFile& Named(const std::vector<PropKindFile>& kinds, const std::string& name,
                          const char* folder) {
    for (const PropKindFile& k : kinds)
        if (k.name == name) return k;
    throw engine::asset::AssetError((engine::platform::AssetsDir() / folder).string(), "",
                                    "expected a file named " + name + ".json");
}
}  // namespace

PropKindFile ParsePropKind(const Node& root, const std::vector<std::string>& materials) {
    root.Only({"about", "looks", "blocks", "fades"});
    if (auto about = root.Find("about")) about->String();
    PropKindFile kind{std::filesystem::path(root.file()).stem().string(), root};
    // Plain numbers are multiplied by "scale", which is 1 here, so each size is checked as it is
    // written.
    const Sizes unit({{"scale", 1.0f}}, "scale");
    const MaterialFinder finder = Checker(materials);
    const Node looks = root["looks"];
    if (!looks.IsArray() || looks.size() == 0) looks.Fail("a non-empty list of looks");
    for (const Node& look : looks.Items()) {
        ReadLook(look, unit, finder, true);
        if (auto tint = look.Find("tint")) tint->Name(40);
    }
    if (auto blocks = root.Find("blocks")) {
        blocks->Only({"size", "centre"});
        // The results are dropped, since the calls are made for their checks: each part of the
        // size must be above 0, while the centre may have zero or negative parts.
        unit.Extent((*blocks)["size"]);
        unit.Point((*blocks)["centre"]);
    }
    root.Bool("fades", true);
    return kind;
}

std::vector<PropKindFile> LoadPropKinds(const std::filesystem::path& dir,
                                        const std::vector<std::string>& materials) {
    std::vector<PropKindFile> kinds;
    for (const Node& file : engine::asset::LoadFolder(dir)) kinds.push_back(ParsePropKind(file, materials));
    return kinds;
}

PropKindFile ParseSmallPropKind(const Node& root, const std::vector<std::string>& materials) {
    root.Only({"about", "body", "collider", "looks"});
    if (auto about = root.Find("about")) about->String();
    PropKindFile kind{std::filesystem::path(root.file()).stem().string(), root};
    // No parameters at all: plain numbers stand as written, and a measure with "times" is an
    // error, since a small prop has no scale to follow.
    const Sizes sizes({});
    const Node body = root["body"];
    body.Only({"mass", "drag", "angularDrag"});
    body.FloatIn("mass", 0.01f, 1000);
    body.FloatIn("drag", 0, 100);
    body.FloatIn("angularDrag", 0, 100);
    const ColliderPlan collider = ReadCollider(root["collider"], sizes);
    if (collider.trigger) root["collider"]["trigger"].Fail("a solid collider: a small prop is pushed about");
    const MaterialFinder finder = Checker(materials);
    const Node looks = root["looks"];
    if (!looks.IsArray() || looks.size() == 0) looks.Fail("a non-empty list of looks");
    for (const Node& look : looks.Items()) ReadLook(look, sizes, finder);
    return kind;
}

std::vector<PropKindFile> LoadSmallPropKinds(const std::filesystem::path& dir,
                                             const std::vector<std::string>& materials) {
    std::vector<PropKindFile> kinds;
    for (const Node& file : engine::asset::LoadFolder(dir))
        kinds.push_back(ParseSmallPropKind(file, materials));
    return kinds;
}

const std::vector<PropKindFile>& SmallPropKinds() {
    // Also loads the other list, so a mistake in a prop file can surface from a query about small
    // props.
    if (!SmallRegistry()) LoadPropRegistry();
    return *SmallRegistry();
}

std::vector<std::string> SmallPropKindNames() {
    return NamesOf(SmallPropKinds());
}

const PropKindFile& SmallPropKindNamed(const std::string& name) {
    return Named(SmallPropKinds(), name, "smallprops");
}

const std::vector<PropKindFile>& PropKinds() {
    if (!Registry()) LoadPropRegistry();
    return *Registry();
}

// Each list is assigned after its whole folder has parsed, so a failure part-way through a folder
// leaves that folder's previous list in place. The names are held in a local because the finders
// made during both loads refer to them.
void LoadPropRegistry() {
    const std::vector<std::string> materials = ArenaMaterialNames();
    Registry() = LoadPropKinds(engine::platform::AssetsDir() / "props", materials);
    SmallRegistry() = LoadSmallPropKinds(engine::platform::AssetsDir() / "smallprops", materials);
}

std::vector<std::string> PropKindNames() {
    return NamesOf(PropKinds());
}

const PropKindFile& PropKindNamed(const std::string& name) {
    return Named(PropKinds(), name, "props");
}

}  // namespace content
