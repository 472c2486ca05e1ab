#include "content/fighters/AnimalBody.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/PhysicsLayers.h"
#include "content/dev/TestFighterTemplate.h"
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

struct Look {
    Color body, belly, limbs, accent, eye = Color(0.06f, 0.05f, 0.08f, 1);
};

Look LookOf(CharacterType kind) {
    switch (kind) {
        case CharacterType::Dino:
            return {Color(0.22f, 0.62f, 0.2f, 1), Color(0.98f, 0.88f, 0.5f, 1), Color(0.22f, 0.62f, 0.2f, 1),
                    Color(0.98f, 0.55f, 0.2f, 1)};
        case CharacterType::Panda:
            return {Color(0.97f, 0.97f, 0.95f, 1), Color(0.97f, 0.97f, 0.95f, 1), Color(0.1f, 0.1f, 0.12f, 1),
                    Color(0.1f, 0.1f, 0.12f, 1)};
        case CharacterType::Penguin:
            return {Color(0.12f, 0.16f, 0.3f, 1), Color(0.98f, 0.98f, 0.98f, 1), Color(0.12f, 0.16f, 0.3f, 1),
                    Color(1.0f, 0.6f, 0.1f, 1)};
    }
    return {};
}

using looks::At;
using looks::Child;
using looks::Piece;
using looks::Toon;

// Meshes are shared by every fighter of a kind: built once per process.
r::MeshPtr CachedMesh(const std::string& key, const std::function<void(r::MeshBuilder&)>& make) {
    static std::map<std::string, r::MeshPtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    r::MeshBuilder b;
    make(b);
    return cache[key] = b.Build();
}

r::MeshRenderer* Visual(GameObject& on, const char* name, r::MeshPtr mesh, r::MaterialPtr mat) {
    return Piece(on, name, std::move(mesh), std::move(mat), {0, 0, 0}, false)
        ->GetComponent<r::MeshRenderer>();
}

// ---------------------------------------------------------------- skeleton and limbs

struct BoneSpec {
    const char* bone;
    const char* limb;
    const char* parent;  // bone name; nullptr: the hips, on the capsule
    Vector3 at;          // pivot, relative to the parent's pivot
    float mass;
    engine::JointDrive drive;
    Motion angular;
    float limit;
};

// The rest pose: every bone unrotated, arms hanging, so a limb's rotation relative to its
// parent limb is exactly its bone's local rotation. Drives are damped to about half of
// critical for the limb pair's inertia: they follow the clips and overshoot a little, the
// wobble that makes the fighters fun to watch.
const std::vector<BoneSpec>& Bones(CharacterType kind) {
    static const std::vector<BoneSpec> base = {
        {"Hips", "HipsBody", nullptr, {0, -0.22f, 0}, 1.5f, {320, 3.5f, 4000}, Motion::Limited, 60},
        {"Spine", "SpineBody", "Hips", {0, 0.1f, 0}, 1.2f, {140, 2.5f, 4000}, Motion::Limited, 70},
        {"Neck", "HeadBody", "Spine", {0, 0.5f, 0}, 0.6f, {25, 0.9f, 600}, Motion::Limited, 70},
        {"UpperArmL", "UpperArmLBody", "Spine", {-0.36f, 0.4f, 0}, 0.3f, {20, 0.26f, 300}, Motion::Free, 0},
        {"LowerArmL", "LowerArmLBody", "UpperArmL", {0, -0.2f, 0}, 0.25f, {5, 0.09f, 100}, Motion::Free, 0},
        {"UpperArmR", "UpperArmRBody", "Spine", {0.36f, 0.4f, 0}, 0.3f, {20, 0.26f, 300}, Motion::Free, 0},
        {"LowerArmR", "LowerArmRBody", "UpperArmR", {0, -0.2f, 0}, 0.25f, {5, 0.09f, 100}, Motion::Free, 0},
        {"UpperLegL", "UpperLegLBody", "Hips", {-0.14f, -0.1f, 0}, 0.5f, {24, 0.3f, 300}, Motion::Free, 0},
        {"LowerLegL", "LowerLegLBody", "UpperLegL", {0, -0.18f, 0}, 0.4f, {6, 0.09f, 100}, Motion::Free, 0},
        {"UpperLegR", "UpperLegRBody", "Hips", {0.14f, -0.1f, 0}, 0.5f, {24, 0.3f, 300}, Motion::Free, 0},
        {"LowerLegR", "LowerLegRBody", "UpperLegR", {0, -0.18f, 0}, 0.4f, {6, 0.09f, 100}, Motion::Free, 0},
    };
    static const std::vector<BoneSpec> dino = [] {
        auto v = base;
        v.push_back(
            {"Tail", "TailBody", "Hips", {0, 0.02f, -0.24f}, 0.4f, {8, 0.35f, 150}, Motion::Limited, 50});
        return v;
    }();
    return kind == CharacterType::Dino ? dino : base;
}

struct Built {
    std::map<std::string, GameObject*> bones, limbs;
    std::vector<engine::Ref<engine::ConfigurableJoint>> joints;
};

void AddCollider(GameObject& limb, const std::string& bone) {
    auto capsule = [&](float radius, float height, const Vector3& centre) {
        auto* c = limb.AddComponent<engine::CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(1);
        c->SetCenter(centre);
    };
    auto sphere = [&](float radius, const Vector3& centre) {
        auto* s = limb.AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetCenter(centre);
    };
    if (bone == "Hips") sphere(0.24f, {0, 0, 0});
    if (bone == "Spine") sphere(0.32f, {0, 0.22f, 0});
    if (bone == "Neck") sphere(0.28f, {0, 0.26f, 0.02f});
    if (bone.rfind("UpperArm", 0) == 0) capsule(0.08f, 0.26f, {0, -0.1f, 0});
    if (bone.rfind("LowerArm", 0) == 0) capsule(0.09f, 0.3f, {0, -0.12f, 0});
    if (bone.rfind("UpperLeg", 0) == 0) capsule(0.1f, 0.24f, {0, -0.08f, 0});
    // Ends 3 cm above the capsule's bottom: standing, the feet never push on the floor.
    if (bone.rfind("LowerLeg", 0) == 0) capsule(0.09f, 0.2f, {0, -0.07f, 0});
    if (bone == "Tail") capsule(0.1f, 0.45f, {0, 0, -0.2f});
    if (bone == "Tail") limb.GetComponent<engine::CapsuleCollider>()->SetDirection(2);
}

Built BuildSkeletonAndLimbs(GameObject& root, CharacterType kind, engine::Rigidbody& capsuleBody) {
    Built out;
    GameObject* armature = Child(root, "Armature", {0, 0, 0});
    for (const BoneSpec& b : Bones(kind)) {
        GameObject* boneParent = b.parent ? out.bones.at(b.parent) : armature;
        out.bones[b.bone] = Child(*boneParent, b.bone, b.at);

        GameObject* limbParent = b.parent ? out.limbs.at(b.parent) : &root;
        GameObject* limb = Child(*limbParent, b.limb, b.at);
        limb->SetLayer(kLimbLayer);
        out.limbs[b.bone] = limb;
        auto* rb = limb->AddComponent<engine::Rigidbody>();
        rb->SetMass(b.mass);
        rb->angularDrag = 1;
        AddCollider(*limb, b.bone);
        auto* j = limb->AddComponent<engine::ConfigurableJoint>();
        j->SetAllMotions(Motion::Locked, b.angular);
        j->angularLimit = b.limit;
        j->angularDrive = b.drive;
        j->SetConnectedBody(b.parent ? out.limbs.at(b.parent)->GetComponent<engine::Rigidbody>()
                                     : &capsuleBody);
        out.joints.push_back(j);
        // The tail follows per frame, the rest per physics step: both forms of the follow.
        if (std::string(b.bone) == "Tail") {
            auto* follow = limb->AddComponent<AnimationController>();
            follow->animationTarget = &out.bones[b.bone]->transform();
            follow->invertRotation = true;
        } else {
            limb->AddComponent<CopyLimb>()->targetLimb = &out.bones[b.bone]->transform();
        }
    }
    // The clips are shared by the three animals: a tail bone without a limb for those without.
    if (!out.bones.count("Tail")) Child(*out.bones.at("Hips"), "Tail", {0, 0.02f, -0.24f});
    return out;
}

// ---------------------------------------------------------------- meshes

struct Materials {
    r::MaterialPtr body, belly, limbs, accent, eyeWhite, eye;
};

std::string KindName(CharacterType kind) {
    return kind == CharacterType::Dino ? "Dino" : kind == CharacterType::Panda ? "Panda" : "Penguin";
}

Materials MaterialsOf(CharacterType kind) {
    const Look look = LookOf(kind);
    const std::string k = KindName(kind);
    Materials m;
    m.body = Toon(k + "Body", look.body, 0.025f);
    m.belly = Toon(k + "Belly", look.belly, 0.015f);
    m.limbs = Toon(k + "Limbs", look.limbs, 0.025f);
    m.accent = Toon(k + "Accent", look.accent, 0.015f);
    m.eyeWhite = Toon("EyeWhite", Color(1, 1, 1, 1), 0);
    m.eye = Toon("Eye", look.eye, 0);
    return m;
}

void DressBody(CharacterType kind, Built& b, const Materials& m,
               std::vector<r::MeshRenderer*>& bodyRenderers) {
    const std::string k = kind == CharacterType::Dino    ? "dino"
                          : kind == CharacterType::Panda ? "panda"
                                                         : "penguin";
    auto mesh = [&](const std::string& part, const std::function<void(r::MeshBuilder&)>& make) {
        return CachedMesh(k + ":" + part, make);
    };
    auto bodyPart = [&](GameObject& on, const char* name, r::MeshPtr mesh) {
        bodyRenderers.push_back(Visual(on, name, std::move(mesh), m.body));
    };
    GameObject& hips = *b.limbs.at("Hips");
    GameObject& spine = *b.limbs.at("Spine");
    GameObject& head = *b.limbs.at("Neck");

    // Trunk: a round pelvis and a big egg of a torso, the belly patch in front.
    bodyPart(hips, "Pelvis", mesh("pelvis", [](r::MeshBuilder& mb) {
                 mb.AddSphere(0.3f, 20, 14, At({0, 0, 0}, engine::math::Identity(), {1, 0.75f, 0.9f}));
             }));
    bodyPart(spine, "Torso", mesh("torso", [&](r::MeshBuilder& mb) {
                 const float w = kind == CharacterType::Penguin ? 0.95f : 1.0f;
                 mb.AddSphere(0.36f, 24, 16, At({0, 0.2f, 0}, engine::math::Identity(), {w, 1.12f, 0.9f}));
             }));
    Visual(spine, "Belly",
           mesh("belly",
                [&](r::MeshBuilder& mb) {
                    if (kind == CharacterType::Penguin)
                        mb.AddSphere(0.3f, 20, 14,
                                     At({0, 0.12f, 0.11f}, engine::math::Identity(), {0.95f, 1.25f, 0.75f}));
                    else
                        mb.AddSphere(0.26f, 20, 14,
                                     At({0, 0.12f, 0.14f}, engine::math::Identity(), {0.9f, 1.1f, 0.7f}));
                }),
           m.belly);

    // Head, eyes.
    bodyPart(head, "Skull", mesh("skull", [&](r::MeshBuilder& mb) {
                 const float s = kind == CharacterType::Penguin ? 0.28f : 0.31f;
                 mb.AddSphere(s, 24, 16, At({0, 0.26f, 0.02f}, engine::math::Identity(), {1, 0.95f, 0.95f}));
             }));
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 eye(side * 0.12f, 0.32f, 0.27f);
        if (kind == CharacterType::Panda)
            Visual(head, "EyePatch",
                   mesh(side < 0 ? "patchL" : "patchR",
                        [&](r::MeshBuilder& mb) {
                            mb.AddSphere(0.1f, 16, 10,
                                         At(eye + Vector3(side * 0.01f, -0.02f, -0.03f),
                                            engine::math::Euler(0, 0, side * -25), {1, 1.25f, 0.6f}));
                        }),
                   m.accent);
        if (kind == CharacterType::Penguin)
            Visual(head, "Face",
                   mesh(side < 0 ? "faceL" : "faceR",
                        [&](r::MeshBuilder& mb) {
                            mb.AddSphere(0.11f, 16, 10,
                                         At(eye + Vector3(0, -0.01f, -0.05f), engine::math::Identity(),
                                            {1, 1.1f, 0.6f}));
                        }),
                   m.belly);
        Visual(head, "EyeWhite", mesh("eyewhite", [](r::MeshBuilder& mb) { mb.AddSphere(0.065f, 14, 10); }),
               m.eyeWhite)
            ->transform()
            .SetLocalPosition(eye);
        Visual(head, "Pupil", mesh("pupil", [](r::MeshBuilder& mb) { mb.AddSphere(0.035f, 12, 8); }), m.eye)
            ->transform()
            .SetLocalPosition(eye + Vector3(0, 0, 0.045f));
    }

    switch (kind) {
        case CharacterType::Dino: {
            // A long snout with nostrils, spikes down the back and along the tail.
            bodyPart(head, "Snout", mesh("snout", [](r::MeshBuilder& mb) {
                         mb.AddRoundedBox({0.34f, 0.2f, 0.3f}, 0.09f, 4, At({0, 0.18f, 0.3f}));
                     }));
            Visual(head, "Mouth",
                   mesh("mouth",
                        [](r::MeshBuilder& mb) {
                            mb.AddBox({0.26f, 0.02f, 0.04f}, At({0, 0.12f, 0.45f}));
                        }),
                   m.eye);
            auto spikes = [&](GameObject& on, const char* name, std::vector<std::pair<Vector3, float>> at) {
                Visual(on, name,
                       mesh(name,
                            [&](r::MeshBuilder& mb) {
                                for (auto& [p, s] : at)
                                    mb.AddCone(0.07f * s, 0.17f * s, 10,
                                               At(p, engine::math::Euler(-35, 0, 0)));
                            }),
                       m.accent);
            };
            spikes(spine, "BackSpikes",
                   {{{0, 0.5f, -0.18f}, 1.0f}, {{0, 0.3f, -0.31f}, 1.15f}, {{0, 0.06f, -0.33f}, 1.1f}});
            spikes(head, "HeadSpikes", {{{0, 0.52f, -0.08f}, 0.8f}, {{0, 0.42f, -0.24f}, 0.9f}});
            GameObject& tail = *b.limbs.at("Tail");
            bodyPart(tail, "Tail", mesh("tail", [](r::MeshBuilder& mb) {
                         mb.AddCone(0.17f, 0.6f, 16, At({0, 0, -0.25f}, engine::math::Euler(-90, 0, 0)));
                     }));
            spikes(tail, "TailSpikes", {{{0, 0.11f, -0.15f}, 0.8f}, {{0, 0.07f, -0.33f}, 0.6f}});
            break;
        }
        case CharacterType::Panda: {
            for (float side : {-1.0f, 1.0f})
                Visual(head, "Ear",
                       mesh(side < 0 ? "earL" : "earR",
                            [&](r::MeshBuilder& mb) {
                                mb.AddSphere(
                                    0.1f, 14, 10,
                                    At({side * 0.22f, 0.5f, -0.02f}, engine::math::Identity(), {1, 1, 0.6f}));
                            }),
                       m.accent);
            Visual(head, "Nose",
                   mesh("nose",
                        [](r::MeshBuilder& mb) {
                            mb.AddSphere(0.09f, 14, 10,
                                         At({0, 0.2f, 0.29f}, engine::math::Identity(), {1.2f, 0.8f, 0.8f}));
                        }),
                   m.belly);
            Visual(head, "NoseTip",
                   mesh("nosetip",
                        [](r::MeshBuilder& mb) {
                            mb.AddSphere(0.035f, 10, 8, At({0, 0.24f, 0.37f}));
                        }),
                   m.accent);
            // The black band over the shoulders.
            Visual(spine, "Shoulders",
                   mesh("shoulders",
                        [](r::MeshBuilder& mb) {
                            mb.AddSphere(
                                0.33f, 20, 12,
                                At({0, 0.42f, -0.02f}, engine::math::Identity(), {1.12f, 0.42f, 0.95f}));
                        }),
                   m.accent);
            break;
        }
        case CharacterType::Penguin: {
            Visual(head, "Beak",
                   mesh("beak",
                        [](r::MeshBuilder& mb) {
                            mb.AddCone(0.08f, 0.2f, 12,
                                       At({0, 0.22f, 0.33f}, engine::math::Euler(90, 0, 0), {1.3f, 1, 0.8f}));
                        }),
                   m.accent);
            break;
        }
    }

    // Arms (flippers for the penguin) and legs; hands and feet at the ends.
    for (const char* side : {"L", "R"}) {
        const float s = side[0] == 'L' ? -1.0f : 1.0f;
        GameObject& upper = *b.limbs.at(std::string("UpperArm") + side);
        GameObject& lower = *b.limbs.at(std::string("LowerArm") + side);
        GameObject& thigh = *b.limbs.at(std::string("UpperLeg") + side);
        GameObject& shin = *b.limbs.at(std::string("LowerLeg") + side);
        const bool limbsAreBody = kind != CharacterType::Panda;
        auto limbPart = [&](GameObject& on, const char* name, r::MeshPtr mp) {
            if (limbsAreBody)
                bodyPart(on, name, std::move(mp));
            else
                Visual(on, name, std::move(mp), m.limbs);
        };
        if (kind == CharacterType::Penguin) {
            limbPart(upper, "Flipper", mesh("flipperUp", [&](r::MeshBuilder& mb) {
                         mb.AddSphere(
                             0.16f, 16, 10,
                             At({s * 0.02f, -0.1f, 0}, engine::math::Euler(0, 0, s * 8), {0.45f, 1, 0.8f}));
                     }));
            limbPart(lower, "FlipperTip", mesh("flipperLow", [&](r::MeshBuilder& mb) {
                         mb.AddSphere(
                             0.15f, 16, 10,
                             At({s * 0.02f, -0.1f, 0}, engine::math::Euler(0, 0, s * 8), {0.38f, 1, 0.7f}));
                     }));
        } else {
            limbPart(upper, "UpperArm", mesh("upperArm", [](r::MeshBuilder& mb) {
                         mb.AddCapsule(0.1f, 0.3f, 14, At({0, -0.1f, 0}));
                     }));
            limbPart(lower, "LowerArm", mesh("lowerArm", [](r::MeshBuilder& mb) {
                         mb.AddCapsule(0.095f, 0.24f, 14, At({0, -0.08f, 0}));
                     }));
            limbPart(lower, "Hand", mesh("hand", [](r::MeshBuilder& mb) {
                         mb.AddSphere(0.12f, 14, 10, At({0, -0.2f, 0.01f}));
                     }));
        }
        if (kind == CharacterType::Penguin) {
            bodyPart(thigh, "Thigh", mesh("thigh", [](r::MeshBuilder& mb) {
                         mb.AddSphere(0.12f, 14, 10, At({0, -0.06f, 0}));
                     }));
            Visual(shin, "Shin",
                   mesh("shinP",
                        [](r::MeshBuilder& mb) {
                            mb.AddCapsule(0.06f, 0.2f, 10, At({0, -0.08f, 0}));
                        }),
                   m.accent);
            Visual(shin, "Foot",
                   mesh("footP",
                        [](r::MeshBuilder& mb) {
                            mb.AddRoundedBox({0.2f, 0.07f, 0.3f}, 0.03f, 3, At({0, -0.165f, 0.08f}));
                        }),
                   m.accent);
        } else {
            limbPart(thigh, "Thigh", mesh("thigh", [](r::MeshBuilder& mb) {
                         mb.AddCapsule(0.12f, 0.3f, 14, At({0, -0.07f, 0}));
                     }));
            limbPart(shin, "Shin", mesh("shin", [](r::MeshBuilder& mb) {
                         mb.AddCapsule(0.11f, 0.22f, 14, At({0, -0.06f, 0}));
                     }));
            limbPart(shin, "Foot", mesh("foot", [](r::MeshBuilder& mb) {
                         mb.AddRoundedBox({0.2f, 0.11f, 0.28f}, 0.05f, 3, At({0, -0.145f, 0.05f}));
                     }));
        }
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
    c.meshSprites = engine::Prefab{kTestFighterSplashPath};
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

void BuildHealthBar(GameObject& root, HealthSystem& health) {
    GameObject* bar = Child(root, "HealthBar", {0, 1.45f, 0});
    auto* canvas = bar->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::CanvasMode::WorldSpace;
    canvas->worldUnitsPerUnit = 0.01f;
    bar->AddComponent<engine::ui::RectTransform>()->sizeDelta = {90, 12};
    bar->AddComponent<UpdateHealthBarPostion>();
    auto layer = [&](const char* name, Color colour, float inset) {
        GameObject* o = Child(*bar, name, {0, 0, 0});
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
    if (c.myPlayerType != PlayerType::Player) return;
    auto* reach = out.root->AddComponent<engine::SphereCollider>();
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
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(4);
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

    Built built = BuildSkeletonAndLimbs(root, kind, *body);
    c.ragdollParts = built.joints;
    c.rootMain = built.limbs.at("Hips");
    c.neckTransform = &built.bones.at("Neck")->transform();

    // Looks.
    const std::string k = KindName(kind);
    const Materials m = MaterialsOf(kind);
    std::vector<r::MeshRenderer*> bodyRenderers;
    DressBody(kind, built, m, bodyRenderers);
    c.defaultMat = m.body;
    c.colorToChange = Toon(k + "Flash", Color(1, 0.25f, 0.2f, 1), 0.025f);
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
    ragdoll->groundMask = ~(engine::Layers::Mask(kFighterLayer) | engine::Layers::Mask(kLimbLayer) |
                            engine::Layers::Mask(engine::Layers::IgnoreRaycast));
    out.ragdoll = ragdoll;
    for (auto& j : built.joints) j->gameObject().AddComponent<RagdollLimbContact>()->ragdoll = ragdoll;

    // Hands: the right one holds weapons.
    for (const char* side : {"L", "R"}) {
        GameObject& lower = *built.limbs.at(std::string("LowerArm") + side);
        GameObject* hand = Child(lower, side[0] == 'L' ? "HandL" : "HandR", {0, -0.2f, 0.02f});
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
    auto hold = [&](const char* name, float height) {
        GameObject* o = Child(root, name, {0, height, 0.05f});
        o->transform().SetLocalRotation(across);
        return o;
    };
    c.DinoGrabbedPos = hold("DinoGrabbedPos", 1.42f);
    c.PandaGrabbedPos = hold("PandaGrabbedPos", 1.45f);
    c.PenguinGrabbedPos = hold("PenguinGrabbedPos", 1.38f);

    if (isPlayer) BuildPlayerRing(root, c.nameColour);

    GameObject& head = *built.limbs.at("Neck");
    BuildEffects(root, c, head);
    BuildCrown(head, c);
    BuildHealthBar(root, *health);
    GameObject* emoji = Child(root, "Emoji", {0, 1.85f, 0});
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
    Built built;
    GameObject* armature = Child(root, "Armature", {0, 0, 0});
    for (const BoneSpec& b : Bones(kind)) {
        GameObject* parent = b.parent ? built.bones.at(b.parent) : armature;
        built.bones[b.bone] = Child(*parent, b.bone, b.at);
    }
    if (!built.bones.count("Tail")) Child(*built.bones.at("Hips"), "Tail", {0, 0.02f, -0.24f});
    built.limbs = built.bones;
    std::vector<r::MeshRenderer*> bodyRenderers;
    DressBody(kind, built, MaterialsOf(kind), bodyRenderers);
    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->SetController(LoadFighterAnimations());
    return animator;
}

std::shared_ptr<const engine::anim::AnimatorController> LoadFighterAnimations(const std::string& file) {
    // What the fighters' event handler answers to.
    static const std::set<std::string> events = {
        "WeaponColliderEnabler", "PlayJumpSound",        "PlayGetHitSound",        "PlaySimpleAttackSound",
        "PlayFlyingAttackSound", "ToggleWeaponTrailVfx", "ChangeNeckTransformName"};
    std::set<std::string> bones;
    for (const BoneSpec& b : Bones(CharacterType::Dino)) bones.insert(b.bone);
    auto controller = engine::anim::AnimatorController::Load(file);
    for (const auto& clip : controller->animationClips) {
        for (size_t c = 0; c < clip->curves.size(); ++c)
            if (!bones.count(clip->curves[c].path))
                throw engine::asset::AssetError(
                    clip->sourceFile, "curves[" + std::to_string(c) + "].path",
                    "expected a bone of the animal skeleton, found \"" + clip->curves[c].path + "\"");
        for (size_t e = 0; e < clip->events.size(); ++e)
            if (!events.count(clip->events[e].functionName))
                throw engine::asset::AssetError(
                    clip->sourceFile, "events[" + std::to_string(e) + "].function",
                    "expected a fighter animation event, found \"" + clip->events[e].functionName + "\"");
    }
    return controller;
}

void RegisterAnimalTemplates() {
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
}

}  // namespace content
