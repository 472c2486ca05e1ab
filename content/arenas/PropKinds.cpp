#include "content/arenas/PropKinds.h"

#include <optional>

#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/SizedPieces.h"
#include "content/arenas/TrapKinds.h"
#include "engine/platform/Paths.h"

namespace content {

namespace {
using engine::asset::Node;

std::optional<std::vector<PropKindFile>>& Registry() {
    static std::optional<std::vector<PropKindFile>> kinds;
    return kinds;
}
}  // namespace

PropKindFile ParsePropKind(const Node& root, const std::vector<std::string>& materials) {
    root.Only({"about", "looks", "blocks", "fades"});
    if (auto about = root.Find("about")) about->String();
    PropKindFile kind{std::filesystem::path(root.file()).stem().string(), root};
    const Sizes unit({{"scale", 1.0f}}, "scale");
    const MaterialFinder finder = [&](const Node& m) -> engine::render::MaterialPtr {
        if (m.IsObject()) return ReadMaterial(m["name"].Name(40), m, true);
        if (!m.IsString()) m.Fail("the name of one of the arena's materials, or a material {\"name\": ...}");
        m.OneOf(materials);
        return nullptr;
    };
    const Node looks = root["looks"];
    if (!looks.IsArray() || looks.size() == 0) looks.Fail("a non-empty list of looks");
    for (const Node& look : looks.Items()) {
        ReadLook(look, unit, finder, true);
        if (auto tint = look.Find("tint")) tint->Name(40);
    }
    if (auto blocks = root.Find("blocks")) {
        blocks->Only({"size", "centre"});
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

const std::vector<PropKindFile>& PropKinds() {
    if (!Registry()) LoadPropRegistry();
    return *Registry();
}

void LoadPropRegistry() {
    Registry() = LoadPropKinds(engine::platform::AssetsDir() / "props", ArenaMaterialNames());
}

std::vector<std::string> PropKindNames() {
    std::vector<std::string> names;
    for (const PropKindFile& k : PropKinds()) names.push_back(k.name);
    return names;
}

const PropKindFile& PropKindNamed(const std::string& name) {
    for (const PropKindFile& k : PropKinds())
        if (k.name == name) return k;
    throw engine::asset::AssetError((engine::platform::AssetsDir() / "props").string(), "",
                                    "expected a prop file named " + name + ".json");
}

}  // namespace content
