#pragma once
// A computer-controlled fighter. It has no per-frame logic: everything it does starts from a
// delayed call, a timed routine, a trigger report or a call from elsewhere. It wanders
// between random points, chases what its vision volume shows it, and once a second decides
// what to do with the fighter standing in its interaction sphere: hit it, or pick it up when
// it is down and carry it to a throw point.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/fighters/CharacterStates.h"
#include "game/fighters/Controller.h"
#include "game/fighters/StateHandler.h"

class AiBotsManager;
class LineOfSight;

enum class SimpleAttacks : int { HeadAttack = 0, HandAttack = 1, FlyKickAttack = 2 };
enum class MeeleeAttacks : int { BaseballAttack = 0 };

class AnimalAiController : public Controller {
public:
    AnimalAiController();

    CharacterStates currentState = CharacterStates::Idle;
    std::shared_ptr<const StateHandler> stateHandler;
    engine::Ref<Controller> inRangeController;
    // The fighter its latest chase went after (a chase is on while `currentState` is `Chase`).
    engine::Ref<Controller> chasing;
    // The roster that spawned it (absent for the menu's showcase bots).
    engine::Ref<AiBotsManager> roster;
    engine::Ref<LineOfSight> lineOfSight;
    const AnimalAiBot* myAiBrain = nullptr;
    // Spawned for a match and its brain not come yet: it stands where it spawned, deciding
    // nothing, so no fight starts before "Fight!".
    bool awaitingBrain = false;
    engine::Ref<engine::SphereCollider> animalInteractionCollider;
    float timeForInteractionStop = 12;
    bool interactionRoutine = true;
    int emojiProbability = 50;
    int emojiShowDelay = 5;
    float forcedBac = 8;
    engine::Ref<engine::nav::NavMeshAgent> navMeshAgent;
    engine::RoutineHandle _afterInterationRoutine;
    float radiusForRandomPointsCircle = 16.5f;
    float proportionForRadius = 0.5f;
    engine::RoutineHandle jumpRoutine;

    // Decisions and movement.
    virtual void AssignBrain(const AnimalAiBot* animalAiBot);
    virtual void TakeDecisionOnPlayerEscape(Controller* controller);
    virtual bool ApplyState(const StateProperty& stateProperty, bool isForced);
    virtual bool ApplyState(CharacterStates characterStates, bool isForced);

    void TakeDecision();
    // Holding a fighter on its way to a throw point.
    bool IsCarrying() const;
    float RadiusAccordingToZoneFunc();
    void StartMovementToDestination(engine::Vector3 target);
    void StopMovement();
    engine::Routine WayPointMovement();
    engine::Routine _JumpRoutine();
    void StartJumpRoutine();
    void StopJumpRoutine();
    void Jump() override;
    void TakeDecisionOnPlayerInSight(Controller* controller);
    // True when as many other bots as the level allows are chasing or fighting the player.
    bool PlayerTakenOnByOthers() const;
    engine::Routine ChaseKidRoutine(engine::Ref<Controller> controller);
    void OnInteractStart(Controller* controller);
    void OnInteractEnd(Controller* controller);
    engine::Routine ActionCheckRoutine();
    engine::Routine AfterInterationRoutine();
    void FreezeUnfreezeMovement(bool freeze);
    void TriggerAnimation(const std::string& animName);
    void ToggleStateAnimator(const StateProperty& playerState, bool toggle);
    void LookAtThrowPoint(engine::Vector3 throwPos);
    void ResetInteraction();
    void EnableInteractionWithDelay();
    void LineOfSightScaling(float scale);

    // Combat.
    void ActionCheckPlayer();
    void ActionCheckBot();
    void Attack();
    void LookAtCharacter();
    void SetAttackAnimation();
    void GrabPlayer() override;
    void GrabPlayerAnimation();
    void OnGrabbing();
    void OnAiBotGrab(AnimalAiController* animalAiController);
    void DroppedByHolder() override;
    void TakeDecisionOnPlayerGrabbed();
    engine::Routine CarryWatch();
    void TakeDecisionForThrowPlayer();
    void Throw() override;
    void ThrownPlayer(Controller* controller);
    void GetHurt(int damageAmount) override;
    void OnPlayerHit();
    void ForcedBack(engine::Vector3 attackedBy) override;
    engine::Routine DizzySparrow() override;
    void KnockDown() override;
    engine::Routine StartReviving(float delay) override;
    void FallOver();
    engine::Routine StandBackOnAgent();
    engine::Routine AfterRevivedFromPlayer();
    void OnPlayerEscapFromGrab();
    bool IsAnimalBot() const override { return true; }
    bool IsKnockedDownBot() const override { return currentState == CharacterStates::KnockDown; }
    void OnGrabbedByPlayer() override { OnAiBotGrab(this); }
    void OnThrownOutByPlayer() override;
    void OnPlayerEscapedFromGrab() override { OnPlayerEscapFromGrab(); }
    void Dead() override;
    engine::Routine _Dead() override;
    bool SharkHasToSpawn() override;
    void SharkElimination(engine::Transform* trans) override;
    // Flung 20 along the blow and 20 up, as hard as the player: a spinner throws every fighter alike.
    void RodOnHit(engine::Transform* rodTransform, engine::Vector3 bounceDirection) override;
    void PunchFromGroundHit(int angle, float springForce) override;
    void RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 rollbackObjetPos,
                         float bounceForce) override;
    engine::Routine WeaponColliderActivedelay();
    void WeaponColliderActive(bool on) override { Controller::WeaponColliderActive(on); }

    // Emoji.
    void ShowRandomlyEmojis();
    bool HasEmojiPorbabilty();

    // Reached by name: the body collider's second return after a rod hit, and the
    // destruction of a bot that landed on the ground outside.
    void ColliderBackAfterRod();
    void DestroySelf();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // The end shared by the three trap reactions.
    void AfterTrapHit();
    void StopDisengageTimer();
    void SetAnimatorFloat(const char* name, float value);
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorTrigger(const std::string& name);
};
