/*
 * Turns animal files into AnimalKind values and keeps the finished set in a registry that is
 * filled on first use. ParseAnimalKind reads materials, skeleton and meshes before the parts,
 * because each part names one of each and the names are resolved against what has been read.
 * LoadAnimalKinds does this for a whole folder and puts the results in a fixed order, which
 * AnimalOf then indexes by the enum's value. Bad data ends in a Fail call on the offending node,
 * and the code after such a call counts on it not returning.
 */
#include "content/fighters/AnimalKinds.h"

#include <algorithm>
#include <map>
#include <optional>

#include "content/looks/MeshPieces.h"
#include "engine/platform/Paths.h"

namespace content {

namespace {

using engine::asset::AssetError;
using engine::asset::Node;
using Motion = engine::ConfigurableJointMotion;

constexpr size_t kMaxName = 48;
// The limbs the body builder hangs things on: the ragdoll's root and trunk, the head (effects,
// crown, neck turning) and the hands.
const char* const kNeededLimbs[] = {"Hips", "Spine", "Neck", "LowerArmL", "LowerArmR"};

// The floor of 0.001 instead of 0 keeps masses, radii and heights from being zero.
float Positive(const Node& n, std::string_view key, float hi) {
    return n.FloatIn(key, 0.001f, hi);
}

AnimalCollider ParseCollider(const Node& n) {
    AnimalCollider c;
    c.shape = n.Enum<AnimalCollider::Shape>(
        "shape", {{"Sphere", AnimalCollider::Shape::Sphere}, {"Capsule", AnimalCollider::Shape::Capsule}});
    // The permitted fields depend on the shape, so a height or an axis given for a sphere is
    // refused instead of being silently ignored.
    if (c.shape == AnimalCollider::Shape::Sphere) {
        n.Only({"shape", "radius", "centre"});
    } else {
        n.Only({"shape", "radius", "height", "axis", "centre"});
        c.height = Positive(n, "height", 10);
        c.axis = n.Enum<int>("axis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    }
    c.radius = Positive(n, "radius", 10);
    c.centre = n.Vec3("centre");
    return c;
}

// Fills in the physical half of a bone. ParseSkeleton calls it only when "limb" is present, and
// has by then checked the field names and read the bone's name, parent and position.
void ParseLimb(const Node& n, AnimalBone& b) {
    b.limb = n["limb"].Name(kMaxName);
    b.mass = Positive(n, "mass", 100);
    const Node drive = n["drive"];
    drive.Only({"spring", "damper", "maxForce"});
    b.drive.positionSpring = drive.FloatIn("spring", 0, 1e6f);
    b.drive.positionDamper = drive.FloatIn("damper", 0, 1e6f);
    b.drive.maximumForce = drive.FloatIn("maxForce", 0, 1e6f);
    b.motion = n.Enum<Motion>(
        "motion", {{"Free", Motion::Free}, {"Limited", Motion::Limited}, {"Locked", Motion::Locked}});
    // A limit goes with "Limited" and nothing else: it is read there, refused beside "Free" or
    // "Locked", and otherwise stays 0.
    if (b.motion == Motion::Limited)
        b.limit = n.FloatIn("limit", 0, 180);
    else if (n.Has("limit"))
        n["limit"].Fail("no limit: the motion is not \"Limited\"");
    b.collider = ParseCollider(n["collider"]);
    b.follow = n.Enum<AnimalBone::Follow>("follow", {{"EveryStep", AnimalBone::Follow::EveryStep},
                                                     {"EveryFrame", AnimalBone::Follow::EveryFrame}});
}

// Reads the bones in one pass from top to bottom. A parent is looked up only among the names
// already read, which puts parents first and makes a cycle impossible. names and bones grow
// together, so an index into one is also an index into the other.
std::vector<AnimalBone> ParseSkeleton(const Node& list) {
    if (!list.IsArray() || list.size() == 0) list.Fail("a non-empty list of bones");
    std::vector<AnimalBone> bones;
    std::vector<std::string> names, limbs;
    for (const Node& n : list.Items()) {
        AnimalBone b;
        const Node name = n["bone"];
        b.bone = name.Name(kMaxName);
        if (std::find(names.begin(), names.end(), b.bone) != names.end())
            name.Fail("a bone that is not declared twice");
        // The first bone gets its own message, since there are no names yet to choose from. A
        // later bone may leave out its parent too and is then also a root.
        if (auto parent = n.Find("parent")) {
            if (names.empty()) parent->Fail("a bone declared above (the first bone has no parent)");
            b.parent = names[parent->OneOf(names)];
        }
        b.at = n.Vec3("at");
        if (n.Has("limb")) {
            n.Only(
                {"bone", "limb", "parent", "at", "mass", "drive", "motion", "limit", "collider", "follow"});
            ParseLimb(n, b);
            if (std::find(limbs.begin(), limbs.end(), b.limb) != limbs.end())
                n["limb"].Fail("a limb name that no other bone has");
            // names does not hold this bone yet, so the index found belongs to an earlier one:
            // after Hips and Spine, the parent "Spine" gives 1 and bones[1] is checked for a limb.
            if (!b.parent.empty() && bones[static_cast<size_t>(n["parent"].OneOf(names))].limb.empty())
                n["parent"].Fail("a bone with a limb, for a limb is jointed to its parent's");
            limbs.push_back(b.limb);
        } else {
            n.Only({"bone", "parent", "at"});
        }
        if (b.bone == "Hips" && !b.parent.empty()) n["parent"].Fail("no parent: the hips sit on the capsule");
        // The name is copied before the move below, which may leave b.bone empty.
        names.push_back(b.bone);
        bones.push_back(std::move(b));
    }
    // Having the bone is not enough: one declared without a limb is refused as well, because the
    // body needs something physical there.
    for (const char* needed : kNeededLimbs) {
        const auto it =
            std::find_if(bones.begin(), bones.end(), [&](const AnimalBone& b) { return b.bone == needed; });
        if (it == bones.end() || it->limb.empty())
            list.Fail(std::string("a bone \"") + needed +
                      "\" with a limb (every animal has Hips, Spine, Neck, " + "LowerArmL and LowerArmR)");
    }
    return bones;
}

// The materials keep the order in which the file's members are handed over, and
// AnimalPart::material is an index into that order. Other keys are free; only "Body" and "Flash"
// must exist.
std::vector<AnimalMaterial> ParseMaterials(const Node& object) {
    if (!object.IsObject()) object.Fail("an object of materials by name");
    std::vector<AnimalMaterial> materials;
    for (const auto& [key, n] : object.Members()) {
        n.Only({"colour", "outline"});
        AnimalMaterial m;
        m.key = key;
        m.colour = looks::ReadColour(n["colour"]);
        m.outline = n.FloatIn("outline", 0, 0.5f);
        materials.push_back(std::move(m));
    }
    for (const char* needed : {"Body", "Flash"})
        if (!object.Has(needed))
            object.FailField(needed, std::string("a material \"") + needed +
                                         "\" (the body's colour and the hit flash that replaces it)");
    return materials;
}

}  // namespace

// The reference points into this kind's own vector, so it lasts no longer than the kind does.
const AnimalMaterial& AnimalKind::Material(const std::string& key) const {
    for (const AnimalMaterial& m : materials)
        if (m.key == key) return m;
    throw std::logic_error("animal " + name + " has no material " + key);  // refused when read
}

bool AnimalKind::HasBone(const std::string& bone) const {
    return std::any_of(skeleton.begin(), skeleton.end(), [&](const AnimalBone& b) { return b.bone == bone; });
}

AnimalKind ParseAnimalKind(const Node& root) {
    root.Only({"kind", "about", "mass", "holdHeight", "hand", "botNameColour", "materials", "skeleton",
               "meshes", "parts"});
    AnimalKind a;
    a.kind = root.Enum<CharacterType>("kind", {{"Dino", CharacterType::Dino},
                                               {"Panda", CharacterType::Panda},
                                               {"Penguin", CharacterType::Penguin}});
    // The same field as "kind", kept as text. LoadAnimalKinds later finds each animal by this
    // name.
    a.name = root["kind"].String();
    // The description is read and dropped, as AnimalKind has no field for it.
    if (auto about = root.Find("about")) about->String();
    a.mass = Positive(root, "mass", 1000);
    a.holdHeight = root.FloatIn("holdHeight", 0, 10);
    a.hand = root.Vec3("hand");
    a.botNameColour = looks::ReadColour(root["botNameColour"]);
    a.materials = ParseMaterials(root["materials"]);
    a.skeleton = ParseSkeleton(root["skeleton"]);

    const Node meshes = root["meshes"];
    if (!meshes.IsObject() || meshes.Members().empty())
        meshes.Fail("an object of meshes by name, each a list of mesh pieces");
    // meshNames and built run in parallel. Each mesh is built once here, and parts that name the
    // same mesh share the pointer.
    std::vector<std::string> meshNames;
    std::vector<engine::render::MeshPtr> built;
    for (const auto& [name, pieces] : meshes.Members()) {
        meshNames.push_back(name);
        built.push_back(looks::ReadMeshPieces(pieces));
    }

    // OneOf answers with a position in the list it is given. limbBones leaves out bones without a
    // limb, so its positions differ from the skeleton's: with Hips, a limbless Tail and Spine,
    // Spine is 1 here but 2 in the skeleton. That is why a part stores the bone's name.
    std::vector<std::string> limbBones, materialKeys;
    for (const AnimalBone& b : a.skeleton)
        if (!b.limb.empty()) limbBones.push_back(b.bone);
    for (const AnimalMaterial& m : a.materials) materialKeys.push_back(m.key);
    const Node parts = root["parts"];
    if (!parts.IsArray() || parts.size() == 0) parts.Fail("a non-empty list of parts");
    for (const Node& n : parts.Items()) {
        n.Only({"name", "on", "mesh", "material", "at"});
        AnimalPart p;
        p.name = n["name"].Name(kMaxName);
        p.on = limbBones[n["on"].OneOf(limbBones)];
        p.mesh = built[n["mesh"].OneOf(meshNames)];
        // This can stay an index, because materialKeys has one entry for each of a.materials, in
        // the same order.
        p.material = n["material"].OneOf(materialKeys);
        p.at = n.Vec3("at", engine::Vector3(0));
        a.parts.push_back(std::move(p));
    }
    return a;
}

std::vector<AnimalKind> LoadAnimalKinds(const std::filesystem::path& dir) {
    const std::vector<Node> files = engine::asset::LoadFolder(dir);
    std::map<CharacterType, AnimalKind> byKind;
    std::map<CharacterType, std::string> fileOf;
    for (const Node& file : files) {
        AnimalKind a = ParseAnimalKind(file);
        // Checked before emplace, which would quietly keep the first animal and drop the second.
        if (fileOf.count(a.kind))
            file["kind"].Fail("a kind that no other animal file declares (" + fileOf[a.kind] + " does)");
        fileOf[a.kind] = file.file();
        byKind.emplace(a.kind, std::move(a));
    }
    std::vector<AnimalKind> kinds;
    // The order of these names becomes the order of the result, whatever the files are called.
    // AnimalOf uses the enum's value as the index, so Penguin, third here, must have the value 2;
    // a new kind has to be added in both places alike.
    for (const char* name : {"Dino", "Panda", "Penguin"}) {
        const auto it =
            std::find_if(byKind.begin(), byKind.end(), [&](const auto& k) { return k.second.name == name; });
        if (it == byKind.end())
            throw AssetError(dir.string(), "",
                             std::string("declares no ") + name +
                                 ": there must be a file for each of Dino, Panda and Penguin");
        kinds.push_back(std::move(it->second));
    }
    return kinds;
}

namespace {
// Empty until the first load, which is how AnimalOf tells that nothing has been read yet.
std::optional<std::vector<AnimalKind>>& Registry() {
    static std::optional<std::vector<AnimalKind>> kinds;
    return kinds;
}
}  // namespace

// The assignment happens only after the whole folder has been read, so an error on the way leaves
// the previous animals in place. A successful reload replaces them, and references obtained from
// AnimalOf before it must not be used afterwards.
void LoadAnimalRegistry() {
    Registry() = LoadAnimalKinds(engine::platform::AssetsDir() / "animals");
}

const AnimalKind& AnimalOf(CharacterType kind) {
    if (!Registry()) LoadAnimalRegistry();
    return Registry()->at(static_cast<size_t>(kind));
}

}  // namespace content
