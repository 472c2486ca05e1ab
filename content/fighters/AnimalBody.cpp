#include "content/fighters/AnimalBody.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/PhysicsLayers.h"
#include "content/fighters/AnimalKinds.h"
#include "content/looks/Looks.h"
#include "content/looks/ParticlePresets.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/anim/AnimatorController.h"
#include "engine/asset/AssetError.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fighters/AnimationController.h"
#include "game/fighters/AnimationEventHandler.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/CopyLimb.h"
#include "game/fighters/CrownHandler.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/hud/UpdateHealthBarPostion.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace r = engine::render;
using Motion = engine::ConfigurableJointMotion;

// ---------------------------------------------------------------- looks

using looks::At;
using looks::Child;
using looks::Piece;
using looks::Toon;

// The crown and the player's ring are the same on every fighter: built once per process.
r::MeshPtr CachedMesh(const std::string& key, const std::function<void(r::MeshBuilder&)>& make) {
    // The key alone decides. On a hit make is not called, so a second call with the same key gets
    // the first call's mesh whatever its make would have built. The map keeps its own reference to
    // each mesh, which therefore outlives the fighters that use it.
    static std::map<std::string, r::MeshPtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    r::MeshBuilder b;
    make(b);
    return cache[key] = b.Build();
}

r::MeshRenderer* Visual(GameObject& on, const std::string& name, r::MeshPtr mesh, r::MaterialPtr mat,
                        const Vector3& at = Vector3(0)) {
    return Piece(on, name, std::move(mesh), std::move(mat), at, false)->GetComponent<r::MeshRenderer>();
}

// ---------------------------------------------------------------- skeleton and limbs

struct Built {
    std::map<std::string, GameObject*> bones, limbs;
    std::vector<engine::Ref<engine::ConfigurableJoint>> joints;
};

void AddCollider(GameObject& limb, const AnimalCollider& c) {
    if (c.shape == AnimalCollider::Shape::Sphere) {
        auto* s = limb.AddComponent<engine::SphereCollider>();
        s->SetRadius(c.radius);
        s->SetCenter(c.centre);
        return;
    }
    auto* capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(c.radius);
    capsule->SetHeight(c.height);
    capsule->SetDirection(c.axis);
    capsule->SetCenter(c.centre);
}

// The rest pose: every bone unrotated, arms hanging, so a limb's rotation relative to its
// parent limb is exactly its bone's local rotation.
Built BuildSkeletonAndLimbs(GameObject& root, const AnimalKind& animal, engine::Rigidbody& capsuleBody) {
    Built out;
    GameObject* armature = Child(root, "Armature", {0, 0, 0});
    for (const AnimalBone& b : animal.skeleton) {
        const bool onRoot = b.parent.empty();
        GameObject* boneParent = onRoot ? armature : out.bones.at(b.parent);
        out.bones[b.bone] = Child(*boneParent, b.bone, b.at);
        if (b.limb.empty()) continue;

        GameObject* limbParent = onRoot ? &root : out.limbs.at(b.parent);
        GameObject* limb = Child(*limbParent, b.limb, b.at);
        limb->SetLayer(kLimbLayer);
        out.limbs[b.bone] = limb;
        auto* rb = limb->AddComponent<engine::Rigidbody>();
        rb->SetMass(b.mass);
        rb->angularDrag = 1;
        AddCollider(*limb, b.collider);
        auto* j = limb->AddComponent<engine::ConfigurableJoint>();
        j->SetAllMotions(Motion::Locked, b.motion);
        j->angularLimit = b.limit;
        j->angularDrive = b.drive;
        j->SetConnectedBody(onRoot ? &capsuleBody
                                   : out.limbs.at(b.parent)->GetComponent<engine::Rigidbody>());
        out.joints.push_back(j);
        if (b.follow == AnimalBone::Follow::EveryFrame) {
            auto* follow = limb->AddComponent<AnimationController>();
            follow->animationTarget = &out.bones[b.bone]->transform();
            follow->invertRotation = true;
        } else {
            limb->AddComponent<CopyLimb>()->targetLimb = &out.bones[b.bone]->transform();
        }
    }
    return out;
}

// The stand-in for the limbs while they follow the pose out of collision detection (see
// ActiveRagdoll): a kinematic upright capsule round the limbs' colliders in the rest pose, a
// little larger for the swing of the animation, on the limbs' layer so that it meets what they
// meet. Rounded, a trap meets it at about the point where it would have met the nearest limb.
engine::Rigidbody* BuildTrapSense(GameObject& root, const AnimalKind& animal, const Built& built) {
    const engine::Transform& base = root.transform();
    engine::Vector3 lo(1e9f), hi(-1e9f);
    for (const AnimalBone& b : animal.skeleton) {
        if (b.limb.empty()) continue;
        const AnimalCollider& c = b.collider;
        const engine::Vector3 centre =
            base.InverseTransformPoint(built.limbs.at(b.bone)->transform().TransformPoint(c.centre));
        engine::Vector3 reach(c.radius);
        if (c.shape == AnimalCollider::Shape::Capsule) reach[c.axis] = std::max(c.radius, c.height * 0.5f);
        lo = glm::min(lo, centre - reach);
        hi = glm::max(hi, centre + reach);
    }
    constexpr float kSwing = 0.08f;
    lo -= engine::Vector3(kSwing);
    hi += engine::Vector3(kSwing);
    GameObject* sense = Child(root, "TrapSense", (lo + hi) * 0.5f);
    sense->SetLayer(kLimbLayer);
    auto* rb = sense->AddComponent<engine::Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    rb->SetSensesKinematic(true);
    rb->SetDetectCollisions(false);  // the limbs collide themselves until they follow the pose
    const engine::Vector3 half = (hi - lo) * 0.5f;
    auto* capsule = sense->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(std::max(half.x, half.z));
    capsule->SetHeight(std::max(2 * capsule->radius(), 2 * half.y));
    return rb;
}

// ---------------------------------------------------------------- meshes

// Each fighter and figure gets materials of its own, so a change to one fighter's never shows on
// another; the meshes are the animal's, shared.
std::vector<r::MaterialPtr> MaterialsOf(const AnimalKind& animal) {
    std::vector<r::MaterialPtr> out;
    for (const AnimalMaterial& m : animal.materials)
        out.push_back(Toon(animal.name + m.key, m.colour, m.outline));
    return out;
}

size_t BodyMaterial(const AnimalKind& animal) {
    for (size_t i = 0; i < animal.materials.size(); ++i)
        if (animal.materials[i].key == "Body") return i;
    return 0;  // every file declares it
}

// Puts the animal's visible parts on `b.limbs`; the pieces in the body's colour are the ones the
// hit flash recolours.
void DressBody(const AnimalKind& animal, Built& b, const std::vector<r::MaterialPtr>& materials,
               std::vector<r::MeshRenderer*>& bodyRenderers) {
    const size_t body = BodyMaterial(animal);
    for (const AnimalPart& p : animal.parts) {
        r::MeshRenderer* mr = Visual(*b.limbs.at(p.on), p.name, p.mesh, materials[p.material], p.at);
        if (p.material == body) bodyRenderers.push_back(mr);
    }
}

// ---------------------------------------------------------------- effects

void BuildEffects(GameObject& root, Controller& c, GameObject& head) {
    // Dizzy stars circling over the head.
    GameObject* dizzy = Child(head, "DizzyEffect", {0, 0.7f, 0});
    dizzy->SetActive(false);
    looks::AddParticles(*dizzy, "DizzyStars");
    c.dizzyEffectVfx = dizzy;

    // Sparks where a blow lands (the chest); replayed at every blow.
    GameObject* hit = Child(root, "HitEffect", {0, 0.25f, 0.3f});
    hit->SetActive(false);
    looks::AddParticles(*hit, "HitSparks");
    c.hitEffectVfx = hit;

    // Dust kicked up at the feet.
    GameObject* dust = Child(root, "DustParticles", {0, -0.68f, 0});
    looks::AddParticles(*dust, "FootDust");
    c.dustParticlesVfx = dust;

    // The killer's sparkle ring, lit with the low highlight.
    GameObject* sparkle = Child(root, "HighlighterParticle", {0, -0.6f, 0});
    sparkle->SetActive(false);
    looks::AddParticles(*sparkle, "KillerSparkle");
    c.highlighterPaticle = sparkle;

    // The trail of a fighter launched by a trap.
    GameObject* fly = Child(root, "FlyTrail", {0, 0, 0});
    fly->SetActive(false);
    looks::AddParticles(*fly, "FlyTrail");
    c.flyParticleEffect = fly;

    c.collisionVFX = {engine::Prefab{kAnimalHitVfxPath}};
    c.meshSprites = engine::Prefab{kAnimalSplashPath};
}

void BuildCrown(GameObject& head, Controller& c) {
    GameObject* crownObj = Child(head, "Crown", {0, 0.62f, 0});
    crownObj->SetActive(false);
    auto gold = Toon("Gold", Color(1, 0.8f, 0.15f, 1), 0.02f);
    Visual(
        *crownObj, "CrownMesh",
        CachedMesh("crown",
                   [](r::MeshBuilder& mb) {
                       mb.AddCylinder(0.17f, 0.1f, 20);
                       for (int i = 0; i < 5; ++i) {
                           const float a = static_cast<float>(i) * 6.2832f / 5;
                           mb.AddCone(0.05f, 0.14f, 8, At({std::cos(a) * 0.14f, 0.11f, std::sin(a) * 0.14f}));
                       }
                   }),
        gold);
    auto* crown = crownObj->AddComponent<CrownHandler>();
    GameObject* sparkle = Child(*crownObj, "CrownSparkle", {0, 0.1f, 0});
    sparkle->SetActive(false);
    looks::AddParticles(*sparkle, "CrownSparkle");
    crown->vfxParticles = sparkle;
    c.crownObject = crown;
}

// A glowing ring round the player's feet, in the colour of its name: among bots of the same
// animal the player finds its own fighter at a glance. It rides on the capsule, which only
// turns about up, so it lies flat on the ground.
void BuildPlayerRing(GameObject& root, Color colour) {
    GameObject* ring = Child(root, "PlayerRing", {0, -0.67f, 0});
    auto mat = std::make_shared<r::Material>();
    mat->name = "PlayerRing";
    mat->color = colour;
    mat->unlit = true;
    mat->outlineWidth = 0;
    auto* mr =
        Visual(*ring, "RingMesh",
               CachedMesh("playerRing", [](r::MeshBuilder& mb) { mb.AddTorus(0.52f, 0.045f, 32, 8); }), mat);
    mr->castShadows = false;
}

// Builds the bar and the name above the fighter and gives HealthSystem the two parts it works
// with, the fill image and the text. The label gets no string here.
void BuildHealthBar(GameObject& root, HealthSystem& health) {
    GameObject* bar = Child(root, "HealthBar", {0, 1.45f, 0});
    auto* canvas = bar->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::CanvasMode::WorldSpace;
    // One canvas unit is a centimetre, so the 90 by 12 bar is 0.9 by 0.12 in the world. Sizes and
    // insets below are in these units.
    canvas->worldUnitsPerUnit = 0.01f;
    bar->AddComponent<engine::ui::RectTransform>()->sizeDelta = {90, 12};
    bar->AddComponent<UpdateHealthBarPostion>();
    auto layer = [&](const char* name, Color colour, float inset) {
        GameObject* o = Child(*bar, name, {0, 0, 0});
        // The inset is taken off each side: with 2, the fill is 86 by 8 inside the 90 by 12 back
        // and leaves a rim.
        o->AddComponent<engine::ui::RectTransform>()->SetStretched(inset, inset, inset, inset);
        auto* img = o->AddComponent<engine::ui::Image>();
        img->color = colour;
        img->sprite = "rounded";
        return img;
    };
    layer("Back", Color(0.1f, 0.08f, 0.12f, 0.85f), 0);
    auto* fill = layer("Fill", Color(0.3f, 0.9f, 0.3f, 1), 2);
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    health.healthBar = fill;
    GameObject* label = Child(*bar, "NameLabel", {0, 0, 0});
    label->AddComponent<engine::ui::RectTransform>()->SetAnchored({0.5f, 0}, {0, -16}, {240, 30});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->fontSize = 24;
    health.playerName = text;
}

}  // namespace

namespace {

// What the fighting needs on the body: the receiver of the clips' events, every weapon hidden in
// the right hand and, for the player, the reach sphere that grabs a knocked-down bot on touch.
void AddCombatParts(AnimalBody& out, Controller& c) {
    auto* events = out.root->AddComponent<AnimationEventHandler>();
    events->animator = out.animator;
    events->controller = &c;
    // The slot's forward runs along the blade; a weapon grows along its own up.
    AddWeaponsInHand(*out.weaponSlot, c, engine::math::Euler(90, 0, 0));
    // Bots stop here and get no reach sphere.
    if (c.myPlayerType != PlayerType::Player) return;
    auto* reach = out.root->AddComponent<engine::SphereCollider>();
    // Centred on the root like the capsule, it reaches 0.85 - 0.35 = 0.5 past the capsule's side.
    // It is a second collider on the same object, so code that looks colliders up on the root will
    // meet both.
    reach->SetRadius(0.85f);
    reach->SetTrigger(true);
}

}  // namespace

AnimalBody BuildAnimalBody(GameObject& root, CharacterType kind, Controller& c) {
    ApplyCollisionMatrix(engine::PhysicsWorld::Of(root.world()));
    const bool isPlayer = c.myPlayerType == PlayerType::Player;
    AnimalBody out;
    out.root = &root;

    root.SetTag(isPlayer ? "Player" : "AnimalBot");
    root.SetLayer(kFighterLayer);
    const AnimalKind& animal = AnimalOf(kind);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(animal.mass);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationZ);
    body->angularDrag = 1;
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.4f);
    capsule->SetDirection(1);
    auto normal = std::make_shared<engine::PhysicMaterial>();
    normal->name = "FighterNormal";
    normal->friction = 0.2f;  // low: the movement sets the speed, the ground should not eat it
    capsule->SetMaterial(normal);
    root.AddComponent<engine::audio::AudioSource>();
    root.AddComponent<r::HighlightEffect>();
    engine::ConfigurableJoint* turn = nullptr;
    if (isPlayer) {
        // The turning joint: free to move, driven about up towards its target rotation.
        turn = root.AddComponent<engine::ConfigurableJoint>();
        turn->SetAllMotions(Motion::Free, Motion::Free);
        turn->angularDrive = engine::JointDrive{300, 30, 2000};
        c.physicsJoint = turn;
    }
    if (auto* pc = dynamic_cast<PlayerController*>(&c)) {
        pc->normalPhysicsmaterial = normal;
        auto bouncy = std::make_shared<engine::PhysicMaterial>();
        bouncy->name = "FighterBouncy";
        bouncy->friction = 0.2f;
        bouncy->bounciness = 0.6f;
        pc->bouncyPhysicsmaterial = bouncy;
    }

    auto* health = root.AddComponent<HealthSystem>();
    c.characterType = kind;
    c.nameColour = isPlayer ? Color(1, 0.92f, 0.25f, 1) : Color(1, 1, 1, 1);
    c.ragdollPlayer = &root;
    c.healthSystem = health;

    Built built = BuildSkeletonAndLimbs(root, animal, *body);
    c.ragdollParts = built.joints;
    c.rootMain = built.limbs.at("Hips");
    c.neckTransform = &built.bones.at("Neck")->transform();

    // Looks.
    const std::vector<r::MaterialPtr> materials = MaterialsOf(animal);
    std::vector<r::MeshRenderer*> bodyRenderers;
    DressBody(animal, built, materials, bodyRenderers);
    c.defaultMat = materials[BodyMaterial(animal)];
    const AnimalMaterial& flash = animal.Material("Flash");
    c.colorToChange = Toon(animal.name + flash.key, flash.colour, flash.outline);
    for (auto* mr : bodyRenderers) c.playerMesh.push_back(mr);
    c.bodyMesh = built.limbs.at("Hips");

    // Animation.
    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->SetController(LoadFighterAnimations());
    c.myAnimator = animator;
    out.animator = animator;

    auto* ragdoll = root.AddComponent<ActiveRagdoll>();
    ragdoll->body = body;
    ragdoll->animator = animator;
    ragdoll->turnJoint = turn;
    ragdoll->trunk = built.limbs.at("Spine")->GetComponent<engine::Rigidbody>();
    ragdoll->limbs = built.joints;
    ragdoll->trapSense = BuildTrapSense(root, animal, built);
    ragdoll->groundMask = ~(engine::Layers::Mask(kFighterLayer) | engine::Layers::Mask(kLimbLayer) |
                            engine::Layers::Mask(engine::Layers::IgnoreRaycast));
    out.ragdoll = ragdoll;
    for (auto& j : built.joints) j->gameObject().AddComponent<RagdollLimbContact>()->ragdoll = ragdoll;
    ragdoll->trapSense->gameObject().AddComponent<RagdollLimbContact>()->ragdoll = ragdoll;

    // Hands: the right one holds weapons.
    for (const char* side : {"L", "R"}) {
        GameObject& lower = *built.limbs.at(std::string("LowerArm") + side);
        GameObject* hand = Child(lower, side[0] == 'L' ? "HandL" : "HandR", animal.hand);
        hand->SetLayer(kLimbLayer);
        auto* hc = hand->AddComponent<HandController>();
        hc->controller = &c;
        hc->isLeft = side[0] == 'L';
        (hc->isLeft ? out.leftHand : out.rightHand) = hc;
    }
    out.weaponSlot = Child(out.rightHand->gameObject(), "WeaponSlot", {0, -0.03f, 0.04f});
    out.weaponSlot->transform().SetLocalRotation(engine::math::Euler(90, 0, 0));
    out.weaponTrail = Child(*out.weaponSlot, "WeaponTrail", {0, 0, 0.45f});
    out.weaponTrail->SetActive(false);
    looks::AddParticles(*out.weaponTrail, "HandSwingTrail");

    // The bare-handed attack volume: in front of the chest, where fists, head and feet land.
    GameObject* volume = Child(root, "AttackVolume", {0, 0.1f, 0.55f});
    volume->SetLayer(kFighterLayer);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize({0.7f, 0.9f, 0.6f});
    box->SetTrigger(true);
    box->SetEnabled(false);
    auto* attack = volume->AddComponent<AttackHandler>();
    attack->controller = &c;
    attack->interactableTags = InteractableTags::Named("Fighters");
    c.NormalAttackCollider = box;

    // Hold points over the head, turned so that a carried fighter lies across the raised
    // arms, clear of the carrier's head, its limp limbs hanging down both sides.
    const engine::Quaternion across = engine::math::Euler(0, 0, 90);
    auto hold = [&](CharacterType held) {
        const AnimalKind& a = AnimalOf(held);
        GameObject* o = Child(root, a.name + "GrabbedPos", {0, a.holdHeight, 0.05f});
        o->transform().SetLocalRotation(across);
        return o;
    };
    c.DinoGrabbedPos = hold(CharacterType::Dino);
    c.PandaGrabbedPos = hold(CharacterType::Panda);
    c.PenguinGrabbedPos = hold(CharacterType::Penguin);

    if (isPlayer) BuildPlayerRing(root, c.nameColour);

    GameObject& head = *built.limbs.at("Neck");
    BuildEffects(root, c, head);
    BuildCrown(head, c);
    BuildHealthBar(root, *health);
    // Above the name over the health bar: lower, the bubble covered the bot's name.
    GameObject* emoji = Child(root, "Emoji", {0, 2.15f, 0});
    auto* emojiSprite = emoji->AddComponent<r::SpriteRenderer>();
    emojiSprite->size = 0.7f;
    c.emojiRenderer = emojiSprite;
    if (auto* pc = dynamic_cast<PlayerController*>(&c)) pc->emojis = emojiSprite;
    ragdoll->overhead = {root.transform().Find("HealthBar"), &emoji->transform()};
    // The receiver of the clips' events (attack volume, sounds, weapon trail, neck), weapons in hand.
    AddCombatParts(out, c);
    return out;
}

engine::anim::Animator* BuildAnimalFigure(GameObject& root, CharacterType kind) {
    // The fighter's skeleton without its limbs: the meshes ride on the bones themselves, which
    // sit where the limbs would, so the figure is the fighter standing still.
    const AnimalKind& animal = AnimalOf(kind);
    Built built;
    GameObject* armature = Child(root, "Armature", {0, 0, 0});
    for (const AnimalBone& b : animal.skeleton) {
        GameObject* parent = b.parent.empty() ? armature : built.bones.at(b.parent);
        built.bones[b.bone] = Child(*parent, b.bone, b.at);
    }
    built.limbs = built.bones;
    std::vector<r::MeshRenderer*> bodyRenderers;
    DressBody(animal, built, MaterialsOf(animal), bodyRenderers);
    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->SetController(LoadFighterAnimations());
    return animator;
}

std::shared_ptr<const engine::anim::AnimatorController> LoadFighterAnimations(const std::string& file) {
    // What the fighters' event handler answers to.
    static const std::set<std::string> events = {
        "WeaponColliderEnabler", "PlayJumpSound",        "PlayGetHitSound",        "PlaySimpleAttackSound",
        "PlayFlyingAttackSound", "ToggleWeaponTrailVfx", "ChangeNeckTransformName"};
    auto controller = engine::anim::AnimatorController::Load(file);
    for (const auto& clip : controller->animationClips) {
        // The animals share the clips: every bone a clip moves is one of every animal's.
        for (size_t c = 0; c < clip->curves.size(); ++c)
            for (CharacterType kind : {CharacterType::Dino, CharacterType::Panda, CharacterType::Penguin})
                if (const AnimalKind& animal = AnimalOf(kind); !animal.HasBone(clip->curves[c].path))
                    throw engine::asset::AssetError(
                        clip->sourceFile, "curves[" + std::to_string(c) + "].path",
                        "expected a bone of every animal's skeleton (" + animal.name +
                            " has none), found \"" + clip->curves[c].path + "\"");
        for (size_t e = 0; e < clip->events.size(); ++e)
            if (!events.count(clip->events[e].functionName))
                throw engine::asset::AssetError(
                    clip->sourceFile, "events[" + std::to_string(e) + "].function",
                    "expected a fighter animation event, found \"" + clip->events[e].functionName + "\"");
    }
    return controller;
}

void RegisterAnimalTemplates() {
    // Read afresh: the folder is what the animals are, whatever it said before.
    LoadAnimalRegistry();
    auto player = [](CharacterType kind) {
        return [kind](GameObject& root) {
            root.name = "YOU";
            auto* pc = root.AddComponent<PlayerController>();
            BuildAnimalBody(root, kind, *pc);
        };
    };
    engine::Prefabs::Register(kDinoPlayerPath, player(CharacterType::Dino));
    engine::Prefabs::Register(kPandaPlayerPath, player(CharacterType::Panda));
    engine::Prefabs::Register(kPenguinPlayerPath, player(CharacterType::Penguin));
    engine::Prefabs::Register(kAnimalHitVfxPath, [](GameObject& root) {
        looks::AddParticles(root, "AnimalHitPuff");
        engine::World::Current().Destroy(&root, 1.0f);
    });
    // Left where a launched fighter lands; the landing draws nothing of its own yet.
    engine::Prefabs::Register(kAnimalSplashPath, [](GameObject&) {});
}

}  // namespace content
