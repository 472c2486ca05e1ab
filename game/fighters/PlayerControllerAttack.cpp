// The player's attacks, the push-back of a weapon blow, the grab of a knocked-down bot, the
// carry and the throw at a throw point.
#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/WeaponHandler.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"

ENGINE_CALLABLE(PlayerController, PlayerAttack);
ENGINE_CALLABLE(PlayerController, PlayerMeleeAttack);
ENGINE_CALLABLE(PlayerController, PlayerFlyingKick);
ENGINE_CALLABLE(PlayerController, Attack);
ENGINE_CALLABLE(PlayerController, GetHit);
ENGINE_CALLABLE(PlayerController, WeaponDamageOverride);
ENGINE_CALLABLE(PlayerController, Throw);
ENGINE_CALLABLE(PlayerController, UnGrab);
ENGINE_CALLABLE(PlayerController, ExitFromBoundryCollider);
ENGINE_CALLABLE(PlayerController, EliminateOpponent);
ENGINE_CALLABLE(PlayerController, ThrowScenerioAfterDelay);
ENGINE_CALLABLE(PlayerController, TurorialCheck);
ENGINE_CALLABLE(PlayerController, RolledBackDeactivate);

namespace {

float Heading(const engine::Quaternion& q) {
    return engine::math::EulerAngles(q).y;
}

// The tutorial level's lessons follow the player's attacks; its component is reached by the
// name of that operation.
void TellTutorialOfAttack() {
    for (engine::Behaviour* b : engine::World::Current().FindObjectsOfType<engine::Behaviour>())
        if (engine::Callables::Find(*b, "AfterAttackScenerio")) {
            engine::Callables::Call(*b, "AfterAttackScenerio", engine::CallArg::None());
            // Stops at the first behaviour that offers the operation, so one attack is reported
            // once.
            return;
        }
}

// The fling of a thrown fighter. The whole body takes the throw's speed, limbs included, and the
// limbs stop touching anything: with the capsule a trigger, the fighter sails out and falls
// through the arena. (A plain impulse on the capsule alone would barely lift a body that drags
// its limbs along.)
void Fling(Controller& thrown, const engine::Vector3& velocityChange) {
    // A velocity change disregards mass, so the heavy capsule and the light limbs all gain the
    // same speed and fly off together.
    if (thrown.rigidBody) thrown.rigidBody->AddForce(velocityChange, engine::ForceMode::VelocityChange);
    for (const auto& joint : thrown.ragdollParts) {
        if (!joint) continue;
        if (auto* limb = joint->GetComponent<engine::Rigidbody>())
            limb->AddForce(velocityChange, engine::ForceMode::VelocityChange);
        for (auto* collider : joint->gameObject().GetComponents<engine::Collider>())
            collider->SetEnabled(false);
    }
}

}  // namespace

// ---------------------------------------------------------------- attacks

void PlayerController::PlayerAttack() {
    if (!isActive || isKnockDown || isRolledBack) return;
    FaceOpponentInReach();
    engine::anim::Animator* animator = myAnimator.get();
    if (!isMeleeWeaponEquipped) {
        const char* attack = engine::Random::Range(0, 2) == 0 ? "HeadAttack" : "HandAttack";
        if (animator && !isPlayingOnAnyLayer(attack)) {
            animator->SetTrigger(attack);
            Constant::LogDesignEvent("Gameplay:player:playerAttacked");
        }
    } else if (animator && !isPlayingOnAnyLayer("MeleeAttack") && !isMeleeAttacking) {
        isMeleeAttacking = true;
        animator->SetTrigger("MeleeAttack");
        Constant::LogDesignEvent("Gameplay:player:playerAttacked");
    }
    if (PreferenceManager::IsTutorialLevel()) TellTutorialOfAttack();
    if (isRotationActive) StartRoutine(RotateJoint());
}

// A blow thrown with the stick at rest turns the fighter towards the nearest opponent close by
// that stands beside or behind it. Side by side, a punch straight ahead swings at the air, and a
// short tap of the stick turns the body only part of the way: a new player kept punching next to
// the tutorial's dummy without ever hitting it. Facing it, one step forward brings it in reach.
void PlayerController::FaceOpponentInReach() {
    if (isRotationActive || !physicsJoint || !rigidBody || Grabbing || GrabbedByOthers) return;
    if (std::abs(horizontal) >= 0.5f || std::abs(vertical) >= 0.5f) return;
    const engine::Vector3 me = rigidBody->transform().position();
    engine::Vector3 toBest{0, 0, 0};
    float bestDistance = faceOpponentReach;
    for (Controller* other : engine::World::Current().FindObjectsOfType<Controller>()) {
        if (other == this || other->isAlreadyLeaderBoardListUpdated || other->grabByOther ||
            other->IsKnockedDownBot())
            continue;
        engine::Vector3 to = other->transform().position() - me;
        if (std::abs(to.y) > 1.5f) continue;
        to.y = 0;
        const float distance = engine::math::Magnitude(to);
        if (distance < 0.05f || distance >= bestDistance) continue;
        bestDistance = distance;
        toBest = to / distance;
    }
    if (toBest == engine::Vector3(0, 0, 0)) return;
    engine::Vector3 forward = rigidBody->transform().forward();
    forward.y = 0;
    forward = engine::math::Normalized(forward);
    if (engine::math::Angle(forward, toBest) < 30) return;  // already facing it
    const float yaw = engine::math::EulerAngles(engine::math::LookRotation(toBest)).y;
    physicsJoint->targetRotation = glm::inverse(engine::math::AngleAxis(yaw, {0, 1, 0}));
}

// The spin of the "rotateAttack" mode: the facing runs ahead by a growing amount each frame.
engine::Routine PlayerController::RotateJoint() {
    while (true) {
        // With the default 90 per second and a limit of 45 the spin lasts about half a second. At
        // 60 frames per second the amount grows by 1.5 a frame and is added to the heading each
        // time: 1.5, 3, 4.5 and so on, about 744 degrees over 31 frames.
        rotateAmount += rotateAmoutSpeed * engine::Time::deltaTime();
        if (physicsJoint) {
            const float heading = Heading(physicsJoint->targetRotation);
            physicsJoint->targetRotation = engine::math::Euler(0, heading + rotateAmount, 0);
        }
        if (rotateAmount > rotationControlVal) {
            // Left above the limit, the amount would end the next spin after its first step.
            rotateAmount = 0;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void PlayerController::PlayerFlyingKick() {
    if (!isActive || isKnockDown || isRolledBack) return;
    if (myAnimator && !isPlayingOnAnyLayer("FlyingKick")) myAnimator->SetTrigger("FlyingKick");
}

// Raises the flag without playing anything. While it is up, PlayerAttack refuses a new swing with
// a melee weapon.
void PlayerController::PlayerMeleeAttack() {
    if (!isMeleeAttacking) isMeleeAttacking = true;
}

// Opens the weapon's strike for half a second; the routine closes it again, so it has to be left
// running until then.
void PlayerController::Attack() {
    WeaponColliderActive(true);
    StartRoutine(WeaponColliderActivedelay());
}

engine::Routine PlayerController::WeaponColliderActivedelay() {
    co_await engine::WaitForSeconds(0.5);
    WeaponColliderActive(false);
}

void PlayerController::GetHit() {
    if (myAnimator) myAnimator->SetTrigger("GotHit");
}

void PlayerController::WeaponDamageOverride(int damage) {
    // The damage is held in two places, the weapon in hand and the handler, and either may be
    // absent, so each is set on its own.
    if (meleeWeapon) meleeWeapon->damage = damage;
    if (weaponHandler) weaponHandler->weaponDamage = damage;
}

void PlayerController::Throw() {
    Logger::Log("Throw");
    Controller::Throw();
    if (weaponHandler) weaponHandler->disableAllWeapons();
    // From here on PlayerAttack picks the bare-handed blows again.
    isMeleeWeaponEquipped = false;
    // Empty hands strike with the bare-handed volume again, so its object comes back too.
    if (NormalAttackCollider) NormalAttackCollider->gameObject().SetActive(true);
}

void PlayerController::ForcedBack(engine::Vector3 attackerPosition) {
    if (!canForcedBack) return;
    Controller::ForcedBack(attackerPosition);
    if (!rigidBody) return;
    const engine::Vector3 direction = engine::math::Normalized(transform().position() - attackerPosition);
    const engine::Vector3 v = rigidBody->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A slow or standing fighter gets the stronger push: at speed 2 the impulse is 3.5, at speed 6
    // it is 1.5. The vertical speed counts too, so a falling fighter may get the weaker one.
    const float magnitude = speed < 3 ? 3.5f : 1.5f;
    rigidBody->AddForce(direction * magnitude, engine::ForceMode::Impulse);
    // For half a second the stick is not read and jumps, attacks and kicks are refused. A fighter
    // without a body has returned above and never enters this state.
    isRolledBack = true;
    Invoke("RolledBackDeactivate", 0.5f);
}

void PlayerController::RolledBackDeactivate() {
    isRolledBack = false;
}

// ---------------------------------------------------------------- throw points

void PlayerController::ThrowGrabbedPlayer(engine::Vector3 throwPointAngles) {
    // isEliminateButtonClick works as a latch: a throw point that reports again during the same
    // throw is ignored until the fighter leaves the point or UnGrabbingScenerio has finished.
    if (!Grabbing || GrabbedByOthers || isEliminateButtonClick) return;
    // Must be stored before EliminateOpponent, which turns the body towards these angles.
    _BoundryCollider = throwPointAngles;
    isEliminateButtonClick = true;
    EliminateOpponent();
}

void PlayerController::ExitFromBoundryCollider() {
    _BoundryCollider = {0, 0, 0};
    isEliminateButtonClick = false;
}

void PlayerController::EliminateOpponent() {
    isEliminatedButtonClicked(false);
    if (PreferenceManager::IsTutorialLevel()) {
        engine::Raise(TutorialInstruction{false});
        Invoke("TurorialCheck", 1.5f);
    }
    if (!_GrabbedOpponent) {
        UnGrab();
        return;
    }
    RotatePlayerTowardFacing();
    Invoke("ThrowScenerioAfterDelay", 2 * rotationDelay);
}

void PlayerController::RotatePlayerTowardFacing() {
    isThrowing = true;
    if (!rigidBody) return;
    engine::Ref<PlayerController> self(this);
    engine::tween::DORotate(rigidBody->transform(), _BoundryCollider, rotationDelay, true)
        .SetEase(engine::tween::Ease::InOutQuad)
        .OnComplete([self] {
            // The heading is negated because the joint stores the inverse of the facing, as in
            // PlayerMovement: a body at heading 90 gets a target of -90. Without this the joint
            // would pull the body back to its old facing.
            if (!self || !self->physicsJoint || !self->rigidBody) return;
            // The joint holds the new facing from now on.
            self->physicsJoint->targetRotation =
                engine::math::Euler(0, -Heading(self->rigidBody->transform().rotation()), 0);
        });
}

void PlayerController::ThrowScenerioAfterDelay() {
    if (_GrabbedOpponent) {
        if (auto* thrown = _GrabbedOpponent->GetComponent<Controller>()) {
            thrown->transform().SetParent(nullptr, true);
            thrown->DropCarried();
            if (thrown->healthSystem) thrown->healthSystem->StopHealthSystemRoutines();
            if (auto* body = thrown->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
            thrown->StopAllRoutines();
            if (thrown->bodyCollider) {
                thrown->bodyCollider->SetTrigger(true);
                thrown->bodyCollider->SetEnabled(true);
            }
            MarkThrownBotEliminated(*thrown);
            if (!PreferenceManager::IsTutorialLevel()) engine::Raise(FighterOut{*thrown});
            thrown->isAlreadyLeaderBoardListUpdated = true;
            ++noOfKills;
            Invoke("CheckCrownScenerio", 1);
            Fling(*thrown, transform().forward() * 3.0f + transform().up() * 8.0f);
            engine::World::Current().Destroy(&thrown->gameObject(), 5);
        }
    }
    UnGrab();
}

void PlayerController::UnGrab() {
    isEliminatedButtonClicked(false);
    StartRoutine(UnGrabbingScenerio());
}

engine::Routine PlayerController::UnGrabbingScenerio() {
    if (myAnimator && myAnimator->HasParameter("Carry")) myAnimator->SetBool("Carry", false);
    // Cleared together with the reference below. If Grabbing stayed true with an empty reference,
    // Update would call UnGrab on each frame.
    Grabbing = false;
    _GrabbedOpponent = nullptr;
    // The hands are free at once, but the throw itself winds down for another second: until then
    // isThrowing, the stored angles and the latch remain set, and ThrowGrabbedPlayer cannot start
    // another throw.
    co_await engine::WaitForSeconds(1);
    if (rigidBody) rigidBody->SetKinematic(false);
    isThrowing = false;
    _BoundryCollider = {0, 0, 0};
    isEliminateButtonClick = false;
}

void PlayerController::isEliminatedButtonClicked(bool show) {
    engine::Raise(HudEliminateButton{show});
}

void PlayerController::TurorialCheck() {
    if (!PreferenceManager::IsTutorialLevel()) return;
    engine::Raise(TutorialCompleted{});
    Constant::LogDesignEvent("Tutorial:End");
    Constant::LogProgressionEvent(Constant::GAProgressionStatus::Complete, 0,
                                  Constant::Phase + std::to_string(PreferenceManager::TotalNoOfSession()),
                                  Constant::World, Constant::Point);
    PreferenceManager::UpdateNoOfSessionPlayed();
    PreferenceManager::TutorialSetter();
    Logger::Log("Turtorial COmpleted");
}

bool PlayerController::isPlayingOnAnyLayer(const std::string& stateName) const {
    if (!myAnimator) return false;
    // An attack can run on one layer while DirectionMotion runs on another, so asking a single
    // layer could miss it and trigger the attack twice. A state that has played through is passed
    // over, which lets the same attack be triggered again.
    for (int layer = 0; layer < myAnimator->layerCount(); ++layer) {
        const engine::anim::AnimatorStateInfo info = myAnimator->GetCurrentAnimatorStateInfo(layer);
        if (info.IsName(stateName) && info.normalizedTime < 1) return true;
    }
    return false;
}
