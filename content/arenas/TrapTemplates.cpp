#include "content/arenas/TrapTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/arenas/TrapKinds.h"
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
using engine::GameObject;
using engine::Vector3;
using looks::Child;
using looks::Piece;
using looks::Yaw;

std::shared_ptr<const engine::anim::AnimatorController> Controller(const std::string& file) {
    return engine::anim::AnimatorController::Load(std::string("anim/traps/") + file);
}

engine::anim::Animator* AddAnimator(GameObject& o, const std::string& controllerFile) {
    auto* a = o.AddComponent<engine::anim::Animator>();
    a->runtimeAnimatorController = Controller(controllerFile);
    return a;
}

engine::anim::Animator* AddAnimator(GameObject& o, const TrapKindFile& kind) {
    return AddAnimator(o, kind.root["animator"].String());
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

GameObject* AddLook(GameObject& parent, const LookSpec& look) {
    return Piece(parent, look.name, look.mesh, look.material, look.at, false, look.rotation);
}

void AddLooks(GameObject& o, const PartSpec& part) {
    for (const LookSpec& look : part.looks) AddLook(o, look);
}

// The part's object under `parent`: drawing its own mesh if it has one.
GameObject* MakePart(GameObject& parent, const std::string& name, const PartSpec& part) {
    if (part.own)
        return Piece(parent, name, part.own->mesh, part.own->material, part.at, false, part.rotation);
    return Child(parent, name, part.at, part.rotation);
}

// A trap's root, where the placement puts it.
GameObject* PlaceRoot(GameObject& parent, const std::string& name, const Vector3& at, float yaw) {
    return Child(parent, name, at, Yaw(yaw));
}

// ------------------------------------------------------------------ ground punchers

GameObject* GroundPuncher(GameObject& parent, const TrapKindFile& kind, const Vector3& at,
                          const TrapSpec& setup, int index) {
    const PartSpec base = kind.Part("Puncher", setup);
    const PartSpec glovePart = kind.Part("Glove", setup);
    GameObject* root = Child(parent, "GroundPuncher" + std::to_string(index), at);
    AddLooks(*root, base);

    GameObject* glove = MakePart(*root, "Glove", glovePart);
    Kinematic(*glove);
    auto* hit = AddCollider(*glove, glovePart.Collider("hit"));
    auto* trigger = AddCollider(*glove, glovePart.Collider("trigger"));
    glove->AddComponent<engine::audio::AudioSource>();
    auto* puncher = glove->AddComponent<PunchingFromGround>();
    puncher->springForce = setup.springForce;
    puncher->hitCollider = hit;
    puncher->triggerCollider = trigger;
    puncher->trapAnimator = AddAnimator(*glove, kind);
    glove->AddComponent<TrapsAnimationEvent>();
    AddLooks(*glove, glovePart);
    return root;
}

GameObject* GroundPunchers(GameObject& parent, const TrapSpec& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::GroundPunchers);
    GameObject* root = Child(parent, "GroundPunchers", {0, 0, 0});
    auto* handler = root->AddComponent<PunchingFromGroundHandler>();
    handler->activationDelay = setup.activationDelay;
    for (size_t i = 0; i < setup.points.size(); ++i)
        handler->traps.emplace_back(GroundPuncher(*root, kind, setup.points[i], setup, static_cast<int>(i)));
    return root;
}

// ------------------------------------------------------------------ spring trap

GameObject* SpringTrapAt(GameObject& parent, const TrapSpec& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::SpringTrap);
    const PartSpec housingPart = kind.Part("Housing", setup);
    const PartSpec springPart = kind.Part("Spring", setup);
    const PartSpec coilPart = kind.Part("Coil", setup);
    GameObject* root = PlaceRoot(parent, "SpringTrap", setup.at, setup.yaw);
    GameObject* housing = MakePart(*root, "Housing", housingPart);
    AddCollider(*housing, housingPart.Collider("solid"));
    AddLooks(*housing, housingPart);
    GameObject* spring = MakePart(*root, "Spring", springPart);
    Kinematic(*spring);
    auto* hit = AddCollider(*spring, springPart.Collider("hit"));
    auto* trigger = AddCollider(*spring, springPart.Collider("trigger"));
    spring->AddComponent<engine::audio::AudioSource>();
    auto* trap = spring->AddComponent<SpringTrap>();
    trap->springForce = setup.springForce;
    trap->hitCollider = hit;
    trap->triggerCollider = trigger;
    trap->trapAnimator = AddAnimator(*spring, kind);
    // The animator's speed sets the trap's own rhythm from the clip's length.
    trap->trapAnimator->speed = kind.root.Float("clipSeconds") / setup.period;
    AddLooks(*spring, springPart);
    GameObject* coil = MakePart(*spring, "Coil", coilPart);
    AddLooks(*coil, coilPart);
    return root;
}

// ------------------------------------------------------------------ puncher roller

GameObject* PuncherRoller(GameObject& parent, const TrapSpec& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::PuncherRoller);
    const PartSpec drumPart = kind.Part("Drum", setup);
    const PartSpec capPart = kind.Part("Cap", setup);
    const PartSpec armPart = kind.Part("Arm", setup);
    const PartSpec fistPart = kind.Part("Fist", setup);
    const PartSpec pistonPart = kind.Part("Piston", setup);
    const engine::asset::Node fistValues = kind.root["fist"];
    const engine::asset::Node burst = kind.root["burst"];
    GameObject* root = PlaceRoot(parent, "PuncherRoller", setup.at, setup.yaw);
    root->AddComponent<engine::audio::AudioSource>();
    GameObject* drum = MakePart(*root, "Drum", drumPart);
    AddCollider(*drum, drumPart.Collider("solid"));
    AddLooks(*drum, drumPart);
    AddLooks(*MakePart(*root, "Cap", capPart), capPart);
    auto* driver = root->AddComponent<PlayingPuncherRoller>();
    driver->speedUp = setup.speedUp;
    auto tags = InteractableTags::Named(kind.root["tags"].String());
    for (int i = 0; i < setup.arms; ++i) {
        // The arms stand evenly round the drum.
        GameObject* arm = Child(*root, "Arm" + std::to_string(i), armPart.at, Yaw(360.0f * i / setup.arms));
        auto* animator = AddAnimator(*arm, kind);
        auto* roller = arm->AddComponent<PunchingRoller>();
        roller->animator = animator;
        GameObject* fist = MakePart(*arm, "Fist", fistPart);
        Kinematic(*fist);
        roller->punchingBoxCollider =
            dynamic_cast<engine::BoxCollider*>(AddCollider(*fist, fistPart.Collider("punch")));
        auto* bouncer = fist->AddComponent<Bouncer>();
        bouncer->bounceForce = fistValues.Float("bounceForce");
        bouncer->interactableTags = tags;
        auto* idle = fist->AddComponent<engine::tween::TweenAnimation>();
        idle->property = engine::tween::TweenProperty::LocalPosition;
        idle->endValue = fistValues.Vec3("idleTo");
        idle->duration =
            fistValues.Float("idleSeconds") + fistValues.Float("idleSecondsPerArm") * static_cast<float>(i);
        GameObject* piston = MakePart(*fist, "Piston", pistonPart);
        AddLooks(*piston, pistonPart);
        AddLooks(*fist, fistPart);
        GameObject* effect = Child(*fist, "PunchBurst", burst.Vec3("at"));
        roller->particleSystem = looks::AddParticles(*effect, burst["particles"].String());
        effect->SetActive(false);
        driver->animateObjects.emplace_back(arm);
    }
    return root;
}

// ------------------------------------------------------------------ bouncer

GameObject* BouncerAt(GameObject& parent, const TrapSpec& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::Bouncer);
    const PartSpec body = kind.Part("Bouncer", setup);
    const PartSpec capPart = kind.Part("Cap", setup);
    GameObject* root = PlaceRoot(parent, "Bouncer", setup.at, setup.yaw);
    AddCollider(*root, body.Collider("solid"));
    AddLooks(*root, body);
    GameObject* cap = MakePart(*root, "Cap", capPart);
    AddLooks(*cap, capPart);
    // The big mushroom hides a fighter behind it: it fades while it stands in the view.
    root->AddComponent<DisableMeshRendererBetweenPlayerAndCamera>();
    auto* bouncer = root->AddComponent<Bouncer>();
    bouncer->bounceForce = setup.bounceForce;
    bouncer->interactableTags = InteractableTags::Named(kind.root["tags"].String());
    bouncer->animator = AddAnimator(*root, kind);
    bouncer->animator->SetEnabled(false);
    return root;
}

// ------------------------------------------------------------------ spinner

GameObject* SpinnerAt(GameObject& parent, const TrapSpec& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::Spinner);
    const PartSpec body = kind.Part("Spinner", setup);
    const PartSpec rodPart = kind.Part("Rod", setup);
    GameObject* root = PlaceRoot(parent, "Spinner", setup.at, setup.yaw);
    Kinematic(*root);
    AddCollider(*root, body.Collider("hub"));
    auto* spinner = root->AddComponent<Spinner>();
    spinner->spinSpeed = setup.spinSpeed;
    spinner->interactableTags = InteractableTags::Named(kind.root["tags"].String());
    AddLooks(*root, body);
    GameObject* rod = MakePart(*root, "Rod", rodPart);
    AddCollider(*rod, rodPart.Collider("bar"));
    AddCollider(*rod, rodPart.Collider("sweep"));
    AddLooks(*rod, rodPart);
    return root;
}

// ------------------------------------------------------------------ sharks

GameObject* SplashEffect(GameObject& parent, const engine::asset::Node& splash) {
    GameObject* o = Child(parent, "Splash", splash.Vec3("at"));
    looks::AddParticles(*o, splash["particles"].String());
    o->SetActive(false);
    return o;
}

void SharkBody(GameObject& body, const engine::asset::Node& shark) {
    for (const LookSpec& look : Sharks().BodyLooks(shark)) AddLook(body, look);
}

void BuildShark(GameObject& root) {
    const SharkFile& file = Sharks();
    const engine::asset::Node shark = file.root["biting"];
    const PartSpec bodyPart = file.Part(shark, "Body");
    const PartSpec jawPart = file.Part(shark, "Jaw");
    const PartSpec mouthPart = file.Part(shark, "MouthTrigger");
    const PartSpec holdPart = file.Part(shark, "PlayerInMouth");
    root.AddComponent<engine::audio::AudioSource>();
    auto* events = root.AddComponent<SharkAnimationEvents>();
    auto* animator = AddAnimator(root, shark["animator"].String());
    GameObject* body = MakePart(root, "Body", bodyPart);
    SharkBody(*body, shark);
    AddLooks(*MakePart(*body, "Jaw", jawPart), jawPart);
    AddLooks(*body, bodyPart);
    GameObject* mouth = MakePart(*body, "MouthTrigger", mouthPart);
    AddCollider(*mouth, mouthPart.Collider("mouth"));
    mouth->AddComponent<engine::audio::AudioSource>();
    auto* bite = mouth->AddComponent<SharkInteractionTrigger>();
    bite->interactableTags = InteractableTags::Named(shark["tags"].String());
    bite->playerInMouth = &MakePart(*mouth, "PlayerInMouth", holdPart)->transform();
    bite->sharkAnimator = animator;
    bite->parentObj = &root;
    bite->audioSource = mouth->GetComponent<engine::audio::AudioSource>();
    events->waterSplashParticle1 = SplashEffect(root, shark["splash"]);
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
    const SharkFile& file = Sharks();
    const engine::asset::Node shark = file.root["circling"];
    const PartSpec finPart = file.Part(shark, "Fin");
    const PartSpec bodyPart = file.Part(shark, "Body");
    const float a = glm::radians(startAngle);
    GameObject* root = Child(parent, "CirclingShark", {radius * std::sin(a), 0, radius * std::cos(a)},
                             Yaw(startAngle + (otherWay ? -90.0f : 90.0f)));
    root->AddComponent<engine::audio::AudioSource>();
    auto* events = root->AddComponent<SharkAnimationEvents>();
    auto* movement = root->AddComponent<SharkMovement>();
    movement->speed = speed;
    movement->rotateDirection = otherWay;
    movement->divingAnimtor = AddAnimator(*root, shark["animator"].String());
    movement->divingAnimtor->SetEnabled(false);
    GameObject* fin = MakePart(*root, "Fin", finPart);
    SharkBody(*MakePart(*fin, "Body", bodyPart), shark);
    AddLooks(*fin, finPart);
    events->waterSplashParticle1 = SplashEffect(*root, shark["splash"]);
    BindAnimators(*root);
    return root;
}

engine::Collider* AddCollider(GameObject& o, const ColliderSpec& spec) {
    engine::Collider* c = nullptr;
    switch (spec.shape) {
        case ColliderSpec::Shape::Box: {
            auto* box = o.AddComponent<engine::BoxCollider>();
            box->SetSize(spec.size);
            box->SetCenter(spec.centre.value_or(Vector3(0, 0, 0)));
            box->SetTrigger(spec.trigger);
            c = box;
            break;
        }
        case ColliderSpec::Shape::Capsule: {
            auto* capsule = o.AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(spec.radius);
            capsule->SetHeight(spec.height);
            if (spec.centre) capsule->SetCenter(*spec.centre);
            if (spec.trigger) capsule->SetTrigger(true);
            c = capsule;
            break;
        }
        case ColliderSpec::Shape::Sphere: {
            auto* sphere = o.AddComponent<engine::SphereCollider>();
            sphere->SetRadius(spec.radius);
            if (spec.centre) sphere->SetCenter(*spec.centre);
            if (spec.trigger) sphere->SetTrigger(true);
            c = sphere;
            break;
        }
    }
    if (spec.material) {
        auto surface = std::make_shared<engine::PhysicMaterial>();
        surface->name = spec.material->name;
        surface->bounciness = spec.material->bounciness;
        surface->friction = spec.material->friction;
        c->SetMaterial(surface);
    }
    if (!spec.enabled) c->SetEnabled(false);
    return c;
}

void RegisterTrapTemplates() {
    engine::Prefabs::Register(SharkSpawner::sharkPath, BuildShark);
}

}  // namespace content
