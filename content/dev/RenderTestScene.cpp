/*
 * Builds a fixed picture that exercises many parts of the renderer at once: toon and textured
 * materials, static batching, highlight, sprites and particles. The scenery is made first and the
 * arena is batched once its pieces are placed. The fighters follow, and the sprites and effects
 * are attached to them as children, so they take on the fighters' position and scale.
 */
#include "content/dev/RenderTestScene.h"

#include <cmath>
#include <memory>

#include "content/dev/TestWaterFlow.h"
#include "content/looks/Looks.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::World;
namespace r = engine::render;

using looks::Piece;
using looks::Toon;

// A round-bodied cartoon animal: body, head, eyes, and a feature per kind.
GameObject* Fighter(World& w, const char* name, const Vector3& at, Color body, Color belly, float yaw) {
    // The origin is on the ground between the feet, and the eyes, belly and toes point along local
    // +z. A yaw of 180 therefore turns a fighter towards -z, where the camera stands. The pieces
    // are laid out in unscaled units; the root's scale of 1.6 makes the 1.3 body about 2.1 tall.
    GameObject* root = w.CreateGameObject(name);
    root->transform().SetPosition(at);
    root->transform().SetRotation(engine::math::Euler(0, yaw, 0));
    root->transform().SetLocalScale(Vector3(1.6f));
    // One set of materials is made for each fighter and shared among its parts, which keeps the
    // head and arms the same colour as the body.
    auto bodyMat = Toon("Body", body, 0.03f), bellyMat = Toon("Belly", belly, 0);
    auto eyeMat = Toon("Eye", Color(0.05f, 0.05f, 0.08f, 1), 0);
    Piece(*root, "Body", r::MeshBuilder::Capsule(0.45f, 1.3f), bodyMat, {0, 0.65f, 0}, false);
    Piece(*root, "Belly", r::MeshBuilder().AddSphere(0.36f, 20, 12).Build(), bellyMat, {0, 0.55f, 0.16f},
          false);
    Piece(*root, "Head", r::MeshBuilder::Sphere(0.38f), bodyMat, {0, 1.55f, 0.05f}, false);
    // The paired parts are made by mirroring x: s = -1 puts an eye at -0.14 and an arm at -0.55, s
    // = 1 at the opposite side. A foot is 0.14 high around y = 0.07, so its sole rests at 0.
    for (float s : {-1.0f, 1.0f}) {
        Piece(*root, "Eye", r::MeshBuilder().AddSphere(0.07f, 12, 8).Build(), eyeMat,
              {s * 0.14f, 1.62f, 0.38f}, false);
        Piece(*root, "Arm", r::MeshBuilder::Capsule(0.13f, 0.6f), bodyMat, {s * 0.55f, 0.75f, 0.05f}, false);
        Piece(*root, "Foot", r::MeshBuilder::RoundedBox({0.26f, 0.14f, 0.36f}, 0.06f), bellyMat,
              {s * 0.2f, 0.07f, 0.1f}, false);
    }
    return root;
}

void BuildRenderTest(World& w) {
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    // The camera must be in place before LookAt, which aims from the current position.
    cam->transform().SetPosition({0, 9, -14});
    cam->transform().LookAt({0, 0, 0});
    auto* camera = cam->AddComponent<r::Camera>();
    camera->backgroundColor = Color(0.55f, 0.8f, 0.98f, 1);

    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<r::Light>();

    // Water all round, its texture flowing.
    auto water = std::make_shared<r::Material>();
    water->name = "Water";
    water->color = Color(0.12f, 0.5f, 0.85f, 1);
    water->textureColor = Color(0.65f, 0.9f, 1.0f, 1);
    water->texture = r::ProceduralTexture::Water;
    water->rimStrength = 0;
    GameObject* sea = w.CreateGameObject("Water");
    sea->transform().SetLocalPosition({0, -1.6f, 0});
    auto* seaRenderer = sea->AddComponent<r::MeshRenderer>();
    seaRenderer->mesh = r::MeshBuilder().AddPlane(300, 300, 1, 60).Build();
    seaRenderer->material = water;
    // The sea lies below the arena, so a shadow cast by it would have nothing useful to fall on.
    seaRenderer->castShadows = false;
    // The flow component gets the same material object as the renderer, so a change it makes shows
    // on the sea.
    sea->AddComponent<TestWaterFlow>()->water = water;

    // The floating arena: a grass floor on a rock slab, with posts at the corners.
    GameObject* arena = w.CreateGameObject("Arena");
    auto grass = Toon("Grass", Color(0.38f, 0.78f, 0.3f, 1), 0);
    grass->texture = r::ProceduralTexture::Checker;
    grass->textureColor = Color(0.46f, 0.86f, 0.36f, 1);
    grass->textureScale = 6;
    auto rock = Toon("Rock", Color(0.62f, 0.5f, 0.4f, 1), 0);
    rock->texture = r::ProceduralTexture::Noise;
    rock->textureColor = Color(0.48f, 0.38f, 0.3f, 1);
    auto post = Toon("Post", Color(0.95f, 0.45f, 0.25f, 1), 0.04f);
    post->texture = r::ProceduralTexture::Stripes;
    post->textureColor = Color(1, 1, 1, 1);
    post->textureScale = 4;
    Piece(*arena, "Floor", r::MeshBuilder::RoundedBox({12, 0.6f, 12}, 0.25f), grass, {0, -0.3f, 0}, true);
    // The cone is turned over to put its wide end up. It is 3 high around y = -2.1, so its top
    // meets the floor's underside at -0.6 and its lower part dips below the water at -1.6.
    Piece(*arena, "Slab", r::MeshBuilder::Cone(6.5f, 3.0f), rock, {0, -2.1f, 0}, true)
        ->transform()
        .SetLocalRotation(engine::math::Euler(180, 0, 0));
    // The corners at 5.5 keep posts and rings within the floor, whose edge is at 6. A post is 1.6
    // high around y = 0.8, so the ring at 1.6 sits on its top.
    for (float x : {-5.5f, 5.5f})
        for (float z : {-5.5f, 5.5f}) {
            Piece(*arena, "Post", r::MeshBuilder::Cylinder(0.25f, 1.6f), post, {x, 0.8f, z}, true);
            Piece(*arena, "Ring", r::MeshBuilder::Torus(0.35f, 0.1f), post, {x, 1.6f, z}, true);
        }
    // The slab's rotation and the pieces above must be final before this call. The fighters have
    // roots of their own and are not part of the batch.
    r::StaticBatching::Combine(*arena);

    // Three fighters; the leader wears the strong highlight and a crown sparkle.
    GameObject* dino =
        Fighter(w, "Dino", {-3, 0, 1.5f}, Color(0.35f, 0.8f, 0.35f, 1), Color(0.95f, 0.9f, 0.55f, 1), 200);
    GameObject* panda =
        Fighter(w, "Panda", {3, 0, 1.5f}, Color(0.96f, 0.96f, 0.96f, 1), Color(0.12f, 0.12f, 0.14f, 1), 160);
    // The penguin faces the camera's side squarely, while the dino and panda are turned 20 degrees
    // off that in opposite directions, so the picture shows several angles.
    GameObject* penguin =
        Fighter(w, "Penguin", {0, 0, 3.8f}, Color(0.15f, 0.2f, 0.4f, 1), Color(0.97f, 0.97f, 0.97f, 1), 180);
    auto* hl = dino->AddComponent<r::HighlightEffect>();
    hl->highlighted = true;
    hl->outline = 1;
    hl->glow = 1;
    hl->outlineDownsampling = 2;
    hl->innerGlow = 0.93f;
    hl->overlay = 0.842f;

    GameObject* emoji = w.CreateGameObject("Emoji", &panda->transform());
    // The offset is scaled by the panda's 1.6, so the face floats at a height of 4, clear of the
    // head, whose top is at about 3.1.
    emoji->transform().SetLocalPosition({0, 2.5f, 0});
    auto* emojiRenderer = emoji->AddComponent<r::SpriteRenderer>();
    emojiRenderer->sprite = r::Sprite::Emoji(r::EmojiFace::Laugh);
    emojiRenderer->size = 0.9f;

    auto star = r::Sprite::Star(Color(1, 0.9f, 0.2f, 1));
    for (int i = 0; i < 3; ++i) {
        GameObject* s = w.CreateGameObject("DizzyStar", &penguin->transform());
        // A step of 2.094 radians is a third of a turn, so the stars stand at 0, 120 and 240
        // degrees. The second one lands at about (-0.25, 2.1, 0.43) in the penguin's space, and
        // the ring's radius of 0.5 becomes 0.8 in the world.
        const float a = static_cast<float>(i) * 2.094f;
        s->transform().SetLocalPosition({std::cos(a) * 0.5f, 2.1f, std::sin(a) * 0.5f});
        auto* sr = s->AddComponent<r::SpriteRenderer>();
        sr->sprite = star;
        sr->size = 0.35f;
    }

    GameObject* sparkle = w.CreateGameObject("CrownSparkle", &dino->transform());
    // Scaled by 1.6 this is a height of about 3.4, just over the dino's head.
    sparkle->transform().SetLocalPosition({0, 2.1f, 0});
    auto* ps = sparkle->AddComponent<r::ParticleSystem>();
    ps->rateOverTime = 25;
    ps->startSpeed = 1.2f;
    ps->coneAngle = 60;
    ps->startSize = 0.25f;
    ps->shape = r::ParticleShape::Star;
    ps->startColor = Color(1, 0.95f, 0.4f, 1);
    // Same hue range as the start but with zero alpha, so a sparkle fades out instead of vanishing
    // at full strength.
    ps->endColor = Color(1, 0.8f, 0.2f, 0);

    // With no offset, the dust rises from the panda's origin, which is at its feet.
    GameObject* dust = w.CreateGameObject("Dust", &panda->transform());
    auto* dustPs = dust->AddComponent<r::ParticleSystem>();
    dustPs->rateOverTime = 20;
    dustPs->startSpeed = 0.8f;
    dustPs->coneAngle = 80;
    dustPs->startSize = 0.35f;
    // A puff grows while it fades, from 0.35 to 0.56, and the slightly negative gravity below lets
    // it drift upwards.
    dustPs->endSizeFactor = 1.6f;
    dustPs->gravityModifier = -0.05f;
    dustPs->startColor = Color(0.9f, 0.85f, 0.75f, 0.8f);
    dustPs->endColor = Color(0.9f, 0.85f, 0.75f, 0);
}
}  // namespace

void RegisterRenderTestScene() {
    // The look-up is by name, so a second call leaves the first registration alone and does not
    // add a duplicate.
    if (engine::SceneManager::Find(RenderTestSceneName)) return;
    engine::SceneManager::Register(RenderTestSceneName, RenderTestSceneIndex, BuildRenderTest);
}

}  // namespace content
