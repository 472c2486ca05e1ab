#pragma once
// The player's fighter: reads the on-screen joystick every frame, runs by setting its body's
// velocity and turns through the target rotation of the joint on `ragdollPlayer` every
// physics step, jumps from a HUD button, and keeps its locomotion animation.
//
// Movement lives in its own block of operations (PlayerInput, MobileInput, PlayerMovement,
// PlayerAnimations, PlayerJump, rotatePlayer; PlayerController.cpp); attacks with the grab and
// the throw (PlayerControllerAttack.cpp, PlayerControllerGrab.cpp) and what happens when it is
// hurt, knocked down, held, launched or eliminated (PlayerControllerReactions.cpp) are separate
// blocks of the same class.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/fighters/Controller.h"

class PlayerController : public Controller {
public:
    PlayerController() { myPlayerType = PlayerType::Player; }

    engine::Ref<engine::ui::Joystick> joystick;
    engine::PhysicMaterialPtr normalPhysicsmaterial;
    engine::PhysicMaterialPtr bouncyPhysicsmaterial;
    engine::Ref<engine::render::SpriteRenderer> emojis;
    std::string verticalAxis = "Vertical";
    std::string horizontalAxis = "Horizontal";
    std::string jump = "Jump";
    float horizontal = 0;
    float vertical = 0;
    float moveSpeed = 6;
    float turnSpeed = 6;
    float jumpForce = 6;
    float HeightCheck = 1.1f;
    bool isAttacking = false;
    bool isMeleeAttacking = false;
    bool isFlyingKick = false;
    bool isThrowing = false;
    engine::Ref<engine::GameObject> _GrabbedOpponent;
    bool isKnockDown = false;
    bool GrabbedByOthers = false;
    bool Grabbing = false;
    bool isGrounded = false;
    bool isDead = false;
    bool isEliminated = false;
    bool canJump = true;
    bool isRolledBack = false;
    bool isRotationActive = false;
    // The spin: the facing runs ahead by an amount growing at `rotateAmoutSpeed` per second until
    // it passes `rotationControlVal`; these make about two whirling turns in half a second.
    float rotationControlVal = 45;
    bool canForcedBack = true;
    float cachedMoveSpeed = 6;
    float mouseYaxis = 0.5f;
    float rotationDelay = 0.1f;
    bool jumping = false;
    bool isJumping = false;
    bool jumpAxisUsed = false;
    bool climbing = false;
    bool ragdollMode = false;
    bool isEliminateButtonClick = false;
    engine::Ref<Controller> inRangeController;  // a bot (Controller::IsAnimalBot)
    engine::Vector3 Direction{0, 0, 0};
    engine::Vector2 InputDirection{0, 0};
    uint32_t ignoreGroundCheckOn = 0;
    int animLayer = 0;
    engine::Vector3 _BoundryCollider{0, 0, 0};
    engine::RaycastHit hit;
    engine::JointDrive DriveOff, DriveLow, DriveMedium, DriveHigh, DriveOnController, DriveOnRagdoll;
    engine::JointDrive angularXDriveOn, angularYZDriveOn, angularXDriveOff, angularYZDriveOff;
    // How far (between centres, metres) a blow with the stick at rest looks for an opponent to
    // turn to: a little more than a step beyond the attack volume's reach.
    float faceOpponentReach = 2.5f;
    float rotateAmoutSpeed = 90;
    float rotateAmount = 0;

    // ---- movement
    void PlayerJump();
    void rotatePlayer(float angle);

    // ---- attack, grab and throw
    // HUD buttons reach these by name.
    void PlayerAttack();
    void FaceOpponentInReach();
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

    // ---- hurt, knock-down, death
    void GetHurt(int damage) override;
    engine::Routine DizzySparrow() override;
    void KnockDown() override;
    void Dead() override;
    engine::Routine StartReviving(float delay) override;
    engine::Routine _Dead() override;
    void SharkElimination(engine::Transform* mouth) override;
    bool SharkHasToSpawn() override;
    // Flung 20 away from the bar, level, and 20 up: the rod's forward turns with it and threw sideways.
    void RodOnHit(engine::Transform* rod, engine::Vector3 bounceDirection) override;
    void PunchFromGroundHit(int angle, float springForce) override;
    void RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 bouncerPosition,
                         float bounceForce) override;
    // A trap's blow that rolls the fighter over.
    void GetHurtWithHurdle(int damage);
    // The body capsule's shape: the fighter's own, kept on creation, and the one a trap swells
    // it to for the blow it is about to land (the trap's sizes are its own).
    struct CapsuleShape {
        engine::Vector3 center{0, 0, 0};
        float radius = 0;
        float height = 0;
    };
    CapsuleShape ownCapsule;
    // Grown from the feet up, so that it never reaches into the floor (and the sea under it:
    // half a body into the ground, the swell would throw the player up or count it drowned), and
    // back to `ownCapsule` once the blow has landed, or when none came within a second.
    void TrapCapsule(const CapsuleShape& shape);
    // A bot picked the fighter up; `holder` is the bot's transform.
    void OnPlayerGrab(engine::Transform* holder);
    void UnGrabBeforeHealthRevival();

    // Reached by name through delayed calls.
    void ThrowScenerioAfterDelay();
    void TurorialCheck();
    void RolledBackDeactivate();
    void NeckActiveAfterDelay();
    void CameraShakeDelay();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // True while state `stateName` is current on layer `animLayer` and has not played through once.
    bool isPlaying(const engine::anim::Animator* animator, const std::string& stateName) const;

private:
    // ---- movement
    void PlayerInput();
    void MobileInput();
    void PlayerMovement();
    void PlayerAnimations();

    // ---- attack, grab and throw
    // isPlaying on whichever layer holds the state: attacks and the hit play on the upper body's
    // layer, over the locomotion of `animLayer`.
    bool isPlayingOnAnyLayer(const std::string& stateName) const;
    engine::Routine RotateJoint();
    engine::Routine UnGrabbingScenerio();
    void RotatePlayerTowardFacing();
    void isEliminatedButtonClicked(bool show);
    // The bot side of a throw: the thrown bot takes the state Eliminated and its "Throw" pose.
    void MarkThrownBotEliminated(Controller& thrown);
    // Tells the bot that held the fighter that it got free.
    void EscapeFromHoldingBot();
    // Picks up the bot in reach once it is down, when no new touch will come.
    void GrabInRange();

    // ---- hurt, knock-down, death
    void GrabSceneriosEnable(engine::Transform* followTarget, bool held);
    engine::Routine DeathCameraCinematic(float duration);
    void SetBodySpheresEnabled(bool on);
    engine::Routine UndoTrapCapsule();
    void EndTrapCloseUp();
    void WatchTrapCloseUp();
    float closeUpFor_ = 0;
    // Controls back once up after a spinner or glove flight: left off, the player stood frozen.
    engine::Routine ControlsBackAfterTrap();
    engine::RoutineHandle _undoTrapCapsule;
    engine::RoutineHandle _controlsBack;
};
