#pragma once
// The player's fighter. Its record and behaviour come in three sections, each in its own
// source file: input and movement, attacks with the grab and the throw
// (PlayerControllerAttack.cpp), and what happens when it is hurt, knocked down, held,
// launched or eliminated (PlayerControllerReactions.cpp).
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/fighters/Controller.h"

class AnimalAiController;

class PlayerController : public Controller {
public:
    PlayerController() { myPlayerType = PlayerType::Player; }

    // ------------------------------------------------------------ condition flags
    // Shared by movement, attacks and reactions.
    engine::PhysicMaterialPtr normalPhysicsmaterial;
    engine::PhysicMaterialPtr bouncyPhysicsmaterial;
    bool isMeleeAttacking = false;
    bool isThrowing = false;
    engine::Ref<engine::GameObject> _GrabbedOpponent;
    bool isKnockDown = false;
    bool GrabbedByOthers = false;
    bool Grabbing = false;
    bool isDead = false;
    bool isEliminated = false;
    bool canJump = true;
    bool isRolledBack = false;
    bool isRotationActive = false;
    float rotationControlVal = 360;
    bool canForcedBack = true;
    float rotationDelay = 0.1f;
    bool ragdollMode = false;
    bool isEliminateButtonClick = false;
    engine::Ref<AnimalAiController> inRangeController;
    int animLayer = 0;
    engine::Vector3 _BoundryCollider{0, 0, 0};
    float rotateAmoutSpeed = 720;
    float rotateAmount = 0;

    // ------------------------------------------------------------ attack, grab and throw
    // HUD buttons reach these by name.
    void PlayerAttack();
    void PlayerMeleeAttack();
    void PlayerFlyingKick();
    void Attack();
    engine::Routine WeaponColliderActivedelay();
    void GetHit();
    // The level's weapon damage for this match.
    void WeaponDamageOverride(int damage);
    // Drops the weapon in hand.
    void Throw() override;
    void GrabPlayer() override;
    void UnGrab();
    // A throw point reports the fighter entering (with the point's Euler angles) and leaving.
    void ThrowGrabbedPlayer(engine::Vector3 throwPointAngles);
    void ExitFromBoundryCollider();
    void EliminateOpponent();
    void ForcedBack(engine::Vector3 attackerPosition) override;

    // ------------------------------------------------------------ hurt, knock-down, death
    void GetHurt(int damage) override;
    engine::Routine DizzySparrow() override;
    void KnockDown() override;
    void Dead() override;
    engine::Routine StartReviving(float delay) override;
    engine::Routine _Dead() override;
    void SharkElimination(engine::Transform* mouth) override;
    bool SharkHasToSpawn() override;
    void RodOnHit(engine::Transform* rod, engine::Vector3 bounceDirection) override;
    void PunchFromGroundHit(int angle, float springForce) override;
    void RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 bouncerPosition,
                         float bounceForce) override;
    // A trap's blow that rolls the fighter over.
    void GetHurtWithHurdle(int damage);
    // A bot picked the fighter up; `holder` is the bot's transform.
    void OnPlayerGrab(engine::Transform* holder);
    void UnGrabBeforeHealthRevival();

    // Reached by name through delayed calls.
    void ThrowScenerioAfterDelay();
    void TurorialCheck();
    void RolledBackDeactivate();
    void NeckActiveAfterDelay();
    void CameraShakeDelay();

    // True while the named state plays its first pass on layer `animLayer`.
    bool isPlaying(const engine::anim::Animator* animator, const std::string& stateName) const;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // ------------------------------------------------------------ attack, grab and throw
    engine::Routine RotateJoint();
    engine::Routine UnGrabbingScenerio();
    void RotatePlayerTowardFacing();
    void isEliminatedButtonClicked(bool show);
    // The bot side of a throw: the thrown bot takes the state Eliminated and its "Throw" pose.
    void MarkThrownBotEliminated(Controller& thrown);
    // Tells the bot that held the fighter that it got free.
    void EscapeFromHoldingBot();

    // ------------------------------------------------------------ hurt, knock-down, death
    void GrabSceneriosEnable(engine::Transform* followTarget, bool held);
    engine::Routine DeathCameraCinematic(float duration);
    void SetBodySpheresEnabled(bool on);
};
