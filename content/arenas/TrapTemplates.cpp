#include "content/arenas/TrapTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/looks/Looks.h"
#include "content/looks/ParticlePresets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/fighters/InteractableTags.h"
#include "game/hazards/Bouncer.h"
#include "game/hazards/PlayingPuncherRoller.h"
#include "game/hazards/PunchingFromGround.h"
#include "game/hazards/PunchingFromGroundHandler.h"
#include "game/hazards/PunchingRoller.h"
#include "game/hazards/SharkAnimationEvents.h"
#include "game/hazards/SharkInteractionTrigger.h"
#include "game/hazards/SharkMovement.h"
#include "game/hazards/SharkSpawner.h"
#include "game/hazards/Spinner.h"
#include "game/hazards/SpringTrap.h"
#include "game/hazards/TrapsAnimationEvent.h"
#include "game/interface/camera/DisableMeshRendererBetweenPlayerAndCamera.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using looks::At;
using looks::Child;
using looks::Piece;
using looks::Toon;
using looks::Yaw;
namespace r = engine::render;

// The traps' own colours: the same loud red and yellow in every arena, so a player learns them.
struct TrapColours {
    r::MaterialPtr red = Toon("TrapRed", Color(0.93f, 0.18f, 0.16f, 1), 0.03f);
    r::MaterialPtr white = Toon("TrapWhite", Color(0.97f, 0.97f, 0.95f, 1), 0.03f);
    r::MaterialPtr hazard = Toon("TrapHazard", Color(1.0f, 0.82f, 0.1f, 1), 0.02f,
                                 r::ProceduralTexture::Stripes, Color(0.12f, 0.1f, 0.1f, 1), 3);
    r::MaterialPtr dark = Toon("TrapDark", Color(0.16f, 0.15f, 0.2f, 1));
    r::MaterialPtr metal = Toon("TrapMetal", Color(0.7f, 0.74f, 0.8f, 1), 0.02f);
    r::MaterialPtr candy = Toon("TrapCandy", Color(0.95f, 0.25f, 0.25f, 1), 0.03f,
                                r::ProceduralTexture::Stripes, Color(1, 1, 1, 1), 4);
    r::MaterialPtr mushroom = Toon("BouncerCap", Color(0.98f, 0.35f, 0.6f, 1), 0.035f,
                                   r::ProceduralTexture::Checker, Color(1, 0.9f, 0.95f, 1), 3);
    r::MaterialPtr sharkGrey = Toon("SharkGrey", Color(0.42f, 0.52f, 0.62f, 1), 0.03f);
    r::MaterialPtr sharkBelly = Toon("SharkBelly", Color(0.95f, 0.95f, 0.93f, 1));
    r::MaterialPtr mouth = Toon("SharkMouth", Color(0.75f, 0.15f, 0.2f, 1));
};

const TrapColours& Colours() {
    static const TrapColours colours;
    return colours;
}

std::shared_ptr<const engine::anim::AnimatorController> Controller(const char* file) {
    return engine::anim::AnimatorController::Load(std::string("anim/traps/") + file);
}

engine::anim::Animator* AddAnimator(GameObject& o, const char* controllerFile) {
    auto* a = o.AddComponent<engine::anim::Animator>();
    a->runtimeAnimatorController = Controller(controllerFile);
    return a;
}

// Animators bind their clips to the transforms below them: only once every part is there.
void BindAnimators(GameObject& root) {
    for (auto* a : root.GetComponentsInChildren<engine::anim::Animator>(true))
        a->SetController(a->runtimeAnimatorController);
}

engine::Rigidbody* Kinematic(GameObject& o) {
    auto* rb = o.AddComponent<engine::Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    return rb;
}

engine::BoxCollider* Box(GameObject& o, const Vector3& size, const Vector3& centre = {0, 0, 0},
                         bool trigger = false) {
    auto* c = o.AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(centre);
    c->SetTrigger(trigger);
    return c;
}

engine::render::ParticleSystem* Burst(GameObject& parent, const char* name, const Vector3& at,
                                      const std::string& preset) {
    GameObject* o = Child(parent, name, at);
    auto* ps = looks::AddParticles(*o, preset);
    o->SetActive(false);
    return ps;
}

// A red boxing glove facing +Y (the fist on top), built round its own origin.
r::MeshPtr GloveMesh(float size) {
    r::MeshBuilder b;
    b.AddSphere(0.45f * size, 20, 14, At({0, 0.1f * size, 0}, engine::math::Identity(), {1, 1.1f, 0.95f}));
    b.AddSphere(0.2f * size, 14, 10, At({0.38f * size, -0.05f * size, 0.1f * size}));
    return b.Build();
}

// ------------------------------------------------------------------ ground punchers

GameObject* GroundPuncher(GameObject& parent, const Vector3& at, float springForce, int index) {
    const TrapColours& c = Colours();
    GameObject* root = Child(parent, "GroundPuncher" + std::to_string(index), at);
    // The hatch in the floor: a striped ring round a dark hole.
    Piece(*root, "Hatch", r::MeshBuilder().AddCylinder(0.85f, 0.06f, 28).Build(), c.hazard, {0, 0.03f, 0},
          false);
    Piece(*root, "Hole", r::MeshBuilder().AddCylinder(0.6f, 0.07f, 24).Build(), c.dark, {0, 0.035f, 0},
          false);

    GameObject* glove = Child(*root, "Glove", {0, -0.75f, 0});
    Kinematic(*glove);
    auto* hit = Box(*glove, {0.95f, 0.9f, 0.95f}, {0, 0.1f, 0});
    auto* trigger = Box(*glove, {1.3f, 1.8f, 1.3f}, {0, 0.5f, 0}, true);
    trigger->SetEnabled(false);
    glove->AddComponent<engine::audio::AudioSource>();
    auto* puncher = glove->AddComponent<PunchingFromGround>();
    puncher->springForce = springForce;
    puncher->hitCollider = hit;
    puncher->triggerCollider = trigger;
    puncher->trapAnimator = AddAnimator(*glove, "glove.controller.json");
    glove->AddComponent<TrapsAnimationEvent>();
    Piece(*glove, "Fist", GloveMesh(1), c.red, {0, 0.1f, 0}, false);
    Piece(*glove, "Cuff", r::MeshBuilder().AddCylinder(0.36f, 0.3f, 20).Build(), c.white, {0, -0.32f, 0},
          false);
    Piece(*glove, "Stem", r::MeshBuilder().AddCylinder(0.12f, 1.6f, 12).Build(), c.metal, {0, -1.2f, 0},
          false);
    return root;
}

GameObject* GroundPunchers(GameObject& parent, const TrapSpec& setup) {
    GameObject* root = Child(parent, "GroundPunchers", {0, 0, 0});
    auto* handler = root->AddComponent<PunchingFromGroundHandler>();
    handler->activationDelay = setup.activationDelay;
    for (size_t i = 0; i < setup.points.size(); ++i)
        handler->traps.emplace_back(
            GroundPuncher(*root, setup.points[i], setup.springForce, static_cast<int>(i)));
    return root;
}

// ------------------------------------------------------------------ spring trap

GameObject* SpringTrapAt(GameObject& parent, const TrapSpec& setup) {
    const TrapColours& c = Colours();
    GameObject* root = Child(parent, "SpringTrap", setup.at, Yaw(setup.yaw));
    GameObject* housing = Piece(*root, "Housing", r::MeshBuilder::RoundedBox({1.5f, 0.5f, 1.5f}, 0.12f),
                                c.hazard, {0, 0.25f, 0}, false);
    Box(*housing, {1.5f, 0.5f, 1.5f});
    GameObject* spring = Child(*root, "Spring", {0, 0.45f, 0});
    Kinematic(*spring);
    auto* hit = Box(*spring, {1.0f, 0.9f, 1.0f}, {0, 0.35f, 0});
    auto* trigger = Box(*spring, {1.6f, 1.6f, 1.6f}, {0, 0.5f, 0}, true);
    trigger->SetEnabled(false);
    spring->AddComponent<engine::audio::AudioSource>();
    auto* trap = spring->AddComponent<SpringTrap>();
    trap->springForce = setup.springForce;
    trap->hitCollider = hit;
    trap->triggerCollider = trigger;
    trap->trapAnimator = AddAnimator(*spring, "spring.controller.json");
    // The loaded clip lasts 3 s: the animator's speed sets the trap's own rhythm.
    trap->trapAnimator->speed = 3.0f / setup.period;
    Piece(*spring, "Glove", GloveMesh(1.05f), c.red, {0, 0.4f, 0}, false);
    // The coil hangs from the glove down into the housing; the clips stretch it.
    GameObject* coil = Child(*spring, "Coil", {0, 0, 0});
    r::MeshBuilder coilMesh;
    for (int i = 0; i < 5; ++i) coilMesh.AddTorus(0.32f, 0.06f, 18, 8, At({0, -0.25f - 0.28f * i, 0}));
    Piece(*coil, "Turns", coilMesh.Build(), c.metal, {0, 0, 0}, false);
    return root;
}

// ------------------------------------------------------------------ puncher roller

GameObject* PuncherRoller(GameObject& parent, const TrapSpec& setup) {
    const TrapColours& c = Colours();
    GameObject* root = Child(parent, "PuncherRoller", setup.at, Yaw(setup.yaw));
    root->AddComponent<engine::audio::AudioSource>();
    GameObject* drum = Piece(*root, "Drum", r::MeshBuilder().AddCylinder(0.8f, 1.6f, 28).Build(), c.candy,
                             {0, 0.8f, 0}, false);
    auto* drumCollider = drum->AddComponent<engine::CapsuleCollider>();
    drumCollider->SetRadius(0.8f);
    drumCollider->SetHeight(1.9f);
    Piece(*root, "Cap",
          r::MeshBuilder()
              .AddSphere(0.55f, 18, 10, At({0, 0, 0}, engine::math::Identity(), {1, 0.5f, 1}))
              .Build(),
          c.white, {0, 1.65f, 0}, false);
    auto* driver = root->AddComponent<PlayingPuncherRoller>();
    driver->speedUp = setup.speedUp;
    auto tags = InteractableTags::Named("Fighters");
    for (int i = 0; i < setup.arms; ++i) {
        GameObject* arm =
            Child(*root, "Arm" + std::to_string(i), {0, 0.75f, 0}, Yaw(360.0f * i / setup.arms));
        auto* animator = AddAnimator(*arm, "roller_arm.controller.json");
        auto* roller = arm->AddComponent<PunchingRoller>();
        roller->animator = animator;
        GameObject* fist = Child(*arm, "Fist", {0, 0, 1.1f});
        Kinematic(*fist);
        roller->punchingBoxCollider = Box(*fist, {0.8f, 0.8f, 0.8f}, {0, 0, 0.25f});
        auto* bouncer = fist->AddComponent<Bouncer>();
        bouncer->bounceForce = 20;  // the player flies 5 m/s, a bot (twice the push) 10
        bouncer->interactableTags = tags;
        auto* idle = fist->AddComponent<engine::tween::TweenAnimation>();
        idle->property = engine::tween::TweenProperty::LocalPosition;
        idle->endValue = {0, 0.12f, 1.2f};
        idle->duration = 0.7f + 0.1f * static_cast<float>(i);
        GameObject* piston = Child(*fist, "Piston", {0, 0, -0.2f});
        Piece(*piston, "Rod",
              r::MeshBuilder()
                  .AddCylinder(0.12f, 0.5f, 10, At({0, 0, -0.25f}, engine::math::Euler(90, 0, 0)))
                  .Build(),
              c.metal, {0, 0, 0}, false);
        Piece(*fist, "Glove", GloveMesh(0.9f), c.red, {0, 0, 0.25f}, false, engine::math::Euler(90, 0, 0));
        roller->particleSystem = Burst(*fist, "PunchBurst", {0, 0, 0.6f}, "PunchBurst");
        driver->animateObjects.emplace_back(arm);
    }
    return root;
}

// ------------------------------------------------------------------ bouncer

GameObject* BouncerAt(GameObject& parent, const TrapSpec& setup) {
    const TrapColours& c = Colours();
    GameObject* root = Child(parent, "Bouncer", setup.at, Yaw(setup.yaw));
    const float rad = setup.radius;
    auto* col = root->AddComponent<engine::CapsuleCollider>();
    col->SetRadius(rad);
    col->SetHeight(std::max(2 * rad, 1.8f));
    col->SetCenter({0, std::max(rad, 0.9f), 0});
    auto bouncy = std::make_shared<engine::PhysicMaterial>();
    bouncy->name = "Bouncy";
    bouncy->bounciness = 0.9f;
    bouncy->friction = 0.1f;
    col->SetMaterial(bouncy);
    Piece(*root, "Stem", r::MeshBuilder().AddCylinder(rad * 0.55f, 1.0f, 20).Build(), c.white, {0, 0.5f, 0},
          false);
    GameObject* cap = Child(*root, "Cap", {0, 1.0f, 0});
    Piece(*cap, "Dome",
          r::MeshBuilder()
              .AddSphere(rad * 1.1f, 24, 14, At({0, 0, 0}, engine::math::Identity(), {1, 0.62f, 1}))
              .Build(),
          c.mushroom, {0, 0, 0}, false);
    Piece(*cap, "Rim", r::MeshBuilder().AddTorus(rad * 1.0f, 0.12f * rad, 28, 8).Build(), c.white,
          {0, -0.1f, 0}, false);
    // The big mushroom hides a fighter behind it: it fades while it stands in the view.
    root->AddComponent<DisableMeshRendererBetweenPlayerAndCamera>();
    auto* bouncer = root->AddComponent<Bouncer>();
    bouncer->bounceForce = setup.bounceForce;
    bouncer->interactableTags = InteractableTags::Named("Fighters");
    bouncer->animator = AddAnimator(*root, "bouncer.controller.json");
    bouncer->animator->SetEnabled(false);
    return root;
}

// ------------------------------------------------------------------ spinner

GameObject* SpinnerAt(GameObject& parent, const TrapSpec& setup) {
    const TrapColours& c = Colours();
    GameObject* root = Child(parent, "Spinner", setup.at, Yaw(setup.yaw));
    Kinematic(*root);
    auto* hub = root->AddComponent<engine::CapsuleCollider>();
    hub->SetRadius(0.45f);
    hub->SetHeight(1.6f);
    hub->SetCenter({0, 0.8f, 0});
    auto* spinner = root->AddComponent<Spinner>();
    spinner->spinSpeed = setup.spinSpeed;
    spinner->interactableTags = InteractableTags::Named("Fighters");
    Piece(*root, "Base", r::MeshBuilder().AddCylinder(0.9f, 0.16f, 28).Build(), c.hazard, {0, 0.08f, 0},
          false);
    Piece(*root, "Post", r::MeshBuilder().AddCylinder(0.32f, 1.3f, 18).Build(), c.metal, {0, 0.7f, 0}, false);
    Piece(*root, "Top", r::MeshBuilder().AddSphere(0.4f, 16, 10).Build(), c.red, {0, 1.35f, 0}, false);
    GameObject* rod = Child(*root, "Rod", {0, 0.7f, 0});
    Box(*rod, {setup.length, 0.36f, 0.36f});
    Box(*rod, {setup.length + 0.6f, 1.3f, 1.1f}, {0, 0.2f, 0}, true);
    Piece(*rod, "Bar",
          r::MeshBuilder()
              .AddCylinder(0.18f, setup.length, 18, At({0, 0, 0}, engine::math::Euler(0, 0, 90)))
              .Build(),
          c.candy, {0, 0, 0}, false);
    for (float s : {-0.5f, 0.5f})
        Piece(*rod, "Knob", r::MeshBuilder::Sphere(0.3f), c.red, {s * setup.length, 0, 0}, false);
    return root;
}

// ------------------------------------------------------------------ sharks

GameObject* SplashEffect(GameObject& parent, const Vector3& at) {
    GameObject* o = Child(parent, "Splash", at);
    looks::AddParticles(*o, "SharkSplash");
    o->SetActive(false);
    return o;
}

// A cartoon shark body along +Z, mouth at the front.
void SharkBody(GameObject& body, float size) {
    const TrapColours& c = Colours();
    r::MeshBuilder grey;
    grey.AddSphere(0.7f * size, 22, 14, At({0, 0, 0}, engine::math::Identity(), {0.8f, 0.75f, 1.9f}));
    grey.AddCone(0.35f * size, 0.9f * size, 14,
                 At({0, 0.75f * size, -0.2f * size}, engine::math::Euler(-12, 0, 0)));
    grey.AddCone(0.4f * size, 0.9f * size, 14,
                 At({0, 0.1f * size, -1.6f * size}, engine::math::Euler(-90, 0, 0), {0.25f, 1, 1.3f}));
    Piece(body, "Skin", grey.Build(), c.sharkGrey, {0, 0, 0}, false);
    Piece(body, "Belly",
          r::MeshBuilder()
              .AddSphere(0.55f * size, 18, 10, At({0, 0, 0}, engine::math::Identity(), {0.85f, 0.6f, 1.8f}))
              .Build(),
          c.sharkBelly, {0, -0.18f * size, 0.1f * size}, false);
    for (float s : {-1.0f, 1.0f})
        Piece(body, "Eye", r::MeshBuilder::Sphere(0.08f * size), c.dark,
              {s * 0.42f * size, 0.22f * size, 0.85f * size}, false);
}

void BuildShark(GameObject& root) {
    const TrapColours& c = Colours();
    root.AddComponent<engine::audio::AudioSource>();
    auto* events = root.AddComponent<SharkAnimationEvents>();
    auto* animator = AddAnimator(root, "shark.controller.json");
    GameObject* body = Child(root, "Body", {0, -1.6f, 0});
    SharkBody(*body, 1.3f);
    GameObject* jaw = Child(*body, "Jaw", {0, -0.25f, 0.9f});
    Piece(*jaw, "Lower",
          r::MeshBuilder()
              .AddSphere(0.5f, 16, 10, At({0, 0, 0.35f}, engine::math::Identity(), {0.9f, 0.3f, 1}))
              .Build(),
          c.sharkBelly, {0, 0, 0}, false);
    Piece(*body, "Mouth",
          r::MeshBuilder()
              .AddSphere(0.45f, 16, 10, At({0, 0, 0}, engine::math::Identity(), {1, 0.35f, 1}))
              .Build(),
          c.mouth, {0, -0.15f, 1.25f}, false);
    GameObject* mouth = Child(*body, "MouthTrigger", {0, 0.3f, 1.2f});
    auto* volume = mouth->AddComponent<engine::SphereCollider>();
    volume->SetRadius(1.6f);
    volume->SetTrigger(true);
    mouth->AddComponent<engine::audio::AudioSource>();
    auto* bite = mouth->AddComponent<SharkInteractionTrigger>();
    bite->interactableTags = InteractableTags::Named("Fighters");
    bite->playerInMouth = &Child(*mouth, "PlayerInMouth", {0, 0.2f, 0.2f})->transform();
    bite->sharkAnimator = animator;
    bite->parentObj = &root;
    bite->audioSource = mouth->GetComponent<engine::audio::AudioSource>();
    events->waterSplashParticle1 = SplashEffect(root, {0, 0, 0.8f});
    BindAnimators(root);
}

}  // namespace

namespace {
GameObject* BuildTrapParts(GameObject& parent, const TrapSpec& setup) {
    switch (setup.kind) {
        case TrapKind::GroundPunchers:
            return GroundPunchers(parent, setup);
        case TrapKind::SpringTrap:
            return SpringTrapAt(parent, setup);
        case TrapKind::PuncherRoller:
            return PuncherRoller(parent, setup);
        case TrapKind::Bouncer:
            return BouncerAt(parent, setup);
        case TrapKind::Spinner:
            return SpinnerAt(parent, setup);
    }
    return nullptr;
}

}  // namespace

GameObject* BuildTrap(GameObject& parent, const TrapSpec& setup) {
    GameObject* trap = BuildTrapParts(parent, setup);
    if (trap) BindAnimators(*trap);
    return trap;
}

GameObject* BuildCirclingShark(GameObject& parent, float radius, float startAngle, float speed,
                               bool otherWay) {
    const float a = glm::radians(startAngle);
    GameObject* shark = Child(parent, "CirclingShark", {radius * std::sin(a), 0, radius * std::cos(a)},
                              Yaw(startAngle + (otherWay ? -90.0f : 90.0f)));
    shark->AddComponent<engine::audio::AudioSource>();
    auto* events = shark->AddComponent<SharkAnimationEvents>();
    auto* movement = shark->AddComponent<SharkMovement>();
    movement->speed = speed;
    movement->rotateDirection = otherWay;
    movement->divingAnimtor = AddAnimator(*shark, "shark_dive.controller.json");
    movement->divingAnimtor->SetEnabled(false);
    GameObject* fin = Child(*shark, "Fin", {0, 0, 0});
    GameObject* body = Child(*fin, "Body", {0, -0.9f, 0});
    SharkBody(*body, 1.1f);
    // A ring of foam where the fin cuts the surface.
    Piece(*fin, "Wake",
          r::MeshBuilder()
              .AddTorus(0.5f, 0.1f, 18, 6, At({0, 0, 0}, engine::math::Identity(), {1, 0.3f, 2}))
              .Build(),
          looks::Unlit("Foam", Color(0.92f, 0.97f, 1, 1)), {0, -0.3f, 0}, false);
    events->waterSplashParticle1 = SplashEffect(*shark, {0, -0.2f, 0});
    BindAnimators(*shark);
    return shark;
}

void RegisterTrapTemplates() {
    engine::Prefabs::Register(SharkSpawner::sharkPath, BuildShark);
}

}  // namespace content
