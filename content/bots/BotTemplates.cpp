#include "content/bots/BotTemplates.h"

#include "content/PhysicsLayers.h"
#include "content/fighters/AnimalBody.h"
#include "content/fighters/AnimalKinds.h"
#include "content/looks/Looks.h"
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
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bots/AgentLinkMover.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/AnimalInteraction.h"
#include "game/bots/LineOfSight.h"
#include "game/bots/MessageManager.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/bots/ThrowPointsInteraction.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/NeckRotatation.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/hud/UpdateHealthBarPostion.h"
#include "game/match/GameManager.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace r = engine::render;

using looks::Child;
using looks::Piece;
using looks::Toon;

// A volume on a child of the bot that senses but never collides.
template <class C>
C* SenseVolume(GameObject& root, const char* name, const Vector3& at) {
    GameObject* o = Child(root, name, at);
    o->SetLayer(kSenseLayer);
    auto* c = o->AddComponent<C>();
    c->SetTrigger(true);
    return c;
}

void BuildBot(GameObject& root, CharacterType kind) {
    auto* bot = root.AddComponent<AnimalAiController>();
    BuildAnimalBody(root, kind, *bot);
    bot->nameColour = AnimalOf(kind).botNameColour;
    ApplyCollisionMatrix(engine::PhysicsWorld::Of(root.world()));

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
    // A bot's blow: 12 give or take.
    if (bot->NormalAttackCollider)
        if (auto* attack = bot->NormalAttackCollider->GetComponent<AttackHandler>()) attack->damage = 12;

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
    if (bot->emojiRenderer) bot->emojiRenderer->SetEnabled(false);
    // The head looks about while the bot walks.
    if (bot->neckTransform) {
        auto* neck = root.AddComponent<NeckRotatation>();
        neck->neck = bot->neckTransform.get();
        bot->neckRotatationHandler = neck;
    }
}

// A bot that takes no decisions: no brain, no eyes, no interaction sphere and no agent, so it
// never wanders, chases, strikes or picks anyone up, and with `isActive` off it does not start
// walking after it gets up either. It wobbles, falls limp when knocked down, gets up, and can be
// grabbed and thrown like any bot. It stays down longer than a bot, so that a beginner has time
// to grab it and find the edge.
void BuildTrainingDummy(GameObject& root, CharacterType kind) {
    auto* bot = root.AddComponent<AnimalAiController>();
    BuildAnimalBody(root, kind, *bot);
    root.name = "Dummy";
    bot->nameColour = Color(0.95f, 0.95f, 0.95f, 1);
    bot->isActive = false;
    if (auto* body = root.GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    if (bot->emojiRenderer) bot->emojiRenderer->SetEnabled(false);
    if (bot->healthSystem) bot->healthSystem->regenDelay = 7;
}

// The player's panda, standing where the match puts it: nothing steers it.
void BuildPlayerDummy(GameObject& root) {
    auto* player = root.AddComponent<PlayerController>();
    BuildAnimalBody(root, CharacterType::Panda, *player);
    root.name = "YOU";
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
        GameObject* o = Piece(root, name, r::MeshBuilder::Box(size), std::move(mat), centre, false);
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

    // Points on the ground: a bot is stood on its point.
    GameObject* spawns = Child(root, "BotSpawnPoints", {0, 0, 0});
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f;
        GameObject* p = Child(*spawns, "Spawn", engine::math::Euler(0, a, 0) * Vector3(0, 0, 7.5f));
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
    engine::Prefabs::Register(kBotDinoPath, [](GameObject& root) { BuildBot(root, CharacterType::Dino); });
    engine::Prefabs::Register(kBotPandaPath, [](GameObject& root) { BuildBot(root, CharacterType::Panda); });
    engine::Prefabs::Register(kBotPenguinPath,
                              [](GameObject& root) { BuildBot(root, CharacterType::Penguin); });
    engine::Prefabs::Register(kBotDummyPath, BuildPlayerDummy);
    engine::Prefabs::Register(kBotTrainingDummyPath,
                              [](GameObject& root) { BuildTrainingDummy(root, CharacterType::Panda); });
    engine::Prefabs::Register(kBotTrainingPenguinPath,
                              [](GameObject& root) { BuildTrainingDummy(root, CharacterType::Penguin); });
    engine::Prefabs::Register(kBotArenaPath, BuildArena);
}

void SetUpBotRoster(engine::World& w, AiBotsManager& roster, GameManager& driver) {
    GameObject* messages = w.CreateGameObject("MessageManager");
    auto* messageManager = messages->AddComponent<MessageManager>();
    using Face = r::EmojiFace;
    for (Face f : {Face::Happy, Face::Laugh, Face::Love, Face::Cool})
        messageManager->happyEmojis.push_back(r::Sprite::Emoji(f));
    for (Face f : {Face::Sad, Face::Angry, Face::Cry, Face::Dizzy})
        messageManager->sadEmoji.push_back(r::Sprite::Emoji(f));
    driver.messageManager = messageManager;
    roster.animalBots = {engine::Prefab{kBotDinoPath}, engine::Prefab{kBotPandaPath},
                         engine::Prefab{kBotPenguinPath}};
}

}  // namespace content
