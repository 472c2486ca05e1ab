#include "content/bots/BotTemplates.h"

#include <memory>

#include "content/bots/BotBrawlScene.h"
#include "content/fighters/TestFighterTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"  // MeshRenderer.h needs it complete
#include "game/bots/AgentLinkMover.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/AnimalInteraction.h"
#include "game/bots/LineOfSight.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/bots/ThrowPointsInteraction.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/PlayerController.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace r = engine::render;

GameObject* Child(GameObject& parent, const char* name, const Vector3& at) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->transform().SetLocalPosition(at);
    return o;
}

r::MaterialPtr Toon(const char* name, Color c, float outline = 0.03f) {
    auto m = std::make_shared<r::Material>();
    m->name = name;
    m->color = c;
    m->outlineWidth = outline;
    return m;
}

GameObject* Shape(GameObject& parent, const char* name, r::MeshPtr mesh, r::MaterialPtr mat,
                  const Vector3& at) {
    GameObject* o = Child(parent, name, at);
    auto* mr = o->AddComponent<r::MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->material = std::move(mat);
    return o;
}

struct AnimalLook {
    CharacterType kind;
    Color body, belly, name;
};

// A round cartoon animal over the body's capsule (origin at the capsule's centre, feet 0.7
// below): body, belly, head, eyes, arms. The attack and knock-down clips move "Visual".
void BuildLooks(GameObject& root, Controller& fighter, const AnimalLook& look) {
    GameObject* visual = Child(root, "Visual", {0, -0.7f, 0});
    auto body = Toon("BotBody", look.body);
    auto belly = Toon("BotBelly", look.belly, 0);
    auto eye = Toon("BotEye", Color(0.05f, 0.05f, 0.08f, 1), 0);
    Shape(*visual, "Body", r::MeshBuilder::Capsule(0.38f, 1.1f), body, {0, 0.55f, 0});
    Shape(*visual, "Belly", r::MeshBuilder().AddSphere(0.3f, 20, 12).Build(), belly, {0, 0.5f, 0.14f});
    Shape(*visual, "Head", r::MeshBuilder::Sphere(0.32f), body, {0, 1.3f, 0.04f});
    for (float s : {-1.0f, 1.0f}) {
        Shape(*visual, "Eye", r::MeshBuilder().AddSphere(0.06f, 12, 8).Build(), eye,
              {s * 0.12f, 1.36f, 0.32f});
        Shape(*visual, "Arm", r::MeshBuilder::Capsule(0.11f, 0.5f), body, {s * 0.47f, 0.65f, 0.05f});
        Shape(*visual, "Foot", r::MeshBuilder::RoundedBox({0.22f, 0.12f, 0.3f}, 0.05f), belly,
              {s * 0.17f, 0.06f, 0.08f});
    }
    switch (look.kind) {
        case CharacterType::Dino:
            for (int i = 0; i < 3; ++i)
                Shape(*visual, "Spike", r::MeshBuilder::Cone(0.09f, 0.2f), belly,
                      {0, 1.55f - 0.28f * static_cast<float>(i), -0.3f - 0.04f * static_cast<float>(i)});
            break;
        case CharacterType::Panda:
            for (float s : {-1.0f, 1.0f})
                Shape(*visual, "Ear", r::MeshBuilder().AddSphere(0.11f, 12, 8).Build(), eye,
                      {s * 0.22f, 1.58f, 0});
            break;
        case CharacterType::Penguin:
            Shape(*visual, "Beak", r::MeshBuilder::Cone(0.08f, 0.2f),
                  Toon("Beak", Color(1, 0.6f, 0.1f, 1), 0), {0, 1.27f, 0.38f})
                ->transform()
                .SetLocalRotation(engine::math::Euler(90, 0, 0));
            break;
    }
    fighter.defaultMat = body;
    fighter.playerMesh.clear();
    for (auto* mr : visual->GetComponentsInChildren<r::MeshRenderer>())
        if (mr->material == body) fighter.playerMesh.emplace_back(mr);
    fighter.bodyMesh = visual;
    fighter.characterType = look.kind;
    fighter.nameColour = look.name;
}

// A volume on a child of the bot that senses but never collides.
template <class C>
C* SenseVolume(GameObject& root, const char* name, const Vector3& at) {
    GameObject* o = Child(root, name, at);
    o->SetLayer(kSenseLayer);
    auto* c = o->AddComponent<C>();
    c->SetTrigger(true);
    return c;
}

void BuildBot(GameObject& root, const AnimalLook& look) {
    auto* bot = root.AddComponent<AnimalAiController>();
    BuildTestFighterBody(root, *bot);
    BuildLooks(root, *bot, look);
    root.SetTag("AnimalBot");
    auto& physics = engine::PhysicsWorld::Of(root.world());
    physics.IgnoreLayerCollision(kSenseLayer, kLimbLayer);
    physics.IgnoreLayerCollision(kSenseLayer, kSenseLayer);

    // Bots walk on the mesh: the agent moves the body, which follows it kinematically until a
    // throw or a trap flings it.
    if (auto* body = root.GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    auto* agent = root.AddComponent<engine::nav::NavMeshAgent>();
    agent->speed = 3.2f;
    agent->acceleration = 10;
    agent->angularSpeed = 360;
    agent->stoppingDistance = 0.3f;
    agent->baseOffset = 0.7f;
    agent->radius = 0.4f;
    agent->height = 1.4f;
    auto* mover = root.AddComponent<AgentLinkMover>();
    mover->agent = agent;
    mover->m_Method = OffMeshLinkMoveMethod::Parabola;

    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->runtimeAnimatorController =
        engine::anim::AnimatorController::Load("anim/bots/bot.controller.json");
    bot->myAnimator = animator;

    // The bare-handed blow lands in front of the bot; the attack clips open and close it.
    auto* hit = SenseVolume<engine::BoxCollider>(root, "AttackVolume", {0, 0.1f, 0.75f});
    hit->gameObject().SetLayer(kHitVolumeLayer);
    hit->SetSize({0.7f, 0.9f, 0.7f});
    hit->SetEnabled(false);
    auto* attack = hit->gameObject().AddComponent<AttackHandler>();
    attack->controller = bot;
    attack->interactableTags = InteractableTags::Named("Fighters");
    attack->damage = 12;
    bot->NormalAttackCollider = hit;

    // Eyes: a box reaching 9 m ahead and 1 m behind, 8 m wide, so that a bot goes for what is
    // in front of it rather than the whole arena piling on one fighter; rays from the eye point.
    auto* sightBox = SenseVolume<engine::BoxCollider>(root, "LineOfSight", {0, 0.5f, 0});
    sightBox->SetSize({8, 4, 10});
    sightBox->SetCenter({0, 0, 4});
    auto* sight = sightBox->gameObject().AddComponent<LineOfSight>();
    sight->collider = sightBox;
    sight->TagToDetect = InteractableTags::Named("Fighters");
    sight->eyePosition = &Child(root, "Eye", {0, 0.6f, 0.25f})->transform();
    sight->DelayBetweenRayCast = 0.5f;
    sight->sightRayLayer =
        engine::Layers::Mask(engine::Layers::Default) | engine::Layers::Mask(kFighterLayer);
    bot->lineOfSight = sight;

    auto* sphere = SenseVolume<engine::SphereCollider>(root, "InteractionSphere", {0, 0, 0});
    sphere->SetRadius(1.35f);
    auto* interaction = sphere->gameObject().AddComponent<AnimalInteraction>();
    interaction->interactableTags = InteractableTags::Named("Fighters");
    interaction->animalController = bot;
    bot->animalInteractionCollider = sphere;

    GameObject* emoji = Child(root, "Emoji", {0, 1.9f, 0});
    auto* emojiRenderer = emoji->AddComponent<r::SpriteRenderer>();
    emojiRenderer->size = 0.6f;
    emojiRenderer->SetEnabled(false);
    bot->emojiRenderer = emojiRenderer;
}

// The test player, standing where the match puts it (nothing steers it), with a panda's looks.
void BuildPlayerDummy(GameObject& root) {
    BuildTestPlayer(root);
    auto* player = root.GetComponent<PlayerController>();
    BuildLooks(root, *player,
               {CharacterType::Panda, Color(0.95f, 0.95f, 0.95f, 1), Color(0.15f, 0.15f, 0.15f, 1),
                Color(0.3f, 1, 0.4f, 1)});
    // The match driver places the player where its template stands.
    root.transform().SetPosition({0, 0.72f, -3});
}

// Floor, cover, the island and its links, spawn points and throw points; centred on the world
// origin, since bots draw their wander points around it.
void BuildArena(GameObject& root) {
    using namespace botarena;
    root.AddComponent<engine::nav::NavMeshSurface>();
    auto grass = Toon("Tiles", Color(0.86f, 0.58f, 0.4f, 1), 0);
    grass->texture = r::ProceduralTexture::Checker;
    grass->textureColor = Color(0.93f, 0.7f, 0.5f, 1);
    grass->textureScale = 8;
    auto stone = Toon("Stone", Color(0.7f, 0.62f, 0.55f, 1), 0.02f);

    auto slab = [&](const char* name, Vector3 centre, Vector3 size, bool walkable, r::MaterialPtr mat) {
        GameObject* o = Shape(root, name, r::MeshBuilder::Box(size), std::move(mat), centre);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* src = o->AddComponent<engine::nav::NavMeshSource>();
        src->walkable = walkable;
        src->boxes.push_back({{0, 0, 0}, size});
        return o;
    };
    slab("Floor", {0, -0.5f, 0}, {2 * kFloorHalf, 1, 2 * kFloorHalf}, true, grass);
    const float islandX = (kIslandMinX + kIslandMaxX) / 2;
    slab("Island", {islandX, -0.5f, 0}, {kIslandMaxX - kIslandMinX, 1, 2 * kIslandHalfZ}, true, grass);
    slab("WallNorth", {-3, 0.9f, 5}, {6, 1.8f, 0.6f}, false, stone);
    slab("WallSouth", {4, 0.9f, -5}, {0.6f, 1.8f, 5}, false, stone);

    for (float z : {-2.0f, 2.0f}) {
        GameObject* linkObj = Child(root, "GapLink", {0, 0, 0});
        auto* link = linkObj->AddComponent<engine::nav::OffMeshLink>();
        link->startTransform = &Child(*linkObj, "Start", {kFloorHalf - 0.6f, 0, z})->transform();
        link->endTransform = &Child(*linkObj, "End", {kIslandMinX + 0.6f, 0, z})->transform();
        link->biDirectional = true;
    }

    // The ground far below, where a fighter launched off the arena lands.
    GameObject* ground = Child(root, "GroundBelow", {0, -8, 0});
    ground->SetTag("Ground");
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});

    GameObject* spawns = Child(root, "BotSpawnPoints", {0, 0, 0});
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f;
        GameObject* p = Child(*spawns, "Spawn", engine::math::Euler(0, a, 0) * Vector3(0, 0.7f, 7.5f));
        // Facing along the ring, each bot looks at its neighbour rather than at the middle.
        p->transform().SetRotation(engine::math::Euler(0, a + 90, 0));
    }

    // Throw points on the edges, facing out.
    GameObject* throws = Child(root, "ThrowPoints", {0, 0, 0});
    const struct {
        Vector3 at;
        float yaw;
    } points[] = {{{0, 0.7f, -(kFloorHalf - 1)}, 180},
                  {{-(kFloorHalf - 1), 0.7f, 0}, 270},
                  {{0, 0.7f, kFloorHalf - 1}, 0},
                  {{kIslandMaxX - 1, 0.7f, 0}, 90}};
    for (const auto& pt : points) {
        GameObject* p = Child(*throws, "ThrowPoint", pt.at);
        p->transform().SetRotation(engine::math::Euler(0, pt.yaw, 0));
        p->SetTag("ThrowPoint");
        p->SetLayer(kSenseLayer);
        auto* box = p->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 1.2f});
        box->SetTrigger(true);
        auto* forBots = p->AddComponent<ThrowPointsInteraction>();
        forBots->interactableTags = InteractableTags::Named("ThrowPointUsers");
        auto* forPlayer = p->AddComponent<ThrowPointForPlayer>();
        forPlayer->interactableTags = InteractableTags::Named("ThrowPointUsers");
    }
}

}  // namespace

void RegisterBotTemplates() {
    engine::Prefabs::Register(kBotDinoPath, [](GameObject& root) {
        BuildBot(root, {CharacterType::Dino, Color(0.35f, 0.8f, 0.35f, 1), Color(0.95f, 0.9f, 0.55f, 1),
                        Color(1, 0.9f, 0.2f, 1)});
    });
    engine::Prefabs::Register(kBotPandaPath, [](GameObject& root) {
        BuildBot(root, {CharacterType::Panda, Color(0.96f, 0.96f, 0.96f, 1), Color(0.15f, 0.15f, 0.15f, 1),
                        Color(0.4f, 0.8f, 1, 1)});
    });
    engine::Prefabs::Register(kBotPenguinPath, [](GameObject& root) {
        BuildBot(root, {CharacterType::Penguin, Color(0.2f, 0.25f, 0.4f, 1), Color(0.97f, 0.97f, 0.97f, 1),
                        Color(1, 0.5f, 0.8f, 1)});
    });
    engine::Prefabs::Register(kBotDummyPath, BuildPlayerDummy);
    engine::Prefabs::Register(kBotArenaPath, BuildArena);
    RegisterBotBrawlScene();
}

}  // namespace content
