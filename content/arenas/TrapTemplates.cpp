/*
 * Turns the declared plans of traps and sharks into object trees with colliders, bodies, animators
 * and behaviour scripts. Each trap builder reads its part plans from the file of its kind, mixes
 * in the values of one placement, and hands the scripts pointers to the parts they work with.
 * BuildTrap picks the builder by kind, while the biting shark is registered as a prefab and the
 * circling one is built by a direct call. Animators get their controller early but are bound only
 * once the tree below the root is complete, so a new part must be added before that last step.
 */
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

// File names in the trap data are relative to anim/traps/, so an entry there must not repeat that
// folder.
std::shared_ptr<const engine::anim::AnimatorController> Controller(const std::string& file) {
    return engine::anim::AnimatorController::Load(std::string("anim/traps/") + file);
}

// Only assigns the controller and binds nothing. The root above this object still has to go
// through BindAnimators, which reads the controller back from runtimeAnimatorController.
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

// Gives a moving trap part a body that forces and gravity do not push about, so its motion is left
// to animation and scripts.
engine::Rigidbody* Kinematic(GameObject& o) {
    auto* rb = o.AddComponent<engine::Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    return rb;
}

GameObject* AddLook(GameObject& parent, const LookPlan& look) {
    return Piece(parent, look.name, look.mesh, look.material, look.at, false, look.rotation);
}

void AddLooks(GameObject& o, const PartPlan& part) {
    for (const LookPlan& look : part.looks) AddLook(o, look);
}

// The part's object under `parent`: drawing its own mesh if it has one.
GameObject* MakePart(GameObject& parent, const std::string& name, const PartPlan& part) {
    // A part without a mesh still gets an empty object, which can carry colliders, scripts and
    // children. The extra looks of the plan are not added here: callers that want them call
    // AddLooks on the result.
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
                          const TrapPlacement& setup, int index) {
    const PartPlan base = kind.Part("Puncher", setup);
    const PartPlan glovePart = kind.Part("Glove", setup);
    // The index serves only the name, so the first puncher is GroundPuncher0. The base looks stay
    // on this root, while the glove is a child with its own body, colliders and animator.
    GameObject* root = Child(parent, "GroundPuncher" + std::to_string(index), at);
    AddLooks(*root, base);

    GameObject* glove = MakePart(*root, "Glove", glovePart);
    Kinematic(*glove);
    // Both colliders sit on the same object, so the pointers are kept and handed to the script,
    // which could not tell them apart by looking up a collider on the glove.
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

GameObject* GroundPunchers(GameObject& parent, const TrapPlacement& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::GroundPunchers);
    // The group's root stays at the parent's origin, so the points of the placement can be used
    // unchanged as the positions of the punchers.
    GameObject* root = Child(parent, "GroundPunchers", {0, 0, 0});
    auto* handler = root->AddComponent<PunchingFromGroundHandler>();
    handler->activationDelay = setup.activationDelay;
    // One puncher for each point, listed in the handler in the order of the points. Without points
    // the handler is still built, with an empty list.
    for (size_t i = 0; i < setup.points.size(); ++i)
        handler->traps.emplace_back(GroundPuncher(*root, kind, setup.points[i], setup, static_cast<int>(i)));
    return root;
}

// ------------------------------------------------------------------ spring trap

GameObject* SpringTrapAt(GameObject& parent, const TrapPlacement& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::SpringTrap);
    const PartPlan housingPart = kind.Part("Housing", setup);
    const PartPlan springPart = kind.Part("Spring", setup);
    const PartPlan coilPart = kind.Part("Coil", setup);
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
    // The coil hangs under the spring, not under the root, so it moves along with the spring while
    // the housing stays put.
    GameObject* coil = MakePart(*spring, "Coil", coilPart);
    AddLooks(*coil, coilPart);
    return root;
}

// ------------------------------------------------------------------ puncher roller

GameObject* PuncherRoller(GameObject& parent, const TrapPlacement& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::PuncherRoller);
    const PartPlan drumPart = kind.Part("Drum", setup);
    const PartPlan capPart = kind.Part("Cap", setup);
    const PartPlan armPart = kind.Part("Arm", setup);
    const PartPlan fistPart = kind.Part("Fist", setup);
    const PartPlan pistonPart = kind.Part("Piston", setup);
    const engine::asset::Node fistValues = kind.root["fist"];
    const engine::asset::Node burst = kind.root["burst"];
    GameObject* root = PlaceRoot(parent, "PuncherRoller", setup.at, setup.yaw);
    root->AddComponent<engine::audio::AudioSource>();
    GameObject* drum = MakePart(*root, "Drum", drumPart);
    AddCollider(*drum, drumPart.Collider("solid"));
    AddLooks(*drum, drumPart);
    AddLooks(*MakePart(*root, "Cap", capPart), capPart);
    // The driver sits on the root and gets its arms one by one in the loop below, in the order of
    // their index.
    auto* driver = root->AddComponent<PlayingPuncherRoller>();
    driver->speedUp = setup.speedUp;
    auto tags = InteractableTags::Named(kind.root["tags"].String());
    // Arm i is turned by 360 * i / arms degrees: four arms stand at 0, 90, 180 and 270. The
    // product is a float, so a count that does not divide 360 loses nothing to integer division.
    // With no arms the loop body, and with it the division, never runs.
    for (int i = 0; i < setup.arms; ++i) {
        // The arms stand evenly round the drum.
        GameObject* arm = Child(*root, "Arm" + std::to_string(i), armPart.at, Yaw(360.0f * i / setup.arms));
        auto* animator = AddAnimator(*arm, kind);
        auto* roller = arm->AddComponent<PunchingRoller>();
        roller->animator = animator;
        GameObject* fist = MakePart(*arm, "Fist", fistPart);
        Kinematic(*fist);
        // The cast gives null for any other shape, so the "punch" collider must be declared as a
        // box in the trap file.
        roller->punchingBoxCollider =
            dynamic_cast<engine::BoxCollider*>(AddCollider(*fist, fistPart.Collider("punch")));
        auto* bouncer = fist->AddComponent<Bouncer>();
        bouncer->bounceForce = fistValues.Float("bounceForce");
        bouncer->interactableTags = tags;
        auto* idle = fist->AddComponent<engine::tween::TweenAnimation>();
        idle->property = engine::tween::TweenProperty::LocalPosition;
        idle->endValue = fistValues.Vec3("idleTo");
        // Each further arm takes a little longer over its idle movement, so the fists do not sway
        // in step. With 1 second as the base and 0.1 per arm, arm 0 takes 1 second and arm 3 takes
        // 1.3.
        idle->duration =
            fistValues.Float("idleSeconds") + fistValues.Float("idleSecondsPerArm") * static_cast<float>(i);
        GameObject* piston = MakePart(*fist, "Piston", pistonPart);
        AddLooks(*piston, pistonPart);
        AddLooks(*fist, fistPart);
        // The burst hangs under the fist and so goes off where the fist is. Its object is switched
        // off after the particles are added, while the roller keeps the pointer to the particle
        // system.
        GameObject* effect = Child(*fist, "PunchBurst", burst.Vec3("at"));
        roller->particleSystem = looks::AddParticles(*effect, burst["particles"].String());
        effect->SetActive(false);
        driver->animateObjects.emplace_back(arm);
    }
    return root;
}

// ------------------------------------------------------------------ bouncer

GameObject* BouncerAt(GameObject& parent, const TrapPlacement& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::Bouncer);
    const PartPlan body = kind.Part("Bouncer", setup);
    const PartPlan capPart = kind.Part("Cap", setup);
    GameObject* root = PlaceRoot(parent, "Bouncer", setup.at, setup.yaw);
    // There is no separate body object here: the root itself carries the solid collider, the
    // looks, the script and the animator, and only the cap is a child.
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
    // Starts disabled, so that the clip does not run by itself from the moment the trap is built.
    // The script holds the pointer.
    bouncer->animator->SetEnabled(false);
    return root;
}

// ------------------------------------------------------------------ spinner

GameObject* SpinnerAt(GameObject& parent, const TrapPlacement& setup) {
    const TrapKindFile& kind = TrapKindOf(TrapKind::Spinner);
    const PartPlan body = kind.Part("Spinner", setup);
    const PartPlan rodPart = kind.Part("Rod", setup);
    GameObject* root = PlaceRoot(parent, "Spinner", setup.at, setup.yaw);
    // The body and the script are on the root, and the rod hangs below it, so a turn of the root
    // carries the rod's looks and both its colliders round. This trap has no animator, so there is
    // nothing to bind for it.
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

// Adds the looks that BodyLooks derives from the given shark entry. They come on top of the looks
// a part plan lists, which callers add separately.
void SharkBody(GameObject& body, const engine::asset::Node& shark) {
    for (const LookPlan& look : Sharks().BodyLooks(shark)) AddLook(body, look);
}

// Fills in a root that the prefab system supplies. It does not pass through BuildTrap, so it has
// to bind its animators itself at the end.
void BuildShark(GameObject& root) {
    const SharkFile& file = Sharks();
    const engine::asset::Node shark = file.root["biting"];
    const PartPlan bodyPart = file.Part(shark, "Body");
    const PartPlan jawPart = file.Part(shark, "Jaw");
    const PartPlan mouthPart = file.Part(shark, "MouthTrigger");
    const PartPlan holdPart = file.Part(shark, "PlayerInMouth");
    root.AddComponent<engine::audio::AudioSource>();
    auto* events = root.AddComponent<SharkAnimationEvents>();
    auto* animator = AddAnimator(root, shark["animator"].String());
    GameObject* body = MakePart(root, "Body", bodyPart);
    SharkBody(*body, shark);
    AddLooks(*MakePart(*body, "Jaw", jawPart), jawPart);
    AddLooks(*body, bodyPart);
    // The mouth hangs under the body and the holding point under the mouth, so both follow the
    // body's movement, and the transform given to the trigger below stays in the mouth.
    GameObject* mouth = MakePart(*body, "MouthTrigger", mouthPart);
    AddCollider(*mouth, mouthPart.Collider("mouth"));
    mouth->AddComponent<engine::audio::AudioSource>();
    auto* bite = mouth->AddComponent<SharkInteractionTrigger>();
    bite->interactableTags = InteractableTags::Named(shark["tags"].String());
    bite->playerInMouth = &MakePart(*mouth, "PlayerInMouth", holdPart)->transform();
    // The trigger sits two levels below the root, so it is given the root and the root's animator
    // explicitly.
    bite->sharkAnimator = animator;
    bite->parentObj = &root;
    // This is the mouth's own audio source, added just above, and not the one on the root.
    bite->audioSource = mouth->GetComponent<engine::audio::AudioSource>();
    events->waterSplashParticle1 = SplashEffect(root, shark["splash"]);
    BindAnimators(root);
}

}  // namespace

namespace {
GameObject* BuildTrapParts(GameObject& parent, const TrapPlacement& setup) {
    // A kind without a case falls out of the switch and gives null, which BuildTrap checks for and
    // passes on to its caller.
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

GameObject* BuildTrap(GameObject& parent, const TrapPlacement& setup) {
    GameObject* trap = BuildTrapParts(parent, setup);
    // One pass from the trap's root reaches the animators of all its parts. For ground punchers
    // that root is the handler's object, so every glove is covered.
    if (trap) BindAnimators(*trap);
    return trap;
}

GameObject* BuildCirclingShark(GameObject& parent, float radius, float startAngle, float speed,
                               bool otherWay) {
    const SharkFile& file = Sharks();
    const engine::asset::Node shark = file.root["circling"];
    const PartPlan finPart = file.Part(shark, "Fin");
    const PartPlan bodyPart = file.Part(shark, "Body");
    const float a = glm::radians(startAngle);
    // The angle is in degrees and runs from +z towards +x: 0 puts the shark at (0, 0, radius) and
    // 90 at (radius, 0, 0). The yaw is a quarter turn off the angle, so the shark faces along the
    // circle: at angle 0 it looks towards +x, or towards -x when otherWay is set.
    GameObject* root = Child(parent, "CirclingShark", {radius * std::sin(a), 0, radius * std::cos(a)},
                             Yaw(startAngle + (otherWay ? -90.0f : 90.0f)));
    root->AddComponent<engine::audio::AudioSource>();
    auto* events = root->AddComponent<SharkAnimationEvents>();
    auto* movement = root->AddComponent<SharkMovement>();
    movement->speed = speed;
    // The same flag chose the sign of the quarter turn above. Change the two together, or the
    // shark may swim against the way it faces.
    movement->rotateDirection = otherWay;
    movement->divingAnimtor = AddAnimator(*root, shark["animator"].String());
    // The diving animator starts disabled, so the dive does not begin as soon as the shark is
    // built. The movement script holds the pointer.
    movement->divingAnimtor->SetEnabled(false);
    GameObject* fin = MakePart(*root, "Fin", finPart);
    // Here the body hangs under the fin, unlike the biting shark, whose parts hang under the body.
    SharkBody(*MakePart(*fin, "Body", bodyPart), shark);
    AddLooks(*fin, finPart);
    events->waterSplashParticle1 = SplashEffect(*root, shark["splash"]);
    BindAnimators(*root);
    return root;
}

// Returns the new collider so that builders can hand it to scripts. Size applies only to a box,
// radius and height to a capsule, and radius alone to a sphere; the other values of the plan are
// not read for that shape.
engine::Collider* AddCollider(GameObject& o, const ColliderPlan& plan) {
    engine::Collider* c = nullptr;
    switch (plan.shape) {
        case ColliderPlan::Shape::Box: {
            auto* box = o.AddComponent<engine::BoxCollider>();
            box->SetSize(plan.size);
            // A plan without a centre puts the box on the object's own origin. The two round
            // shapes leave their centre untouched in that case.
            box->SetCenter(plan.centre.value_or(Vector3(0, 0, 0)));
            box->SetTrigger(plan.trigger);
            c = box;
            break;
        }
        case ColliderPlan::Shape::Capsule: {
            auto* capsule = o.AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(plan.radius);
            capsule->SetHeight(plan.height);
            if (plan.centre) capsule->SetCenter(*plan.centre);
            if (plan.trigger) capsule->SetTrigger(true);
            c = capsule;
            break;
        }
        case ColliderPlan::Shape::Sphere: {
            auto* sphere = o.AddComponent<engine::SphereCollider>();
            sphere->SetRadius(plan.radius);
            if (plan.centre) sphere->SetCenter(*plan.centre);
            if (plan.trigger) sphere->SetTrigger(true);
            c = sphere;
            break;
        }
    }
    if (plan.material) {
        // Every collider gets a surface object of its own, so changing one at run time does not
        // alter another built from the same plan. Without a declared material the collider keeps
        // what it was created with.
        auto surface = std::make_shared<engine::PhysicMaterial>();
        surface->name = plan.material->name;
        surface->bounciness = plan.material->bounciness;
        surface->friction = plan.material->friction;
        c->SetMaterial(surface);
    }
    // Done last, after shape and surface are set. The pointer is returned all the same, so a
    // script can switch the collider on later.
    if (!plan.enabled) c->SetEnabled(false);
    return c;
}

// Has to run before anything asks for the prefab at SharkSpawner::sharkPath. Only the biting shark
// is registered; the arena traps are not prefabs and come from BuildTrap.
void RegisterTrapTemplates() {
    engine::Prefabs::Register(SharkSpawner::sharkPath, BuildShark);
}

}  // namespace content
