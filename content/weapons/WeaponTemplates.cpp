#include "content/weapons/WeaponTemplates.h"

#include <functional>
#include <memory>

#include "content/arenas/ArenaLooks.h"
#include "content/fighters/FighterLineupScene.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StaticBatch.h"  // MeshRenderer.h needs it complete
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

struct Look {
    r::MeshPtr mesh;
    r::MaterialPtr material;
    Vector3 hitCentre;  // the striking part, along the weapon from the grip (+Y)
    Vector3 hitSize;
    Color trail;
};

// Each weapon grows along +Y from the grip at the origin.
Look LookOf(int id) {
    r::MeshBuilder b;
    switch (id) {
        case 0: {  // Baseball bat: a slim grip swelling into a long barrel.
            b.AddSphere(0.04f, 12, 8, At({0, -0.04f, 0}));
            b.AddCylinder(0.028f, 0.3f, 12, At({0, 0.13f, 0}));
            b.AddCone(0.055f, 0.2f, 14, At({0, 0.36f, 0}));
            b.AddCapsule(0.06f, 0.42f, 14, At({0, 0.62f, 0}));
            return {b.Build(),
                    Toon("WeaponBat", Color(0.86f, 0.64f, 0.38f, 1)),
                    {0, 0.6f, 0},
                    {0.16f, 0.5f, 0.16f},
                    Color(1, 0.95f, 0.8f, 0.8f)};
        }
        case 1: {  // Hammer: a long handle under a big red cartoon head.
            b.AddCylinder(0.03f, 0.7f, 12, At({0, 0.3f, 0}));
            b.AddRoundedBox({0.42f, 0.24f, 0.24f}, 0.06f, 4, At({0, 0.72f, 0}));
            return {b.Build(),
                    Toon("WeaponHammer", Color(0.9f, 0.22f, 0.2f, 1)),
                    {0, 0.72f, 0},
                    {0.5f, 0.3f, 0.3f},
                    Color(1, 0.45f, 0.35f, 0.85f)};
        }
        case 2: {  // Plunger: a wooden stick ending in a floppy red rubber cup.
            b.AddCylinder(0.022f, 0.56f, 10, At({0, 0.26f, 0}));
            b.AddCone(0.13f, 0.16f, 18, At({0, 0.6f, 0}, engine::math::Euler(180, 0, 0)));
            b.AddTorus(0.12f, 0.025f, 18, 8, At({0, 0.68f, 0}));
            return {b.Build(),
                    Toon("WeaponPlunger", Color(0.85f, 0.15f, 0.25f, 1)),
                    {0, 0.62f, 0},
                    {0.3f, 0.24f, 0.3f},
                    Color(1, 0.6f, 0.7f, 0.8f)};
        }
        default: {  // Fish: a floppy blue fish held by the tail.
            b.AddCone(0.09f, 0.14f, 12, At({0, 0.02f, 0}, engine::math::Euler(180, 0, 0), {1, 1, 0.35f}));
            b.AddSphere(0.12f, 18, 12, At({0, 0.32f, 0}, engine::math::Identity(), {0.8f, 2.2f, 0.55f}));
            b.AddSphere(0.025f, 8, 6, At({0.06f, 0.5f, 0.05f}));
            b.AddSphere(0.025f, 8, 6, At({-0.06f, 0.5f, 0.05f}));
            return {b.Build(),
                    Toon("WeaponFish", Color(0.3f, 0.62f, 0.95f, 1)),
                    {0, 0.35f, 0},
                    {0.22f, 0.5f, 0.16f},
                    Color(0.6f, 0.9f, 1, 0.8f)};
        }
    }
}

void BuildInHand(GameObject& root, const WeaponKind& kind) {
    const Look look = LookOf(kind.id);
    root.SetTag("Weapon");
    GameObject* model = root.world().CreateGameObject("Model", &root.transform());
    auto* mr = model->AddComponent<r::MeshRenderer>();
    mr->mesh = look.mesh;
    mr->material = look.material;

    // The hit volume is the weapon's own box: closed until a swing opens it.
    auto* volume = root.AddComponent<engine::BoxCollider>();
    volume->SetCenter(look.hitCentre);
    volume->SetSize(look.hitSize);
    volume->SetTrigger(true);
    volume->SetEnabled(false);
    auto* handler = root.AddComponent<AttackHandler>();
    handler->damage = kind.damage;
    handler->type = kind.id == 1 ? WeaponType::TwoHanded : WeaponType::OneHanded;
    handler->interactableTags = InteractableTags::Named("Fighters");

    // Swing trail: a ribbon of fading puffs left behind the striking end.
    GameObject* trail = root.world().CreateGameObject("Trail", &root.transform());
    trail->transform().SetLocalPosition(look.hitCentre);
    auto* ps = trail->AddComponent<r::ParticleSystem>();
    ps->rateOverTime = 90;
    ps->startLifetime = 0.22f;
    ps->startSpeed = 0;
    ps->startSize = 0.16f;
    ps->endSizeFactor = 0.1f;
    ps->startColor = look.trail;
    ps->endColor = Color(look.trail.r, look.trail.g, look.trail.b, 0);
    ps->maxParticles = 64;
    trail->SetActive(false);
    handler->trailEffect = trail;
}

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
    auto* turn = spin->AddComponent<engine::tween::TweenAnimation>();
    turn->property = engine::tween::TweenProperty::LocalRotation;
    turn->endValue = {0, 180, 0};
    turn->duration = 1.6f;
    turn->loopType = engine::tween::LoopType::Yoyo;
    const Look look = LookOf(kind.id);
    GameObject* model = root.world().CreateGameObject("Model", &spin->transform());
    model->transform().SetLocalRotation(engine::math::Euler(0, 0, 35));
    model->transform().SetLocalPosition({0.12f, -0.3f, 0});
    auto* mr = model->AddComponent<r::MeshRenderer>();
    mr->mesh = look.mesh;
    mr->material = look.material;

    GameObject* glow = root.world().CreateGameObject("Glow", &root.transform());
    glow->transform().SetLocalPosition({0, 0.05f, 0});
    auto* ps = glow->AddComponent<r::ParticleSystem>();
    ps->rateOverTime = 8;
    ps->startLifetime = 1.2f;
    ps->startSpeed = 0.5f;
    ps->shapeRadius = 0.35f;
    ps->startSize = 0.12f;
    ps->shape = r::ParticleShape::Star;
    ps->startColor = Color(1, 0.92f, 0.4f, 0.9f);
    ps->endColor = Color(1, 0.92f, 0.4f, 0);
}

}  // namespace

const std::vector<WeaponKind>& WeaponKinds() {
    static const std::vector<WeaponKind> kinds = {
        {0, "Bat", 20},
        {1, "Hammer", 30},
        {2, "Plunger", 15},
        {3, "Fish", 12},
    };
    return kinds;
}

std::string WeaponInHandPath(const WeaponKind& kind) {
    return std::string("Weapons/InHand/") + kind.name;
}

std::string WeaponPickupPath(const WeaponKind& kind) {
    return std::string("Weapons/") + kind.name;
}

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
    auto* holder = fighter.GetComponent<WeaponHandler>();
    if (!holder) holder = fighter.gameObject().AddComponent<WeaponHandler>();
    holder->controller = &fighter;
    holder->weaponsInHand.clear();
    for (const WeaponKind& kind : WeaponKinds()) {
        GameObject* weapon = hand.world().Instantiate(WeaponInHandPath(kind), &hand.transform());
        weapon->transform().SetLocalRotation(grip);
        weapon->SetLayerRecursively(fighter.gameObject().layer());
        weapon->GetComponent<AttackHandler>()->controller = &fighter;
        weapon->SetActive(false);
        holder->weaponsInHand.emplace_back(weapon);
    }
    fighter.weaponHandler = holder;
}

void RegisterWeaponTemplates() {
    // The lineup's panda shows the bat in its hand.
    lineupWeaponHook = [](GameObject& slot) {
        auto* fighter = slot.GetComponentInParent<Controller>();
        if (!fighter || !fighter->weaponHandler) return;
        const WeaponKind& bat = WeaponKinds().front();
        if (fighter->weaponHandler->enableWeapon(bat.id, bat.damage)) fighter->isMeleeWeaponEquipped = true;
    };
    for (const WeaponKind& kind : WeaponKinds()) {
        const std::string inHand = WeaponInHandPath(kind);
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
