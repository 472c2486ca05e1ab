/*
 * Turns an ArenaLayout into a tree of game objects under one environment root: ground, ramps,
 * walls, props, sea, match points, safe circle, traps and loose props. BuildEnvironment makes one
 * Materials set from the layout's palette and hands it to the piece builders, which share its
 * pointers. Solid pieces carry their look, their collider and their navigation boxes on the same
 * object, with the same numbers feeding physics and navigation. What the match needs later, such
 * as spawn points, throw points, zone and prop groups, is written into the caller's EnvironmentSet
 * along the way.
 */
#include "content/arenas/ArenaBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/PhysicsLayers.h"
#include "content/arenas/PropKinds.h"
#include "content/arenas/SizedPieces.h"
#include "content/arenas/TrapKinds.h"
#include "content/arenas/TrapTemplates.h"
#include "content/looks/Looks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/bots/ThrowPointsInteraction.h"
#include "game/fighters/InteractableTags.h"
#include "game/hazards/DeathZone.h"
#include "game/hazards/SharkSpawner.h"
#include "game/hazards/ToonWaterDuck.h"
#include "game/hazards/WaterMaterialMover.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/camera/DisableMeshRendererBetweenPlayerAndCamera.h"
#include "game/match/EnvironmentOptimizer.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using looks::At;
using looks::Child;
using looks::Darker;
using looks::Piece;
using looks::Toon;
using looks::Yaw;
namespace r = engine::render;

// World height of the sea's surface. Foam, undersides, the drowning volume and the shark spawner
// are placed from it; the deep DeathZone in Sea has a fixed height and does not follow.
constexpr float kWaterLevel = -1.2f;
constexpr float kIslandDepth = 1.6f;  // grass and soil above the rock below

// Matching is exact and case-sensitive. An empty or unknown name gives None, and so does "Water",
// which only the sea's own material uses.
r::ProceduralTexture TextureNamed(const std::string& name) {
    if (name == "Checker") return r::ProceduralTexture::Checker;
    if (name == "Stripes") return r::ProceduralTexture::Stripes;
    if (name == "Noise") return r::ProceduralTexture::Noise;
    return r::ProceduralTexture::None;
}

// One set per environment, shared by pointer: changing a material changes every piece drawn with
// it, which is why PropPiece copies before it tints.
struct Materials {
    // A new material needs three edits: this list, the constructor and All(). Left out of All(),
    // it can't be found by Named and is missing from ArenaMaterialNames. The names in prop files
    // are the strings given in the constructor, not these members: white is "Snow", dark is "Ink",
    // top is "Ground".
    r::MaterialPtr top, side, rock, wall, accent, accent2, foliage, trunk, white, dark, foam, water, zone,
        marker, carrot, crate, barrel, crystal, pool;
    explicit Materials(const Palette& p) {
        top = Toon("Ground", p.top, 0, TextureNamed(p.topTexture), p.topPattern, p.topTextureScale);
        side = Toon("Soil", p.side, 0, r::ProceduralTexture::Stripes, Darker(p.side, 0.85f), 6);
        rock = Toon("Rock", p.rock, 0, r::ProceduralTexture::Noise, Darker(p.rock, 0.75f), 2);
        // Shares its colour with accent2 but adds stripes, so a palette's accent2 recolours the
        // walls and ramp decks too.
        wall = Toon("Wall", p.accent2, 0.03f, r::ProceduralTexture::Stripes, Darker(p.accent2, 0.85f), 2);
        accent = Toon("Accent", p.accent, 0.03f);
        accent2 = Toon("Accent2", p.accent2, 0.03f);
        foliage = Toon("Foliage", p.foliage, 0.03f);
        trunk = Toon("Trunk", Color(0.55f, 0.36f, 0.2f, 1), 0.03f, r::ProceduralTexture::Stripes,
                     Color(0.47f, 0.3f, 0.17f, 1), 3);
        white = Toon("Snow", Color(0.97f, 0.98f, 1, 1), 0.03f);
        dark = Toon("Ink", Color(0.1f, 0.1f, 0.14f, 1));
        carrot = Toon("Carrot", Color(1, 0.55f, 0.1f, 1), 0.02f);
        foam = looks::Unlit("Foam", Color(0.93f, 0.98f, 1, 1));
        water = Toon("Water", p.water, 0, r::ProceduralTexture::Water, p.waterLight, 1);
        water->rimStrength = 0;
        zone = looks::Unlit("SafeCircle", Color(1, 0.32f, 0.25f, 1));
        crate = Toon("Crate", Color(0.85f, 0.6f, 0.32f, 1), 0.03f, r::ProceduralTexture::Stripes,
                     Color(0.72f, 0.48f, 0.25f, 1), 3);
        barrel = Toon("Barrel", Color(0.7f, 0.42f, 0.22f, 1), 0.03f);
        crystal = Toon("Crystal", Color(0.6f, 0.88f, 1, 1), 0.03f);
        pool = looks::Unlit("Pool", p.accent);
        marker = Toon("ThrowMarker", Color(1, 0.85f, 0.15f, 1), 0.02f, r::ProceduralTexture::Stripes,
                      Color(0.95f, 0.3f, 0.15f, 1), 2);
    }
    // Each by its own name: the prop files name the materials they are made of.
    std::vector<r::MaterialPtr> All() const {
        return {top,  side,  rock, wall,   accent, accent2, foliage, trunk,   white, dark,
                foam, water, zone, marker, carrot, crate,   barrel,  crystal, pool};
    }
    // Takes the first match in All() order, so two materials with the same name would hide the
    // later one.
    r::MaterialPtr Named(const std::string& name) const {
        for (const r::MaterialPtr& mat : All())
            if (mat->name == name) return mat;
        return nullptr;  // the prop files are checked against the names when read
    }
};

// Size is the full extent, not half of it, and centre is an offset in the object's own space. The
// collider is returned so that callers can turn it into a trigger.
engine::BoxCollider* AddBox(GameObject& o, const Vector3& size, const Vector3& centre = {0, 0, 0}) {
    auto* c = o.AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(centre);
    return c;
}

// Props and walls keep the navigation mesh off the space they stand on.
void Blocks(GameObject& o, const Vector3& size, const Vector3& centre) {
    // Adds no collider; callers pair it with AddBox and the same box. Ground pieces leave walkable
    // at its default, and clearing it is what makes this box an obstacle instead of a floor.
    auto* src = o.AddComponent<engine::nav::NavMeshSource>();
    src->walkable = false;
    src->boxes.push_back({centre, size});
}

// ------------------------------------------------------------------ ground

void Disc(GameObject& env, const GroundPiece& g, const Materials& m, int n) {
    // The object's origin is the middle of the walking surface, so everything below hangs at
    // negative heights: 0.4 of grass, then 1.2 of soil down to kIslandDepth.
    GameObject* root = Child(env, "Disc" + std::to_string(n), g.at);
    root->SetTag("Ground");
    const float R = g.radius;
    Piece(*root, "Grass", r::MeshBuilder().AddCylinder(R, 0.4f, 64).Build(), m.top, {0, -0.2f, 0}, true);
    Piece(*root, "Soil", r::MeshBuilder().AddCylinder(R * 0.985f, kIslandDepth - 0.4f, 64).Build(), m.side,
          {0, -0.4f - (kIslandDepth - 0.4f) / 2, 0}, true);
    // Long enough for the tip to end at the same world height whatever the disc's own height. At y
    // = 0 this is 1.6 + 1.2 + 5 = 7.8, so the tip lies at -1.6 - 7.8 = -9.4; raising the disc by 2
    // adds 2 to the cone.
    const float below = kIslandDepth + (g.at.y - kWaterLevel) + 5.0f;
    Piece(
        *root, "Underside",
        r::MeshBuilder().AddCone(R * 0.96f, below, 40, At({0, 0, 0}, engine::math::Euler(180, 0, 0))).Build(),
        m.rock, {0, -kIslandDepth - below / 2, 0}, true);
    // The floor's body: slices whose width follows the disc, for physics and navigation alike.
    auto* src = root->AddComponent<engine::nav::NavMeshSource>();
    // Gives slices roughly 0.83 deep, and never fewer than 8 on small discs. R = 10 gives 24
    // slices of 0.833; R = 3 would give 7 and is raised to 8.
    const int slices = std::max(8, static_cast<int>(R * 2.4f));
    const float dz = 2 * R / static_cast<float>(slices);
    for (int i = 0; i < slices; ++i) {
        const float z = -R + dz * (static_cast<float>(i) + 0.5f);
        // The width is taken at the slice's middle. For R = 10 the first slice has z = -9.58 and
        // half = 2.86, so its outer corners overhang the rim a little while its inner edge falls
        // short of it. The clamp at zero keeps rounding from passing a negative number to the
        // square root.
        const float half = std::sqrt(std::max(0.0f, R * R - z * z));
        const Vector3 size{2 * half, kIslandDepth, dz}, centre{0, -kIslandDepth / 2, z};
        AddBox(*root, size, centre);
        src->boxes.push_back({centre, size});
    }
}

// As with the disc, the origin is the middle of the top face. The side takes what remains under
// the 0.4 top slab, so size.y has to be more than 0.4.
void BoxGround(GameObject& env, const GroundPiece& g, const Materials& m, int n) {
    GameObject* root = Child(env, "Block" + std::to_string(n), g.at, Yaw(g.yaw));
    root->SetTag("Ground");
    const Vector3 s = g.size;
    Piece(*root, "Top", r::MeshBuilder::RoundedBox({s.x, 0.4f, s.z}, 0.12f), m.top, {0, -0.2f, 0}, true);
    Piece(*root, "Side", r::MeshBuilder::Box({s.x * 0.98f, s.y - 0.4f, s.z * 0.98f}), m.side,
          {0, -0.4f - (s.y - 0.4f) / 2, 0}, true);
    // Puts the tip 4 below the sea's surface. A block 1.6 high at y = 0 gets -1.6 + 1.2 + 4 = 3.6.
    // A block whose bottom already reaches -4.7 or lower comes out at 0.5 or less and gets no
    // cone.
    const float below = (g.at.y - s.y) - kWaterLevel + 4.0f;
    if (below > 0.5f)
        Piece(*root, "Underside",
              r::MeshBuilder()
                  .AddCone(0.7071f, below, 4,
                           At({0, 0, 0}, engine::math::Euler(180, 45, 0), {s.x * 0.95f, 1, s.z * 0.95f}))
                  .Build(),
              m.rock, {0, -s.y - below / 2, 0}, true);
    AddBox(*root, s, {0, -s.y / 2, 0});
    auto* src = root->AddComponent<engine::nav::NavMeshSource>();
    src->boxes.push_back({{0, -s.y / 2, 0}, s});
}

void RampPiece(GameObject& env, const Ramp& ramp, const Materials& m, int n) {
    // The two ends are points on the walking surface, along the ramp's centre line. From (0,0,0)
    // to (0,3,4) the run is 4, the length 5, the pitch about 36.9 degrees and the yaw 0.
    const Vector3 d = ramp.to - ramp.from;
    const float run = std::hypot(d.x, d.z);
    const float length = glm::length(d);
    const float pitch = glm::degrees(std::atan2(d.y, run));
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // The pitch is negated because a positive turn about x tips the forward axis down; this way
    // local z runs from the start to the end of the ramp.
    const Quaternion rot = engine::math::Euler(-pitch, yaw, 0);
    const float thickness = 0.3f;
    // Moves the slab down by half its thickness along its own up axis, so that its upper face, not
    // its middle, passes through both ends. Subtracting along world up would leave a sloped deck
    // slightly off the line.
    const Vector3 centre = (ramp.from + ramp.to) * 0.5f - rot * Vector3(0, thickness / 2, 0);
    GameObject* o = Child(env, "Ramp" + std::to_string(n), centre, rot);
    o->SetTag("Ground");
    // The extra 0.3 makes the deck overrun each end by 0.15, so it overlaps the ground it joins.
    const Vector3 size{ramp.width, thickness, length + 0.3f};
    Piece(*o, "Deck", r::MeshBuilder::RoundedBox(size, 0.08f), m.wall, {0, 0, 0}, true);
    AddBox(*o, size);
    auto* src = o->AddComponent<engine::nav::NavMeshSource>();
    src->boxes.push_back({{0, 0, 0}, size});
}

void WallPiece(GameObject& env, const Wall& w, const Materials& m, int n) {
    // The layout gives the wall's foot, hence boxes centred at half its height.
    GameObject* o = Child(env, "Wall" + std::to_string(n), w.at, Yaw(w.yaw));
    const Vector3 centre{0, w.size.y / 2, 0};
    // The rounding stays under half the wall's thickness, which is taken to be x: a wall 0.3 thick
    // gets 0.1, and from 0.45 upwards it stays at 0.15.
    Piece(*o, "Body", r::MeshBuilder::RoundedBox(w.size, std::min(0.15f, w.size.x / 3)), m.wall, centre,
          true);
    Piece(*o, "Coping", r::MeshBuilder::RoundedBox({w.size.x + 0.1f, 0.14f, w.size.z + 0.1f}, 0.05f),
          m.accent, {0, w.size.y, 0}, true);
    // Collider and obstacle cover the body only. The coping is decoration that stands out 0.05 on
    // each side and 0.07 above them.
    AddBox(*o, w.size, centre);
    Blocks(*o, w.size, centre);
}

// ------------------------------------------------------------------ props

void PropPiece(GameObject& env, const Prop& p, const Materials& m, int n) {
    const PropKindFile& kind = PropKindNamed(p.kind);
    GameObject* o = Child(env, "Prop" + std::to_string(n), p.at, Yaw(p.yaw));
    // The scale goes in through the sizes and not the transform. The same object measures the
    // looks and the blocking box below, which keeps the two in step.
    const Sizes sizes({{"scale", p.scale}}, "scale");
    // A tinted copy per tint name, shared by the looks that name it.
    std::vector<std::pair<std::string, r::MaterialPtr>> tinted;
    // The finder settles each look's material in one of three ways: an object in the file
    // describes its own material and ignores the prop's tint, a plain name gives the shared one,
    // and a look with a "tint" entry on a tinted prop gets a recoloured copy.
    for (const engine::asset::Node& look : kind.root["looks"].Items()) {
        const MaterialFinder finder = [&](const engine::asset::Node& name) -> r::MaterialPtr {
            if (name.IsObject()) return ReadMaterial(name["name"].String(), name, true);
            r::MaterialPtr base = m.Named(name.String());
            const auto tint = look.Find("tint");
            // White means untinted, so a prop can't be painted white this way.
            if (!tint || p.tint == Color(1, 1, 1, 1)) return base;
            const std::string tintName = tint->String();
            // The lookup goes by tint name alone: a second look with the same tint name gets the
            // first look's copy, even if its base material differs. The list lives for one prop,
            // so two props never share a tinted copy.
            for (const auto& [t, mat] : tinted)
                if (t == tintName) return mat;
            auto copy = std::make_shared<r::Material>(*base);
            copy->name = tintName;
            // Replaces the base colour rather than multiplying it; texture and the other settings
            // stay those of the base.
            copy->color = p.tint;
            tinted.emplace_back(tintName, copy);
            return copy;
        };
        const LookPlan plan = ReadLook(look, sizes, finder, true);
        Piece(*o, plan.name, plan.mesh, plan.material, plan.at, true, plan.rotation);
    }
    // A prop kind without "blocks" gets neither collider nor obstacle, so fighters and paths go
    // straight through it.
    if (auto blocks = kind.root.Find("blocks")) {
        const Vector3 size = sizes.Extent((*blocks)["size"]), centre = sizes.Point((*blocks)["centre"]);
        AddBox(*o, size, centre);
        Blocks(*o, size, centre);
    }
    // Anything standing up can come between the camera and the player: it fades out of the
    // view while it does.
    if (kind.root.Bool("fades", true)) o->AddComponent<DisableMeshRendererBetweenPlayerAndCamera>();
}

// ------------------------------------------------------------------ small props

void SmallPropPiece(GameObject& parent, const SmallProp& p, const Materials& m, int n) {
    const PropKindFile& kind = SmallPropKindNamed(p.kind);
    // Dropped from a little above its spot, so that it settles on whatever is there.
    GameObject* o = Child(parent, "SmallProp" + std::to_string(n), p.at + Vector3(0, 0.6f, 0));
    o->SetTag("Prop");
    const engine::asset::Node body = kind.root["body"];
    // Loose props are moved by physics, so unlike PropPiece this adds no navigation obstacle,
    // which would mark only the place where the prop was built.
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(body.Float("mass"));
    rb->drag = body.Float("drag");
    rb->angularDrag = body.Float("angularDrag");
    const Sizes sizes({});
    const MaterialFinder finder = [&](const engine::asset::Node& name) -> r::MaterialPtr {
        if (name.IsObject()) return ReadMaterial(name["name"].String(), name, true);
        return m.Named(name.String());
    };
    for (const engine::asset::Node& look : kind.root["looks"].Items()) {
        const LookPlan plan = ReadLook(look, sizes, finder);
        Piece(*o, plan.name, plan.mesh, plan.material, plan.at, false, plan.rotation);
    }
    AddCollider(*o, ReadCollider(kind.root["collider"], sizes));
}

// ------------------------------------------------------------------ water and what lives in it

void Sea(GameObject& env, const ArenaLayout& L, const Materials& m, int index) {
    GameObject* water = Piece(env, "Water", r::MeshBuilder().AddPlane(420, 420, 1, 30).Build(), m.water,
                              {0, kWaterLevel, 0}, false);
    water->GetComponent<r::MeshRenderer>()->castShadows = false;
    // Must be the same pointer the plane is drawn with; a copy would not be what the sea shows.
    water->AddComponent<WaterMaterialMover>()->waterMat = m.water;
    // Foam where the island meets the sea.
    for (size_t i = 0; i < L.ground.size(); ++i) {
        // Foam hangs from the environment and not from the ground piece, so it stays at sea level
        // however high the piece stands. The 0.02 lift keeps its middle from lying in the plane of
        // the water.
        const GroundPiece& g = L.ground[i];
        if (g.shape == GroundShape::Disc) {
            Piece(env, "Foam",
                  r::MeshBuilder()
                      .AddTorus(g.radius * 0.97f, 0.35f, 64, 6,
                                At({0, 0, 0}, engine::math::Identity(), {1, 0.25f, 1}))
                      .Build(),
                  m.foam, {g.at.x, kWaterLevel + 0.02f, g.at.z}, true);
        } else {
            Piece(env, "Foam", r::MeshBuilder::RoundedBox({g.size.x + 0.6f, 0.08f, g.size.z + 0.6f}, 0.04f),
                  m.foam, {g.at.x, kWaterLevel + 0.02f, g.at.z}, true, Yaw(g.yaw));
        }
    }
    auto fighters = InteractableTags::Named("Fighters");
    // A fighter falling into the sea is out just under the surface, then meets the shark a
    // little deeper: so the shark takes whoever falls in, thrown or not.
    GameObject* drowning = Child(env, "WaterDeathZone", {0, kWaterLevel - 0.45f, 0});
    drowning->SetLayer(kFighterVolumeLayer);
    AddBox(*drowning, {420, 0.5f, 420})->SetTrigger(true);
    drowning->AddComponent<DeathZone>()->interactableTags = fighters;
    GameObject* spawner = Child(env, "SharkSpawner", {0, kWaterLevel - 1.2f, 0});
    spawner->SetLayer(kFighterVolumeLayer);
    auto* volume = AddBox(*spawner, {420, 1.0f, 420});
    volume->SetTrigger(true);
    auto* sharkSpawner = spawner->AddComponent<SharkSpawner>();
    sharkSpawner->interactableTags = fighters;
    sharkSpawner->yAngles = index % 2 == 1;

    // Spans -8 to -6, well under the other two volumes, for a fighter that gets past them.
    GameObject* death = Child(env, "DeathZone", {0, -7, 0});
    death->SetLayer(kFighterVolumeLayer);
    auto* deathVolume = AddBox(*death, {420, 2, 420});
    deathVolume->SetTrigger(true);
    death->AddComponent<DeathZone>()->interactableTags = fighters;

    GameObject* sharks = Child(env, "Sharks", {0, kWaterLevel, 0});
    // Each further shark gets a ring 3 wider, 20% of the base speed more and the other value of
    // the last flag. The third shark, i = 2, has sharkRadius + 6, 274 and 1.4 times the speed.
    for (int i = 0; i < L.circlingSharks; ++i)
        BuildCirclingShark(*sharks, L.sharkRadius + 3.0f * static_cast<float>(i),
                           137.0f * static_cast<float>(i), L.sharkSpeed * (1 + 0.2f * static_cast<float>(i)),
                           i % 2 == 1);

    if (L.duck) {
        GameObject* duck = Child(env, "ToonWaterDuck", {L.sharkRadius - 4, kWaterLevel + 0.25f, 6}, Yaw(-30));
        auto* rb = duck->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        // With gravity off and height, pitch and roll frozen, the duck stays upright at its level
        // but can still be pushed along the water and spun about its vertical axis.
        rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                           engine::RigidbodyConstraints::FreezeRotationX |
                           engine::RigidbodyConstraints::FreezeRotationZ);
        rb->drag = 1.5f;
        rb->angularDrag = 3;
        duck->AddComponent<engine::SphereCollider>()->SetRadius(0.6f);
        duck->AddComponent<ToonWaterDuck>();
        // Made here and not in Materials, so prop files can't refer to it by name.
        auto yellow = Toon("Duck", Color(1, 0.88f, 0.15f, 1), 0.03f);
        Piece(*duck, "Body",
              r::MeshBuilder()
                  .AddSphere(0.6f, 16, 10, At({0, 0, 0}, engine::math::Identity(), {1, 0.7f, 1.3f}))
                  .AddSphere(0.38f, 14, 9, At({0, 0.55f, 0.45f}))
                  .Build(),
              yellow, {0, 0, 0}, false);
        Piece(*duck, "Beak",
              r::MeshBuilder()
                  .AddCone(0.14f, 0.3f, 10, At({0, 0.5f, 0.85f}, engine::math::Euler(90, 0, 0)))
                  .Build(),
              m.carrot, {0, 0, 0}, false);
    }
}

// ------------------------------------------------------------------ match points

void Points(GameObject& env, const ArenaLayout& L, const Materials& m,
            EnvironmentManager::EnvironmentSet& set) {
    GameObject* spawns = Child(env, "SpawnPoints", {0, 0, 0});
    for (size_t i = 0; i < L.spawnPoints.size(); ++i) {
        // The yaw below turns local z towards the origin: a point at (10,0,0) gets atan2(-10, 0),
        // or -90 degrees, which faces along negative x.
        const Vector3 p = L.spawnPoints[i];
        // Facing the middle of the arena.
        const float yaw = glm::degrees(std::atan2(-p.x, -p.z));
        GameObject* s = Child(*spawns, "SpawnPoint" + std::to_string(i), p, Yaw(yaw));
        set.spawnPoints.animalBotSpawnPoints.emplace_back(&s->transform());
    }
    GameObject* throws = Child(env, "ThrowPoints", {0, 0, 0});
    for (size_t i = 0; i < L.throwPoints.size(); ++i) {
        const ThrowPointPlacement& tp = L.throwPoints[i];
        GameObject* t = Child(*throws, "ThrowPoint" + std::to_string(i), tp.at, Yaw(tp.yaw));
        t->SetTag("ThrowPoint");
        t->SetLayer(kFighterVolumeLayer);
        // The box stands on the ground, from 0 to 2 high, and reaches 0.1 past the pad's radius of
        // 1.1 on each side.
        auto* volume = AddBox(*t, {2.4f, 2.0f, 2.4f}, {0, 1.0f, 0});
        volume->SetTrigger(true);
        // A bot carrying a fighter throws it from here, and so may the player.
        t->AddComponent<ThrowPointsInteraction>()->interactableTags =
            InteractableTags::Named("ThrowPointUsers");
        t->AddComponent<ThrowPointForPlayer>()->interactableTags = InteractableTags::Named("ThrowPointUsers");
        // A striped pad with an arrow pointing out to sea.
        Piece(*t, "Pad", r::MeshBuilder().AddCylinder(1.1f, 0.06f, 28).Build(), m.marker, {0, 0.04f, 0},
              false);
        Piece(*t, "Arrow",
              r::MeshBuilder()
                  .AddCone(0.45f, 0.8f, 3, At({0, 0, 0}, engine::math::Euler(90, 0, 0), {1, 1, 0.15f}))
                  .Build(),
              m.accent, {0, 0.12f, 0.3f}, false);
        set.throwPoints.emplace_back(&t->transform());
    }
    for (size_t i = 0; i < L.links.size(); ++i) {
        GameObject* l = Child(env, "OffMeshLink" + std::to_string(i), {0, 0, 0});
        auto* link = l->AddComponent<engine::nav::OffMeshLink>();
        // The link object sits at the environment's origin, so the layout's coordinates can serve
        // as local positions of both ends.
        link->startTransform = &Child(*l, "Start", L.links[i].start)->transform();
        link->endTransform = &Child(*l, "End", L.links[i].end)->transform();
        // Every link works both ways; the layout has no way to ask for a one-way drop.
        link->biDirectional = true;
    }
    set.xRange = L.weaponX;
    set.zRange = L.weaponZ;
}

// The sphere and the ring both have radius 1, so the transform's scale is the circle's radius in
// the world. Changing that scale resizes trigger and ring together, and neither should be given a
// radius of its own.
ZoneDamageController* SafeCircle(GameObject& env, const ArenaLayout& L, const Materials& m) {
    GameObject* zone = Child(env, "DamageZone", {0, 0, 0});
    zone->SetLayer(kFighterVolumeLayer);
    zone->transform().SetLocalScale(Vector3(L.zone.scale));
    auto* volume = zone->AddComponent<engine::SphereCollider>();
    volume->SetRadius(1);
    volume->SetTrigger(true);
    auto* controller = zone->AddComponent<ZoneDamageController>();
    controller->tagToInteractWith = InteractableTags::Named("Fighters");
    controller->timeAfterCircleStartShrinking = L.zone.startDelay;
    controller->timeBetweenEachShrink = L.zone.interval;
    controller->zoneShrinkAmount = L.zone.step;
    // An empty holder; as a child of the zone it inherits the zone's scale, and so will whatever
    // is put under it.
    controller->throwPointParent = &Child(*zone, "ThrowPointParent", {0, 0, 0})->transform();
    // The height is divided by the scale to undo it: at scale 40 the local 0.002 comes out as 0.08
    // above the ground. It holds for the starting scale only, so the ring sinks in proportion as
    // the circle shrinks, and the scale must not be zero.
    Piece(*zone, "Ring", r::MeshBuilder().AddTorus(1, 0.012f, 96, 6).Build(), m.zone,
          {0, 0.08f / L.zone.scale, 0}, false);
    return controller;
}

}  // namespace

// Builds a throwaway set from a default palette, which works because the names are fixed and don't
// depend on the colours.
std::vector<std::string> ArenaMaterialNames() {
    std::vector<std::string> names;
    // All() has to return its list by value here: before C++23 the temporary Materials is gone by
    // the time the loop body runs, and the returned pointers are what keep the materials alive.
    for (const r::MaterialPtr& mat : Materials(Palette{}).All()) names.push_back(mat->name);
    return names;
}

// Expects a fresh set: Points appends to the spawn and throw lists without clearing them, while
// zone, genericTraps and smallProps are simply overwritten. Index is the arena's number and only
// decides the shark spawner's yAngles, which is true for odd arenas.
GameObject* BuildEnvironment(engine::World& world, const ArenaLayout& L, int index,
                             EnvironmentManager::EnvironmentSet& set) {
    GameObject* env =
        world.CreateGameObject(std::string("Environment ") + L.environment + " (" + L.name + ")");
    env->AddComponent<engine::nav::NavMeshSurface>();
    env->AddComponent<EnvironmentOptimizer>();
    ApplyCollisionMatrix(engine::PhysicsWorld::Of(world));
    const Materials m(L.palette);
    for (size_t i = 0; i < L.ground.size(); ++i) {
        if (L.ground[i].shape == GroundShape::Disc)
            Disc(*env, L.ground[i], m, static_cast<int>(i));
        else
            BoxGround(*env, L.ground[i], m, static_cast<int>(i));
    }
    for (size_t i = 0; i < L.ramps.size(); ++i) RampPiece(*env, L.ramps[i], m, static_cast<int>(i));
    for (size_t i = 0; i < L.walls.size(); ++i) WallPiece(*env, L.walls[i], m, static_cast<int>(i));
    for (size_t i = 0; i < L.props.size(); ++i) PropPiece(*env, L.props[i], m, static_cast<int>(i));
    Sea(*env, L, m, index);
    Points(*env, L, m, set);
    set.zone = SafeCircle(*env, L, m);

    // Traps and loose props each get a parent of their own, so that the set can hand out a whole
    // group as one object.
    GameObject* generic = Child(*env, "GenericTraps", {0, 0, 0});
    for (const TrapPlacement& t : L.genericTraps) BuildTrap(*generic, t);
    set.genericTraps = generic;
    GameObject* small = Child(*env, "SmallProps", {0, 0, 0});
    for (size_t i = 0; i < L.smallProps.size(); ++i)
        SmallPropPiece(*small, L.smallProps[i], m, static_cast<int>(i));
    // The group is left inactive, so whoever uses set.smallProps has to activate it before the
    // loose props take part.
    small->SetActive(false);
    set.smallProps = small;
    return env;
}

}  // namespace content
