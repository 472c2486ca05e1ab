/*
 * Reads the weapon folder into a list ordered by id and registers two prefabs for each entry, one
 * for a fighter's hand and one for the ground. Each file is checked while it is parsed, and each
 * prefab builder keeps its own copy of the parsed kind and validates the object it has built.
 * AddWeaponsInHand later instantiates the in-hand prefabs in list order, so a weapon's place in a
 * fighter's list equals its id. RegisterWeaponTemplates has to run before that, because it
 * registers the paths that are instantiated.
 */
#include "content/weapons/WeaponTemplates.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "content/fighters/FighterLineupScene.h"
#include "content/looks/Looks.h"
#include "content/looks/MeshPieces.h"
#include "content/looks/ParticlePresets.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/Controller.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponHandler.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace r = engine::render;

using looks::At;

// Every weapon has the same thin outline.
r::MaterialPtr Toon(const std::string& name, Color c) {
    return looks::Toon(name, c, 0.02f);
}

// What both builders take from a kind, so a weapon looks the same in the hand and on the ground.
struct Look {
    r::MeshPtr mesh;
    r::MaterialPtr material;
};

Look LookOf(const WeaponKind& kind) {
    return {looks::ReadMeshPieces(kind.pieces), Toon("Weapon" + kind.name, kind.colour)};
}

// Collider and AttackHandler sit on the root itself, because ValidateWeaponTemplate and
// AddWeaponsInHand look for them there and not in the children.
void BuildInHand(GameObject& root, const WeaponKind& kind) {
    const Look look = LookOf(kind);
    root.SetTag("Weapon");
    GameObject* model = root.world().CreateGameObject("Model", &root.transform());
    auto* mr = model->AddComponent<r::MeshRenderer>();
    mr->mesh = look.mesh;
    mr->material = look.material;

    // The hit volume is the weapon's own box: closed until a swing opens it.
    auto* volume = root.AddComponent<engine::BoxCollider>();
    volume->SetCenter(kind.hitCentre);
    volume->SetSize(kind.hitSize);
    volume->SetTrigger(true);
    volume->SetEnabled(false);
    auto* handler = root.AddComponent<AttackHandler>();
    handler->damage = kind.damage;
    handler->type = kind.type;
    handler->interactableTags = InteractableTags::Named("Fighters");

    // Swing trail: a ribbon of fading puffs left behind the striking end.
    GameObject* trail = root.world().CreateGameObject("Trail", &root.transform());
    trail->transform().SetLocalPosition(kind.hitCentre);
    auto* ps = looks::AddParticles(*trail, "WeaponSwingTrail");
    ps->startColor = kind.trail;
    // The same colour at zero alpha, so a puff fades out without shifting in hue.
    ps->endColor = Color(kind.trail.r, kind.trail.g, kind.trail.b, 0);
    // Inactive from the start, so a weapon that is merely held leaves no puffs; the handler gets
    // the pointer to reach it later.
    trail->SetActive(false);
    handler->trailEffect = trail;
}

// The Weapon component on the root is what marks a pick-up: ValidateWeaponTemplate tests for it
// first. There is no AttackHandler here, so a weapon lying on the ground has no hit volume.
void BuildPickup(GameObject& root, const WeaponKind& kind) {
    root.SetTag("Weapon");
    auto* zone = root.AddComponent<engine::SphereCollider>();
    zone->SetRadius(0.6f);
    zone->SetTrigger(true);
    auto* weapon = root.AddComponent<Weapon>();
    weapon->weaponID = kind.id;
    weapon->weaponDamage = kind.damage;
    weapon->interactableTags = InteractableTags::Named("Fighters");

    // The weapon floats tilted over the ground, turning and bobbing so it catches the eye.
    GameObject* spin = root.world().CreateGameObject("Spin", &root.transform());
    spin->transform().SetLocalPosition({0, 0.55f, 0});
    // The tween drives this node's rotation, so the tilt is set on the model below it, where the
    // turning cannot overwrite it.
    auto* turn = spin->AddComponent<engine::tween::TweenAnimation>();
    turn->property = engine::tween::TweenProperty::LocalRotation;
    turn->endValue = {0, 180, 0};
    turn->duration = 1.6f;
    turn->loopType = engine::tween::LoopType::Yoyo;
    const Look look = LookOf(kind);
    GameObject* model = root.world().CreateGameObject("Model", &spin->transform());
    model->transform().SetLocalRotation(engine::math::Euler(0, 0, 35));
    // The mesh starts at its grip, so it is shifted to turn about its body: with the 35 degree
    // tilt, a point 0.3 up the weapon lands near (-0.05, -0.05) from the axis node.
    model->transform().SetLocalPosition({0.12f, -0.3f, 0});
    auto* mr = model->AddComponent<r::MeshRenderer>();
    mr->mesh = look.mesh;
    mr->material = look.material;

    // Hangs on the root and not on the spinning node, so the glow stays still on the ground.
    GameObject* glow = root.world().CreateGameObject("Glow", &root.transform());
    glow->transform().SetLocalPosition({0, 0.05f, 0});
    looks::AddParticles(*glow, "WeaponPickupGlow");
}

}  // namespace

// The name is the file's stem, so Bat.json gives "Bat" and with it both prefab paths. The id's
// lower bound of 0 matters to LoadWeaponKinds, which casts it to an unsigned index.
WeaponKind ParseWeaponKind(const engine::asset::Node& root) {
    root.Only({"id", "hands", "damage", "look", "hit"});
    const engine::asset::Node look = root["look"];
    WeaponKind kind{.pieces = look["pieces"]};
    kind.name = std::filesystem::path(root.file()).stem().string();
    kind.id = root.IntIn("id", 0, 999);
    kind.type = root.Enum<WeaponType>(
        "hands", {{"OneHanded", WeaponType::OneHanded}, {"TwoHanded", WeaponType::TwoHanded}});
    kind.damage = root.IntIn("damage", 0, 100);
    look.Only({"about", "colour", "pieces", "trail"});
    // Optional text that is read but not kept in the kind.
    if (auto about = look.Find("about")) about->String();
    kind.colour = looks::ReadColour(look["colour"]);
    looks::ReadMeshPieces(kind.pieces);  // a bad piece is the file's error now, not at the first spawn
    kind.trail = looks::ReadColourWithAlpha(look["trail"]);
    const engine::asset::Node hit = root["hit"];
    hit.Only({"centre", "size"});
    kind.hitCentre = hit.Vec3("centre");
    const engine::asset::Node size = hit["size"];
    kind.hitSize = size.Vec3();
    // All three axes are tested, so [0.2, 0, 0.2] is refused for its flat second part.
    for (int i = 0; i < 3; ++i)
        if (kind.hitSize[i] <= 0) size.Fail("a size [x, y, z] with positive parts");
    return kind;
}

// With n files, ids below n and no id taken twice, the ids must fill 0 to n - 1. After the sort
// the kind at index i therefore has id i, which the fighters' weapon lists depend on.
std::vector<WeaponKind> LoadWeaponKinds(const std::filesystem::path& dir) {
    const std::vector<engine::asset::Node> files = engine::asset::LoadFolder(dir);
    std::vector<WeaponKind> kinds;
    // Remembers which file claimed an id, so the message about a duplicate can name the other
    // file. The pointers hold because `files` is not changed afterwards.
    std::vector<const engine::asset::Node*> byId(files.size(), nullptr);
    for (const engine::asset::Node& file : files) {
        WeaponKind kind = ParseWeaponKind(file);
        const auto id = static_cast<size_t>(kind.id);
        // Has to come before byId is indexed. With three files, ids 0, 1 and 3 fail here at the 3.
        if (id >= files.size())
            file["id"].Fail("an id from 0 to " + std::to_string(files.size() - 1) +
                            " (one per weapon file, no gaps)");
        if (byId[id]) file["id"].Fail("an id that no other weapon has (" + byId[id]->file() + " has it)");
        byId[id] = &file;
        kinds.push_back(std::move(kind));
    }
    std::sort(kinds.begin(), kinds.end(),
              [](const WeaponKind& a, const WeaponKind& b) { return a.id < b.id; });
    return kinds;
}

namespace {
// An empty optional means "not read yet", which differs from a folder that was read and held no
// weapons.
std::optional<std::vector<WeaponKind>>& Registry() {
    static std::optional<std::vector<WeaponKind>> kinds;
    return kinds;
}
// The new list is complete before it is assigned, so a file that throws leaves the earlier list in
// place.
void LoadRegistry() {
    Registry() = LoadWeaponKinds(engine::platform::AssetsDir() / "weapons");
}
}  // namespace

// The reference is to the registry's own list, whose contents a later RegisterWeaponTemplates
// replaces; do not keep references to its kinds across that call.
const std::vector<WeaponKind>& WeaponKinds() {
    if (!Registry()) LoadRegistry();
    return *Registry();
}

// Registration and AddWeaponsInHand both take the path from here, so the two cannot drift apart:
// "Bat" gives "Weapons/InHand/Bat".
std::string WeaponInHandPath(const WeaponKind& kind) {
    return std::string("Weapons/InHand/") + kind.name;
}

std::string WeaponPickupPath(const WeaponKind& kind) {
    return std::string("Weapons/") + kind.name;
}

// A root with a Weapon component is judged as a pick-up and returns before the hit volume checks,
// which would reject it. Zero damage passes in both cases.
void ValidateWeaponTemplate(const engine::GameObject& root, const std::string& path) {
    if (const auto* pickup = root.GetComponent<Weapon>()) {
        if (pickup->weaponDamage < 0)
            throw WeaponTemplateError(
                path, "weaponDamage must not be negative, found " + std::to_string(pickup->weaponDamage));
        return;
    }
    const auto* volume = root.GetComponent<engine::BoxCollider>();
    const auto* handler = root.GetComponent<AttackHandler>();
    if (!volume || !handler)
        throw WeaponTemplateError(path, "a weapon needs a box hit volume with an AttackHandler");
    if (!volume->isTrigger()) throw WeaponTemplateError(path, "the weapon's hit volume must be a trigger");
    if (handler->damage < 0)
        throw WeaponTemplateError(path,
                                  "damage must not be negative, found " + std::to_string(handler->damage));
}

void AddWeaponsInHand(GameObject& hand, Controller& fighter, const engine::Quaternion& grip) {
    // A handler already on the fighter is reused and its list refilled, so the fighter does not
    // end up with two.
    auto* holder = fighter.GetComponent<WeaponHandler>();
    if (!holder) holder = fighter.gameObject().AddComponent<WeaponHandler>();
    holder->controller = &fighter;
    holder->weaponsInHand.clear();
    for (const WeaponKind& kind : WeaponKinds()) {
        GameObject* weapon = hand.world().Instantiate(WeaponInHandPath(kind), &hand.transform());
        weapon->transform().SetLocalRotation(grip);
        weapon->SetLayerRecursively(fighter.gameObject().layer());
        // Used without a null check because the in-hand builder adds this component and validation
        // insists on it.
        weapon->GetComponent<AttackHandler>()->controller = &fighter;
        weapon->SetActive(false);
        holder->weaponsInHand.emplace_back(weapon);
    }
    fighter.weaponHandler = holder;
}

void RegisterWeaponTemplates() {
    // Read afresh: the folder is the list of weapons, whatever it held before.
    LoadRegistry();
    // The lineup's panda shows the bat in its hand.
    lineupWeaponHook = [](GameObject& slot) {
        auto* fighter = slot.GetComponentInParent<Controller>();
        // A slot outside a fighter, or under one that was given no weapons, is left as it is.
        if (!fighter || !fighter->weaponHandler) return;
        // The list is in id order, so the front is the weapon with id 0.
        const WeaponKind& bat = WeaponKinds().front();
        if (fighter->weaponHandler->enableWeapon(bat.id, bat.damage)) fighter->isMeleeWeaponEquipped = true;
    };
    for (const WeaponKind& kind : WeaponKinds()) {
        const std::string inHand = WeaponInHandPath(kind);
        // Kind and path are captured by value: the builder outlives this loop, and a later reload
        // replaces the list that `kind` refers to.
        engine::Prefabs::Register(inHand, [kind, inHand](GameObject& root) {
            BuildInHand(root, kind);
            ValidateWeaponTemplate(root, inHand);
        });
        const std::string pickup = WeaponPickupPath(kind);
        engine::Prefabs::Register(pickup, [kind, pickup](GameObject& root) {
            BuildPickup(root, kind);
            ValidateWeaponTemplate(root, pickup);
        });
    }
}

}  // namespace content
