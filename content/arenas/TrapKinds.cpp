/*
 * Reads the trap and shark declarations, checks them against fixed tables of parts, colliders and
 * fields, and turns them into plans of meshes, materials and colliders. ParseTrapKind and
 * ParseShark build every part once while loading, so a bad value fails then; later calls to Part
 * read the kept node again with the sizes of one placement. TrapKindOf and Sharks share two
 * registries that LoadTrapRegistry fills on first use or refills on demand. Within one file,
 * parameters and materials must be read before the parts, because sizes and looks refer to them by
 * name.
 */
#include "content/arenas/TrapKinds.h"

#include <cctype>
#include <optional>

#include "content/looks/ParticlePresets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Paths.h"
#include "game/fighters/InteractableTags.h"

namespace content {

namespace {
using engine::asset::Node;
namespace r = engine::render;

// What each kind's builder reads: the parameters a placement gives, the parts with the colliders
// the builder wires, and the kind's own further fields. The values are all in the files.
struct Schema {
    TrapKind kind;
    std::vector<const char*> parameters;
    // Part name with the names of its colliders. Both lists are exact: OnlyFields turns away a
    // name that is not listed, and ReadPart fails on a listed collider that is absent.
    std::vector<std::pair<const char*, std::vector<const char*>>> parts;
    // Extra top-level fields of the kind. Each is both allowed and required: ParseTrapKind adds
    // them to the known keys and at its end fails on one that is missing.
    std::vector<std::string_view> fields;
    const char* placed = nullptr;  // the part that stands where the placement says, if any
};

const std::vector<Schema>& Schemas() {
    // Built once and never changed, so the references SchemaOf hands out stay valid. The order of
    // a kind's parameters here is also the order TrapParameters returns them in.
    static const std::vector<Schema> schemas = {
        {TrapKind::GroundPunchers,
         {"springForce", "activationDelay"},
         {{"Puncher", {}}, {"Glove", {"hit", "trigger"}}},
         {"animator"},
         "Puncher"},
        {TrapKind::SpringTrap,
         {"springForce", "period"},
         {{"Housing", {"solid"}}, {"Spring", {"hit", "trigger"}}, {"Coil", {}}},
         {"animator", "clipSeconds"}},
        {TrapKind::PuncherRoller,
         {"arms", "speedUp"},
         {{"Drum", {"solid"}}, {"Cap", {}}, {"Arm", {}}, {"Fist", {"punch"}}, {"Piston", {}}},
         {"animator", "tags", "fist", "burst"}},
        {TrapKind::Bouncer,
         {"radius", "bounceForce"},
         {{"Bouncer", {"solid"}}, {"Cap", {}}},
         {"animator", "tags"},
         "Bouncer"},
        {TrapKind::Spinner,
         {"length", "spinSpeed"},
         {{"Spinner", {"hub"}}, {"Rod", {"bar", "sweep"}}},
         {"tags"},
         "Spinner"},
    };
    return schemas;
}

// A kind without an entry gets the first schema, that of GroundPunchers, so a new kind needs its
// own row in Schemas() before anything reads it.
const Schema& SchemaOf(TrapKind kind) {
    for (const Schema& s : Schemas())
        if (s.kind == kind) return s;
    return Schemas().front();
}

// Maps a parameter name to the float that holds it. "arms" is absent because it is stored as an
// int; callers take nullptr to mean arms. A new float parameter therefore needs a line here, or
// its value would be read from and written to arms.
float* Field(TrapPlacement& t, const std::string& name) {
    if (name == "springForce") return &t.springForce;
    if (name == "activationDelay") return &t.activationDelay;
    if (name == "period") return &t.period;
    if (name == "speedUp") return &t.speedUp;
    if (name == "radius") return &t.radius;
    if (name == "bounceForce") return &t.bounceForce;
    if (name == "length") return &t.length;
    if (name == "spinSpeed") return &t.spinSpeed;
    return nullptr;
}

// Keeps the order of `materials`, since FileMaterials uses the position of a name in this list as
// an index into that vector.
std::vector<std::string> Names(const std::vector<std::pair<std::string, r::MaterialPtr>>& materials) {
    std::vector<std::string> names;
    for (const auto& [n, m] : materials) names.push_back(n);
    return names;
}

// An empty optional means not loaded yet, which is what TrapKindOf tests before it loads.
std::optional<std::vector<TrapKindFile>>& Registry() {
    static std::optional<std::vector<TrapKindFile>> kinds;
    return kinds;
}

}  // namespace

// Throws at the first member whose key is not in `known`, giving that member's path and the whole
// list, e.g. "(known: hit, trigger)". It does not notice missing fields; callers check those
// themselves.
void OnlyFields(const Node& n, const std::vector<std::string>& known) {
    for (const auto& [key, v] : n.Members()) {
        bool ok = false;
        for (const std::string& k : known) ok = ok || k == key;
        if (ok) continue;
        std::string list;
        for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
        throw engine::asset::AssetError(n.file(), v.path(), "is not a known field (known: " + list + ")");
    }
}

namespace {
// The builders wire each collider by its name into a mechanism that needs it solid or a trigger
// volume (and a roller's punch a box): anything else would be a trap that silently does nothing.
void CheckColliders(const Node& part, const PartPlan& plan) {
    // `plan` must have been read from this same `part`, because each collider name of the plan is
    // looked up again in the node to place the error on the right field.
    for (const auto& [name, c] : plan.colliders) {
        const Node n = part["colliders"][name];
        const bool volume = name == "trigger" || name == "sweep" || name == "mouth";
        // The name decides what is expected: "sweep" without a "trigger" field reads as false and
        // fails, and so does "hit" with true. A new trigger volume must be added to the names
        // above.
        if (c.trigger != volume)
            n.FailField("trigger",
                        volume ? "true: this collider is a trigger volume" : "false: this collider is solid");
        if (name == "punch" && c.shape != ColliderPlan::Shape::Box)
            n["shape"].Fail("\"Box\": the punch is a box");
    }
}
}  // namespace

// The reference points into this plan's own list, so the plan has to outlive it; do not call this
// on a temporary and keep the result.
const ColliderPlan& PartPlan::Collider(const std::string& name) const {
    for (const auto& [n, c] : colliders)
        if (n == name) return c;
    throw std::logic_error("a trap part without its collider " + name);  // the schema makes it present
}

ColliderPlan ReadCollider(const Node& n, const Sizes& sizes) {
    ColliderPlan c;
    // The shape is read first because it decides which other fields are allowed: a Box with a
    // "radius" is an error, not a value quietly ignored. Dimensions the shape does not use keep
    // their defaults in ColliderPlan.
    c.shape = n.Enum<ColliderPlan::Shape>("shape", {{"Box", ColliderPlan::Shape::Box},
                                                    {"Capsule", ColliderPlan::Shape::Capsule},
                                                    {"Sphere", ColliderPlan::Shape::Sphere}});
    switch (c.shape) {
        case ColliderPlan::Shape::Box:
            n.Only({"shape", "size", "centre", "trigger", "enabled", "material"});
            c.size = sizes.Extent(n["size"]);
            break;
        case ColliderPlan::Shape::Capsule:
            n.Only({"shape", "radius", "height", "centre", "trigger", "enabled", "material"});
            c.radius = sizes.Length(n["radius"]);
            c.height = sizes.Length(n["height"]);
            break;
        case ColliderPlan::Shape::Sphere:
            n.Only({"shape", "radius", "centre", "trigger", "enabled", "material"});
            c.radius = sizes.Length(n["radius"]);
            break;
    }
    // Stays empty when the file gives no centre, so a builder can tell that apart from a centre of
    // [0, 0, 0].
    if (auto centre = n.Find("centre")) c.centre = sizes.Point(*centre);
    c.trigger = n.Bool("trigger", false);
    c.enabled = n.Bool("enabled", true);
    // Without "material" the surface stays unset. With it, omitted fields get defaults:
    // {"bounciness": 0.9} gives an empty name, bounciness 0.9 and friction 0.6.
    if (auto m = n.Find("material")) {
        m->Only({"name", "bounciness", "friction"});
        c.material = ColliderPlan::Surface{m->String("name", ""), m->FloatIn("bounciness", 0, 1, 0),
                                           m->FloatIn("friction", 0, 10, 0.6f)};
    }
    return c;
}

// "tint" is only let through when `tintable` is set; it is not read here and LookPlan has no place
// for it, so the caller must take it from the node.
LookPlan ReadLook(const Node& n, const Sizes& sizes, const MaterialFinder& material, bool tintable) {
    if (tintable)
        n.Only({"name", "about", "material", "tint", "at", "rotation", "pieces"});
    else
        n.Only({"name", "about", "material", "at", "rotation", "pieces"});
    // Read only to check that it is a string; the text is dropped.
    if (auto about = n.Find("about")) about->String();
    LookPlan look;
    look.name = n["name"].Name(40);
    look.material = material(n["material"]);
    look.at = sizes.Point(n["at"]);
    if (auto rot = n.Find("rotation")) look.rotation = engine::math::Euler(rot->Vec3());
    look.mesh = BuildSizedPieces(n["pieces"], sizes);
    return look;
}

// The parameter names come from setup.kind, not from this file's kind, so `setup` must be a
// placement of the same kind or the sizes would miss the names its pieces use.
Sizes TrapKindFile::SizesOf(const TrapPlacement& setup) const {
    return Sizes(TrapParameters(setup));
}

// The finder keeps a reference to `materials`, not a copy: use it only while that vector lives and
// is unchanged. Part and BodyLooks pass it on within a single call.
MaterialFinder FileMaterials(const std::vector<std::pair<std::string, r::MaterialPtr>>& materials) {
    return [&materials](const Node& m) {
        if (!m.IsString()) m.Fail("the name of one of the file's materials");
        return materials[m.OneOf(Names(materials))].second;
    };
}

PartPlan ReadPart(const Node& n, const std::string& name, const Sizes& sizes, const MaterialFinder& finder,
                  const std::vector<const char*>& wanted, bool placed) {
    n.Only({"about", "at", "rotation", "material", "pieces", "colliders", "looks"});
    if (auto about = n.Find("about")) about->String();
    // The placement decides where this part stands, so a position or rotation in the file is
    // refused instead of being overridden without notice.
    if (placed) {
        for (const char* key : {"at", "rotation"})
            if (n.Has(key)) n.FailField(key, "nothing: this part stands where the placement puts it");
    }
    PartPlan p;
    if (auto at = n.Find("at")) p.at = sizes.Point(*at);
    if (auto rot = n.Find("rotation")) p.rotation = engine::math::Euler(rot->Vec3());
    // Either field alone brings in the reading of both, since a mesh needs a material to be drawn.
    // A part with neither has no mesh of its own and `own` stays empty, though it may still have
    // looks.
    if (n.Has("pieces") || n.Has("material")) {
        LookPlan own;
        own.name = name;
        own.material = finder(n["material"]);
        own.mesh = BuildSizedPieces(n["pieces"], sizes);
        p.own = own;
    }
    if (auto cs = n.Find("colliders")) {
        // An empty `wanted` means that any collider is an error, as for the Cap of a Bouncer.
        OnlyFields(*cs, {wanted.begin(), wanted.end()});
        for (const auto& [key, c] : cs->Members()) p.colliders.emplace_back(key, ReadCollider(c, sizes));
    }
    // OnlyFields above rules out extra colliders; this rules out missing ones, also when
    // "colliders" is absent altogether. PartPlan::Collider relies on it.
    for (const char* w : wanted) {
        bool found = false;
        for (const auto& [key, c] : p.colliders) found = found || key == w;
        if (!found) n.FailField("colliders", std::string("a collider named ") + w);
    }
    if (auto looks = n.Find("looks")) {
        if (!looks->IsArray()) looks->Fail("a list of looks");
        for (const Node& l : looks->Items()) p.looks.push_back(ReadLook(l, sizes, finder));
    }
    return p;
}

PartPlan TrapKindFile::Part(const std::string& name, const TrapPlacement& setup) const {
    const Schema& schema = SchemaOf(kind);
    std::vector<const char*> wanted;
    for (const auto& [part, colliders] : schema.parts)
        if (name == part) wanted = colliders;
    // The null test must come first: kinds such as SpringTrap have no placed part, and comparing a
    // std::string with a null pointer is undefined.
    return ReadPart(root["parts"][name], name, SizesOf(setup), FileMaterials(materials), wanted,
                    schema.placed && name == schema.placed);
}

// ------------------------------------------------------------------ the sharks

namespace {
const std::vector<std::pair<const char*, std::vector<const char*>>> kSharkParts = {
    {"Body", {}}, {"Jaw", {}}, {"MouthTrigger", {"mouth"}}, {"PlayerInMouth", {}}};
const std::vector<std::pair<const char*, std::vector<const char*>>> kCirclingParts = {{"Fin", {}},
                                                                                      {"Body", {}}};

// Only checks the node and returns nothing; whoever makes the splash reads the values from the
// node again.
void ReadSplash(const Node& n) {
    n.Only({"at", "particles"});
    n.Vec3("at");
    const Node preset = n["particles"];
    try {
        looks::ParticlePresetNamed(preset.Name(40));
    } catch (const engine::asset::AssetError& e) {
        // An error from this file, such as a malformed name, already points at the right field and
        // passes unchanged. One from the preset's own file is reported at this field, with the
        // original text in brackets.
        if (e.file() == preset.file()) throw;
        preset.Fail("the name of a particle preset (a file of assets/particles/) (" + std::string(e.what()) +
                    ")");
    }
}

void CheckController(const Node& a) {
    a.FileIn(engine::platform::AssetsDir() / "anim" / "traps");
    try {
        engine::anim::AnimatorController::Load(std::string("anim/traps/") + a.String());
    } catch (const engine::asset::AssetError& e) {
        if (e.file() == a.file()) throw;
        a.Fail("an animator controller of assets/anim/traps/ (" + std::string(e.what()) + ")");
    }
}

std::optional<SharkFile>& SharkRegistry() {
    static std::optional<SharkFile> shark;
    return shark;
}
}  // namespace

// "size" is also the parameter that plain numbers follow, so with a size of 2 a plain 0.5 becomes
// 1, while {"fixed": 0.5} stays 0.5.
Sizes SharkFile::SizesOf(const engine::asset::Node& shark) const {
    return Sizes({{"size", shark.FloatIn("size", 0.1f, 10)}}, "size");
}

std::vector<LookPlan> SharkFile::BodyLooks(const engine::asset::Node& shark) const {
    std::vector<LookPlan> looks;
    const Node list = root["body"];
    if (!list.IsArray() || list.size() == 0) list.Fail("a non-empty list of looks");
    for (const Node& l : list.Items()) looks.push_back(ReadLook(l, SizesOf(shark), FileMaterials(materials)));
    return looks;
}

// The table of parts is picked by the node's path, so pass the node taken directly from the root
// under "biting" or "circling"; any path but "biting" gets the circling parts, which have no
// colliders.
PartPlan SharkFile::Part(const engine::asset::Node& shark, const std::string& name) const {
    // `shark` is the file's "biting" or "circling".
    const auto& parts = shark.path() == "biting" ? kSharkParts : kCirclingParts;
    std::vector<const char*> wanted;
    for (const auto& [part, colliders] : parts)
        if (name == part) wanted = colliders;
    // A shark's own parts keep their sizes; only the body follows its size.
    return ReadPart(shark["parts"][name], name, Sizes({}), FileMaterials(materials), wanted, false);
}

SharkFile ParseShark(const Node& root) {
    root.Only({"about", "materials", "body", "biting", "circling"});
    if (auto about = root.Find("about")) about->String();
    SharkFile s{.root = root};
    const Node mats = root["materials"];
    if (!mats.IsObject() || mats.Members().empty()) mats.Fail("the sharks' materials by name");
    // Filled before the loop below, because BodyLooks and Part look materials up in `s`.
    for (const auto& [name, m] : mats.Members()) s.materials.emplace_back(name, ReadMaterial(name, m));
    for (const auto& [key, parts] :
         {std::pair{"biting", &kSharkParts}, std::pair{"circling", &kCirclingParts}}) {
        const Node shark = root[key];
        if (std::string(key) == "biting")
            shark.Only({"about", "size", "animator", "tags", "splash", "parts"});
        else
            shark.Only({"about", "size", "animator", "splash", "parts"});
        // The result is dropped; the call is there to check the body at this shark's size. The
        // same "body" list is built once for each of the two, and this is also where "size" is
        // held to 0.1 to 10.
        s.BodyLooks(shark);
        CheckController(shark["animator"]);
        ReadSplash(shark["splash"]);
        if (auto t = shark.Find("tags")) {
            const std::string list = t->Name(40);
            for (char c : list)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    t->Fail("the name of a tag list of assets/tags/");
            try {
                InteractableTags::Named(list);
            } catch (const engine::asset::AssetError& e) {
                if (e.file() == t->file()) throw;
                t->Fail("a tag list of assets/tags/ (" + std::string(e.what()) + ")");
            }
        } else if (std::string(key) == "biting") {
            shark.FailField("tags", "the tag list of what the shark takes");
        }
        std::vector<std::string> names;
        for (const auto& [part, c] : *parts) names.push_back(part);
        OnlyFields(shark["parts"], names);
        // s.Part does the full reading, so a fault in a position, piece or look shows up here too,
        // before the colliders are compared with their names.
        for (const auto& [part, c] : *parts) CheckColliders(shark["parts"][part], s.Part(shark, part));
    }
    return s;
}

// Loads the trap kinds along with the sharks if nothing is loaded yet, so a fault in a trap file
// can surface from this call.
const SharkFile& Sharks() {
    if (!SharkRegistry()) LoadTrapRegistry();
    return *SharkRegistry();
}

TrapKindFile ParseTrapKind(const Node& root) {
    TrapKindFile k{.root = root};
    // The file name without its extension picks the kind: Spinner.json must hold the spinner.
    // Nothing inside the file names its kind.
    const std::string stem = std::filesystem::path(root.file()).stem().string();
    bool named = false;
    for (const Schema& s : Schemas())
        if (stem == TrapKindName(s.kind)) {
            k.kind = s.kind;
            named = true;
        }
    if (!named) {
        std::string list;
        for (const Schema& s : Schemas())
            list += (list.empty() ? "" : ", ") + std::string(TrapKindName(s.kind));
        throw engine::asset::AssetError(root.file(), "",
                                        "expected a file named after a trap kind (" + list + ") or " +
                                            kSharkFile + ", found \"" + stem + "\"");
    }
    const Schema& schema = SchemaOf(k.kind);
    std::vector<std::string> keys = {"about", "parameters", "materials", "parts"};
    keys.insert(keys.end(), schema.fields.begin(), schema.fields.end());
    OnlyFields(root, keys);
    if (auto about = root.Find("about")) about->String();

    // Must be set before the parts are read: SizesOf finds the parameter names through the kind of
    // the placement it is given.
    k.defaults.kind = k.kind;
    const Node params = root["parameters"];
    if (!params.IsObject()) params.Fail("the kind's parameters by name");
    OnlyFields(params, {schema.parameters.begin(), schema.parameters.end()});
    for (const char* name : schema.parameters) {
        const Node p = params[name];
        TrapParameter tp;
        tp.name = name;
        tp.whole = p.Bool("whole", false);
        p.Only({"default", "min", "max", "whole"});
        // Int and IntIn are used for whole parameters so that a fraction is an error; the values
        // are then stored as floats like the others.
        if (tp.whole) {
            tp.min = static_cast<float>(p.Int("min"));
            tp.max = static_cast<float>(p.Int("max"));
        } else {
            tp.min = p.Float("min");
            tp.max = p.Float("max");
        }
        // Checked before the default is read, since the default is held to this range: with min 2
        // and max 6, a default of 8 fails.
        if (tp.min > tp.max) p["max"].Fail("a maximum no smaller than the minimum");
        tp.def =
            tp.whole
                ? static_cast<float>(p.IntIn("default", static_cast<int>(tp.min), static_cast<int>(tp.max)))
                : p.FloatIn("default", tp.min, tp.max);
        k.parameters.push_back(tp);
        // Builds up the default placement one parameter at a time; the reading of the parts below
        // takes its sizes from it, so this loop has to finish first.
        SetTrapParameter(k.defaults, name, tp.def);
    }

    const Node mats = root["materials"];
    if (!mats.IsObject() || mats.Members().empty()) mats.Fail("the kind's materials by name");
    for (const auto& [name, m] : mats.Members()) k.materials.emplace_back(name, ReadMaterial(name, m));

    const Node parts = root["parts"];
    if (!parts.IsObject()) parts.Fail("the kind's parts by name");
    std::vector<std::string> partNames;
    for (const auto& [part, c] : schema.parts) partNames.push_back(part);
    OnlyFields(parts, partNames);
    // Goes through the schema and not the file, so a part the file leaves out is still asked for.
    // Sizes are tried with the defaults only; another placement's values are first used when Part
    // is called for it.
    for (const auto& [part, c] : schema.parts) CheckColliders(parts[part], k.Part(part, k.defaults));

    // What the file names elsewhere must be there and sound: a fault there is this field's error.
    auto elsewhere = [](const Node& field, const std::string& what, const auto& load) {
        try {
            load();
        } catch (const engine::asset::AssetError& e) {
            // Tells the two sources of an error apart by file: one about this file is already
            // exact, one from the file it names is wrapped as a fault of `field`.
            if (e.file() == field.file()) throw;
            field.Fail(what + " (" + e.what() + ")");
        }
    };
    if (auto a = root.Find("animator")) {
        a->FileIn(engine::platform::AssetsDir() / "anim" / "traps");
        elsewhere(*a, "an animator controller of assets/anim/traps/",
                  [&] { engine::anim::AnimatorController::Load(std::string("anim/traps/") + a->String()); });
    }
    if (auto t = root.Find("tags")) {
        const std::string list = t->Name(40);
        for (char c : list)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                t->Fail("the name of a tag list of assets/tags/");
        elsewhere(*t, "a tag list of assets/tags/", [&] { InteractableTags::Named(list); });
    }
    if (root.Has("clipSeconds")) root.FloatIn("clipSeconds", 0.01f, 600);
    // Present only for kinds whose schema lists "fist", as OnlyFields has refused it for the rest;
    // the same goes for the other optional reads here. The values are checked and left in the
    // node.
    if (auto fist = root.Find("fist")) {
        fist->Only({"about", "bounceForce", "idleTo", "idleSeconds", "idleSecondsPerArm"});
        fist->FloatIn("bounceForce", 0, 1000);
        fist->Vec3("idleTo");
        fist->FloatIn("idleSeconds", 0.01f, 60);
        fist->FloatIn("idleSecondsPerArm", 0, 60);
    }
    if (auto burst = root.Find("burst")) {
        burst->Only({"at", "particles"});
        burst->Vec3("at");
        const Node preset = (*burst)["particles"];
        elsewhere(preset, "the name of a particle preset (a file of assets/particles/)",
                  [&] { looks::ParticlePresetNamed(preset.Name(40)); });
    }
    for (std::string_view f : schema.fields)
        if (!root.Has(f)) root.FailField(f, "the kind's " + std::string(f));
    return k;
}

std::vector<TrapKindFile> LoadTrapKinds(const std::filesystem::path& dir) {
    std::vector<TrapKindFile> kinds;
    // The sharks' file lies in the same folder but has another layout, so it is skipped here and
    // read by ParseShark.
    for (const Node& file : engine::asset::LoadFolder(dir))
        if (std::filesystem::path(file.file()).stem() != kSharkFile) kinds.push_back(ParseTrapKind(file));
    // ParseTrapKind has refused files that match no kind; this covers the other direction, so that
    // TrapKindOf finds each kind listed in Schemas().
    for (const Schema& s : Schemas()) {
        bool found = false;
        for (const TrapKindFile& k : kinds) found = found || k.kind == s.kind;
        if (!found)
            throw engine::asset::AssetError(
                dir.string(), "",
                std::string("expected a file for every trap kind, found none for ") + TrapKindName(s.kind) +
                    " (" + TrapKindName(s.kind) + ".json)");
    }
    return kinds;
}

void LoadTrapRegistry() {
    const auto dir = engine::platform::AssetsDir() / "traps";
    // Assigned only after the whole folder has parsed, so a fault in a trap file leaves the
    // earlier kinds in place. A reload replaces the vector, so references from TrapKindOf must not
    // be kept across it.
    Registry() = LoadTrapKinds(dir);
    SharkRegistry() = ParseShark(Node::Load(dir / (std::string(kSharkFile) + ".json")));
}

const TrapKindFile& TrapKindOf(TrapKind kind) {
    if (!Registry()) LoadTrapRegistry();
    for (const TrapKindFile& k : *Registry())
        if (k.kind == kind) return k;
    return Registry()->front();  // LoadTrapKinds makes every kind present
}

TrapPlacement TrapDefaults(TrapKind kind) {
    return TrapKindOf(kind).defaults;
}

std::vector<std::pair<std::string, float>> TrapParameters(const TrapPlacement& setup) {
    std::vector<std::pair<std::string, float>> out;
    // Field hands out pointers for writing and so needs a placement that is not const; the copy is
    // only read.
    TrapPlacement copy = setup;
    for (const char* name : SchemaOf(setup.kind).parameters) {
        const float* f = Field(copy, name);
        // A null pointer stands for arms, the one parameter that is an int: 3 arms come out as
        // 3.0, so sizes can follow them like any other parameter.
        out.emplace_back(name, f ? *f : static_cast<float>(setup.arms));
    }
    return out;
}

// A name Field does not know is taken as arms, so pass only names from the kind's schema. The cast
// drops any fraction: 3.9 becomes 3.
void SetTrapParameter(TrapPlacement& setup, const std::string& name, float value) {
    if (float* f = Field(setup, name))
        *f = value;
    else
        setup.arms = static_cast<int>(value);
}

}  // namespace content
