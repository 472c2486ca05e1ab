/*
 * Builds a complete fighter from code for tests: a main body, a jointed ragdoll, a hit volume,
 * hold points, effects, looks and a health display, all wired into its controller. The plain
 * fighter is just that; the player version builds the same body first and then adds animation,
 * active ragdoll, grab reach and weapons, reading back joints and materials the first step stored.
 * Registration makes both available as prefabs, along with the short-lived hit effect the body
 * refers to.
 */
#include "content/dev/TestFighterTemplate.h"

#include <memory>

#include "content/PhysicsLayers.h"
#include "content/fighters/AnimalBody.h"
#include "content/looks/Looks.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/AnimationEventHandler.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/PlayerController.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

using looks::Child;

// A limb: its own body, held to `to` by a joint whose drive keeps the rest pose.
engine::ConfigurableJoint* Limb(GameObject& limb, engine::Rigidbody& to, float mass) {
    // The callers place the limb and give it its collider first, and the body it hangs from must
    // already exist. That is why the ragdoll is built from the trunk outwards.
    limb.SetLayer(kLimbLayer);
    auto* rb = limb.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->angularDrag = 2;
    auto* j = limb.AddComponent<engine::ConfigurableJoint>();
    // Linear motion is locked, so the limb cannot pull away from its parent body; rotation is
    // allowed up to the limit of 60 set below.
    j->SetAllMotions(engine::ConfigurableJointMotion::Locked, engine::ConfigurableJointMotion::Limited);
    j->angularLimit = 60;
    // Much weaker than the root's turning drive (300, 30, 2000), so limbs give way to a knock
    // while the body still turns firmly.
    j->angularDrive = engine::JointDrive{40, 2, 200};
    j->SetConnectedBody(&to);
    return j;
}

// The axis picks the capsule's long direction: 0 lies along local x, as for the arms, and 1 stands
// along y, as for the trunk and legs.
engine::CapsuleCollider* Capsule(GameObject& o, float radius, float height, int axis) {
    auto* c = o.AddComponent<engine::CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(axis);
    return c;
}

}  // namespace

// Expects the controller component to be on the root already and fills in its references while
// building the parts. It tags the root as a bot, so a caller that wants another tag must set it
// afterwards.
void BuildTestFighterBody(GameObject& root, Controller& fighter) {
    Controller* controller = &fighter;
    // Applied for each fighter built, so a world that gets one has the layer rules in place before
    // the colliders are added.
    ApplyCollisionMatrix(engine::PhysicsWorld::Of(root.world()));

    root.SetTag("AnimalBot");
    root.SetLayer(kFighterLayer);
    // The fighter's own object is its physical body: origin at the capsule's centre, feet 0.7 below.
    auto* body = root.AddComponent<engine::Rigidbody>();
    // The limbs add another 3.3 (pelvis and chest 0.6 each, head 0.4, arms 0.45 each, legs 0.4
    // each), so the whole fighter weighs 7.3.
    body->SetMass(4);
    // With x and z rotation frozen the body can turn about the vertical but cannot tip over.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationZ);
    body->angularDrag = 1;
    auto* capsule = Capsule(root, 0.35f, 1.4f, 1);
    auto normal = std::make_shared<engine::PhysicMaterial>();
    normal->name = "FighterNormal";
    normal->friction = 0.4f;
    capsule->SetMaterial(normal);
    root.AddComponent<engine::audio::AudioSource>();
    root.AddComponent<engine::render::HighlightEffect>();
    // The turning joint: free to move, driven about up towards its target rotation.
    auto* turn = root.AddComponent<engine::ConfigurableJoint>();
    // Unlike the limbs, this joint is given no connected body here. With its motions all free it
    // holds nothing in place and acts through its drive alone.
    turn->SetAllMotions(engine::ConfigurableJointMotion::Free, engine::ConfigurableJointMotion::Free);
    turn->angularDrive = engine::JointDrive{300, 30, 2000};

    auto* health = root.AddComponent<HealthSystem>();
    controller->characterType = CharacterType::Dino;
    controller->nameColour = engine::Color(1, 0.9f, 0.2f, 1);
    controller->ragdollPlayer = &root;
    controller->physicsJoint = turn;
    controller->healthSystem = health;

    // Ragdoll: pelvis and chest on the body, head on the chest, two-part arms, legs.
    GameObject* pelvis = Child(root, "Pelvis", {0, -0.1f, 0});
    pelvis->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.2f, 0.25f});
    auto* jPelvis = Limb(*pelvis, *body, 0.6f);
    GameObject* chest = Child(root, "Chest", {0, 0.25f, 0});
    chest->AddComponent<engine::BoxCollider>()->SetSize({0.45f, 0.35f, 0.28f});
    auto* jChest = Limb(*chest, *body, 0.6f);
    // The head is placed in the chest's space, so its centre is at 0.25 + 0.4 = 0.65 above the
    // root and its top at 0.85, a little above the main capsule's 0.7.
    GameObject* head = Child(*chest, "Head", {0, 0.4f, 0});
    head->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* jHead = Limb(*head, *chest->GetComponent<engine::Rigidbody>(), 0.4f);
    // The neck is a bare marker without a body or joint, so it moves rigidly with the head.
    GameObject* neck = Child(*head, "Neck", {0, -0.15f, 0});
    controller->neckTransform = &neck->transform();

    // Builds one arm as a chain from chest to upper to lower and returns both joints. The side is
    // -1 for left and 1 for right and mirrors the x offsets; on the right the lower arm is centred
    // at 0.38 + 0.3 = 0.68 from the chest.
    auto arm = [&](const char* upperName, const char* lowerName, float side) {
        GameObject* upper = Child(*chest, upperName, {side * 0.38f, 0.1f, 0});
        Capsule(*upper, 0.07f, 0.3f, 0);
        auto* ju = Limb(*upper, *chest->GetComponent<engine::Rigidbody>(), 0.25f);
        GameObject* lower = Child(*upper, lowerName, {side * 0.3f, 0, 0});
        Capsule(*lower, 0.06f, 0.28f, 0);
        auto* jl = Limb(*lower, *upper->GetComponent<engine::Rigidbody>(), 0.2f);
        return std::pair{ju, jl};
    };
    auto [jUpperL, jLowerL] = arm("UpperArmL", "LowerArmL", -1);
    auto [jUpperR, jLowerR] = arm("UpperArmR", "LowerArmR", 1);
    auto leg = [&](const char* name, float side) {
        // Measured from the root the leg's centre is at -0.1 - 0.32 = -0.42, and half its height
        // of 0.42 brings the tip to -0.63. It stays above the main capsule's foot at -0.7, so the
        // capsule carries the weight.
        GameObject* l = Child(*pelvis, name, {side * 0.13f, -0.32f, 0});
        Capsule(*l, 0.08f, 0.42f, 1);
        return Limb(*l, *pelvis->GetComponent<engine::Rigidbody>(), 0.4f);
    };
    auto* jLegL = leg("LegL", -1);
    auto* jLegR = leg("LegR", 1);
    // Holds the nine limb joints but not the root's turning joint, which is kept separately in
    // physicsJoint. The player's active ragdoll takes over this same list.
    controller->ragdollParts = {jPelvis, jChest, jHead, jUpperL, jLowerL, jUpperR, jLowerR, jLegL, jLegR};
    controller->rootMain = pelvis;

    // Bare-handed hit volume on the right fist, off until an attack opens it.
    GameObject* fist = Child(jLowerR->gameObject(), "Fist", {0.18f, 0, 0});
    fist->SetLayer(kHitVolumeLayer);
    auto* hitVolume = fist->AddComponent<engine::BoxCollider>();
    hitVolume->SetSize({0.2f, 0.2f, 0.2f});
    // As a trigger the volume reports overlaps without pushing the other fighter away.
    hitVolume->SetTrigger(true);
    hitVolume->SetEnabled(false);
    auto* attack = fist->AddComponent<AttackHandler>();
    attack->controller = controller;
    attack->interactableTags = InteractableTags::Named("Fighters");
    controller->NormalAttackCollider = hitVolume;

    // Hold points above the head, where a carried fighter hangs clear of the carrier.
    controller->DinoGrabbedPos = Child(root, "DinoGrabbedPos", {0, 2.0f, 0.1f});
    controller->PandaGrabbedPos = Child(root, "PandaGrabbedPos", {0, 2.05f, 0.1f});
    controller->PenguinGrabbedPos = Child(root, "PenguinGrabbedPos", {0, 1.9f, 0.1f});

    // Effects the fighter switches on and off.
    controller->dizzyEffectVfx = Child(root, "DizzyEffect", {0, 1.2f, 0});
    controller->dizzyEffectVfx->SetActive(false);
    controller->hitEffectVfx = Child(root, "HitEffect", {0, 0.3f, 0.3f});
    controller->hitEffectVfx->SetActive(false);
    // The dust object stays active, unlike the other effects here, and sits at the capsule's foot.
    controller->dustParticlesVfx = Child(root, "DustParticles", {0, -0.7f, 0});
    controller->highlighterPaticle = Child(root, "HighlighterParticle", {0, 0, 0});
    controller->highlighterPaticle->SetActive(false);
    controller->flyParticleEffect = Child(root, "FlyTrail", {0, 0, 0});
    controller->flyParticleEffect->SetActive(false);
    // Held by path, so RegisterFighterTemplates must have registered this prefab before a hit
    // spawns it.
    controller->collisionVFX = {engine::Prefab{kTestFighterHitVfxPath}};
    controller->meshSprites = engine::Prefab{kAnimalSplashPath};

    // Looks: one body mesh that the colour flash recolours.
    GameObject* mesh = Child(root, "BodyMesh", {0, 0, 0});
    auto* meshMaterial = mesh->AddComponent<engine::render::MeshRenderer>();
    // Both materials are made anew for each fighter, so recolouring one leaves the others alone.
    // The renderer gets no mesh here; a scene that wants the body visible sets one.
    controller->defaultMat = std::make_shared<engine::render::Material>();
    controller->defaultMat->name = "TestFighterBody";
    controller->defaultMat->color = engine::Color(0.3f, 0.7f, 0.3f, 1);
    controller->colorToChange = std::make_shared<engine::render::Material>();
    controller->colorToChange->name = "TestFighterFlash";
    controller->colorToChange->color = engine::Color(1, 0.2f, 0.2f, 1);
    meshMaterial->material = controller->defaultMat;
    controller->playerMesh = {meshMaterial};
    controller->bodyMesh = mesh;

    // Health bar and name label over the fighter.
    GameObject* bar = Child(root, "HealthBar", {0, 1.4f, 0});
    auto* barImage = bar->AddComponent<engine::ui::Image>();
    barImage->fillMethod = engine::ui::FillMethod::Horizontal;
    health->healthBar = barImage;
    GameObject* label = Child(root, "NameLabel", {0, 1.6f, 0});
    health->playerName = label->AddComponent<engine::ui::Text>();
}

namespace {

// The component is added first because the body builder fills in its fields. Kind must derive from
// Controller, since it is passed on as one.
template <class Kind>
Kind* AddTestFighter(GameObject& root) {
    auto* fighter = root.AddComponent<Kind>();
    BuildTestFighterBody(root, *fighter);
    return fighter;
}

void BuildTestFighter(GameObject& root) {
    AddTestFighter<Controller>(root);
}

}  // namespace

void BuildTestPlayer(GameObject& root) {
    auto* player = AddTestFighter<PlayerController>(root);
    // Replaces the bot tag set by the body builder, so it has to come after that call.
    root.SetTag("Player");
    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->SetController(
        engine::anim::AnimatorController::Load("anim/test_fighter/fighter.controller.json"));
    player->myAnimator = animator;
    auto* ragdoll = root.AddComponent<ActiveRagdoll>();
    ragdoll->body = root.GetComponent<engine::Rigidbody>();
    ragdoll->animator = animator;
    ragdoll->turnJoint = player->physicsJoint.get();
    // The trunk is looked up by the name given in BuildTestFighterBody and used directly, so
    // renaming the chest there means changing it here too.
    ragdoll->trunk = root.transform().Find("Chest")->gameObject().GetComponent<engine::Rigidbody>();
    ragdoll->limbs = player->ragdollParts;
    // Inverting the list makes every layer except these four count as ground, which keeps the
    // fighter from standing on its own limbs or on another fighter. A newly added layer counts as
    // ground until it is listed here.
    ragdoll->groundMask =
        ~(engine::Layers::Mask(kFighterLayer) | engine::Layers::Mask(kLimbLayer) |
          engine::Layers::Mask(kHitVolumeLayer) | engine::Layers::Mask(engine::Layers::IgnoreRaycast));
    auto* events = root.AddComponent<AnimationEventHandler>();
    events->animator = animator;
    events->controller = player;
    // Touching a knocked-down bot with this sphere grabs it.
    auto* reach = root.AddComponent<engine::SphereCollider>();
    // Against the body's radius of 0.35, this reaches 0.55 beyond its side. It is a trigger, so it
    // does not keep others at that distance.
    reach->SetRadius(0.9f);
    reach->SetTrigger(true);
    auto bouncy = std::make_shared<engine::PhysicMaterial>();
    bouncy->name = "FighterBouncy";
    bouncy->bounciness = 0.6f;
    player->bouncyPhysicsmaterial = bouncy;
    // Fetched by collider type, so the reach sphere on the same object is not picked up. The
    // player then holds the body's original material beside the bouncy one.
    player->normalPhysicsmaterial = root.GetComponent<engine::CapsuleCollider>()->material();
    // Weapons sit in the right hand, beyond the fist.
    engine::Transform* lowerArm = root.transform().Find("Chest/UpperArmR/LowerArmR");
    // At 0.2 along the lower arm the hand is just past the fist's centre at 0.18, and as its child
    // it follows the arm's physics.
    GameObject* hand = Child(lowerArm->gameObject(), "Hand", {0.2f, 0, 0});
    // A turn of -90 about z swings local up onto +x, the direction in which the right arm extends.
    AddWeaponsInHand(*hand, *player, engine::math::Euler(0, 0, -90));  // pointing along the arm
}

void RegisterFighterTemplates() {
    engine::Prefabs::Register(kTestFighterPath, BuildTestFighter);
    engine::Prefabs::Register(kTestPlayerPath, BuildTestPlayer);
    engine::Prefabs::Register(kTestFighterHitVfxPath, [](GameObject& root) {
        // The removal is scheduled as the instance is built, so whoever spawns the effect need not
        // keep track of it.
        engine::World::Current().Destroy(&root, 1.0f);  // a puff that clears itself
    });
}

}  // namespace content
