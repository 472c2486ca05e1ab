#pragma once
// Base of every fighter, the player's and the bots'. Hazards, zones, hit volumes and the
// match driver address any fighter only through this class.
//
// The fighter's own object carries its physics body (it is `ragdollPlayer`), its capsule
// collider, its audio source and, when it can lead, its highlight effect; limbs, hold points
// and effects are children.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/AttackHandler.h"
#include "game/fighters/EliminationCause.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerType.h"
#include "game/fighters/StateProperty.h"

class WeaponHandler;
class NeckRotatation;
class CrownHandler;

class Controller : public engine::Behaviour {
public:
    bool isActive = true;
    bool isOutFromZone = false;
    PlayerType myPlayerType = PlayerType::Bot;
    CharacterType characterType = CharacterType::Dino;
    // The display name is the scene object's name (see playerName()).
    engine::Color nameColour = engine::Color::White();
    engine::Ref<engine::anim::Animator> myAnimator;
    const StateProperty* currentKidProperty = nullptr;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<engine::ConfigurableJoint> physicsJoint;
    engine::Ref<WeaponHandler> weaponHandler;
    bool isMeleeWeaponEquipped = false;
    engine::Ref<HealthSystem> healthSystem;
    engine::Ref<engine::BoxCollider> NormalAttackCollider;
    engine::Ref<engine::BoxCollider> MeleeWeaponCollider;
    engine::Ref<AttackHandler> meleeWeapon;
    engine::RoutineHandle dieRoutine;
    engine::Ref<Controller> grabByOther;
    engine::render::MaterialPtr defaultMat;
    engine::render::MaterialPtr colorToChange;
    std::vector<engine::Ref<engine::render::MeshRenderer>> playerMesh;
    std::vector<engine::Ref<engine::ConfigurableJoint>> ragdollParts;
    engine::Ref<engine::Transform> neckTransform;
    engine::Ref<NeckRotatation> neckRotatationHandler;
    int tauntLaugh = 30;
    int outsideThrowProbability = 40;
    engine::Ref<engine::GameObject> dizzyEffectVfx;
    int dizzyEffectHealthLimit = 30;
    engine::Ref<engine::GameObject> hitEffectVfx;
    engine::Ref<engine::GameObject> dustParticlesVfx;
    engine::Ref<engine::GameObject> collisionVfxParent;
    std::vector<engine::Prefab> collisionVFX;
    engine::Ref<engine::GameObject> highlighterPaticle;
    engine::Ref<engine::GameObject> DinoGrabbedPos;
    engine::Ref<engine::GameObject> PenguinGrabbedPos;
    engine::Ref<engine::GameObject> PandaGrabbedPos;
    engine::Ref<engine::audio::AudioSource> controllerAudio;
    engine::Ref<engine::Collider> bodyCollider;
    engine::Ref<engine::GameObject> flyParticleEffect;
    // Set once the fighter has been reported out of the match, so it is reported only once.
    bool isAlreadyLeaderBoardListUpdated = false;
    int noOfKills = 0;
    engine::Ref<CrownHandler> crownObject;
    bool hasCrown = false;
    engine::Ref<engine::render::HighlightEffect> highlightEffect;
    bool collideWithProp = false;
    engine::Ref<engine::GameObject> ragdollPlayer;
    engine::Ref<engine::GameObject> rootMain;
    engine::Quaternion rotation{0, 0, 0, 0};  // the neck's cached local rotation
    engine::Vector3 localPosition{0, 0, 0};   // the neck's cached local position
    engine::Ref<engine::GameObject> bodyMesh;
    engine::Ref<engine::render::SpriteRenderer> emojiRenderer;
    engine::Prefab meshSprites;
    // How the fighter left, and who put it out, for the match record; set by the path that
    // ends in the report, before it.
    EliminationCause eliminationCause = EliminationCause::None;
    std::string eliminatedBy;

    // The fighter's display name: the name of its scene object.
    const std::string& playerName() const { return name(); }

    // Shared behaviour the kinds override (see the class comment of each kind).
    virtual void PrimaryAttack() {}
    virtual void SecondaryAttack() {}
    virtual void Grapple() {}
    virtual void Throw() {}
    virtual void Jump() {}
    virtual void GrabPlayer() {}
    virtual void GetHurt(int damage);
    virtual engine::Routine DizzySparrow();
    virtual void ForcedBack(engine::Vector3 attackerPosition) { (void)attackerPosition; }
    virtual void WeaponColliderActive(bool on);
    virtual void PlayTauntSound();
    virtual void KnockDown();
    virtual void Dead();
    virtual engine::Routine StartReviving(float delay);
    virtual engine::Routine _Dead();
    virtual void GetInput() {}
    virtual void SharkElimination(engine::Transform* mouth);
    virtual bool SharkHasToSpawn() { return false; }
    // One shark per fighter: each of a fighter's colliders entering the water would call one,
    // and a second mouth would take it from the first, which then left without it (the shark
    // came back for it every second, for good). Set when a shark is called for it and when one
    // has it in its mouth.
    double sharkCalledAt = -1;
    bool inSharksMouth = false;
    virtual void RodOnHit(engine::Transform* rod, engine::Vector3 bounceDirection);
    virtual void PunchFromGroundHit(int angle, float springForce);
    virtual void RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 bouncerPosition,
                                 float bounceForce);
    virtual void weaponCollider(engine::GameObject* weapon);
    // Stills the body and its limbs as a trap strikes: the launch is the trap's own impulse,
    // not that plus the speed its moving part (a rising glove, a punching fist) shoved the
    // limbs with, which on the animal bodies threw fighters off the map.
    void StopForTrapLaunch();

    void PlayerGrabbingPositions(Controller* grabbed);
    // A fighter knocked out while it carried someone still holds its catch: out of the match, it
    // lets go, and the catch lies where it is, still in the match and free to be picked up.
    void DropCarried();
    // Let go of by whoever carried it: it leaves the holder's hierarchy where it is.
    virtual void DroppedByHolder() { transform().SetParent(nullptr, true); }
    // A bot in the player's hands: the bot controller answers these, no other fighter is picked
    // up by the player.
    virtual bool IsAnimalBot() const { return false; }
    virtual bool IsKnockedDownBot() const { return false; }
    virtual void OnGrabbedByPlayer() {}
    virtual void OnThrownOutByPlayer() {}
    virtual void OnPlayerEscapedFromGrab() {}
    // Where the fighter's origin goes to stand on `place`, a point on the ground: the origin is
    // the middle of its upright capsule, so placed on the point it would stand half in the floor.
    engine::Vector3 StandingAt(const engine::Vector3& place) const;
    bool isHealthNuetralized() const;
    void StartDeadRoutine();
    void StopDeadRoutine();
    void SetPosition(engine::Transform* target);
    void SetRotation(engine::Transform* target);
    void ToggleWeaponTrailEffect(int toggleState);
    void ColliderInvoke();
    void ChangePlayerColor();
    void NeckRotation(int value);
    void CrownObjectEnabler(bool statusforEnable);
    void LowHighlightedEffect();
    void CheckCrownScenerio();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ActivateRagdoll();
    void DeactivateRagdoll();
    engine::Routine _ChangePlayerColor();

private:
    bool HasThrowOutsideFromTraoProbability();
    void InstantiateMeshSprites();
    void InstantiateVFX();
};
