/*
 * Drives the player's fighter from a joystick. Update settles grabbing, casts a ray for the
 * ground, reads the stick into horizontal and vertical and steps the animation blends. FixedUpdate
 * turns those same two fields into a camera-relative velocity and a joint target that swings the
 * body round to its heading. Start raises an event carrying the joystick reference so that a HUD
 * can fill it in. While the fighter is knocked down, dead or rolled back, FixedUpdate does not
 * steer it.
 */
#include "game/fighters/PlayerController.h"

#include <cmath>

#include "engine/core/Callables.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/WeaponHandler.h"
#include "game/shared/Constant.h"
#include "game/shared/MainCamera.h"
#include "game/shared/PreferenceManager.h"

ENGINE_CALLABLE(PlayerController, PlayerJump);
ENGINE_CALLABLE(PlayerController, rotatePlayer);

namespace {

// One half-step per frame towards the stick's sign; exactly 0 snaps back to 0.
float StepBlend(float blend, float axis) {
    // From rest a held stick reaches full blend in two frames (0, 0.5, 1), and a reversal from -1
    // to 1 takes four. Half steps from 0 land exactly on the limits, so the blend stays within -1
    // to 1.
    if (axis > 0 && blend < 1) return blend + 0.5f;
    if (axis < 0 && blend > -1) return blend - 0.5f;
    if (axis == 0 && blend != 0) return 0;
    return blend;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void PlayerController::Awake() {
    Controller::Awake();
    if (ragdollPlayer)
        if (auto* joint = ragdollPlayer->GetComponent<engine::ConfigurableJoint>()) physicsJoint = joint;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>())
        ownCapsule = {capsule->center(), capsule->radius(), capsule->height()};
    canJump = true;
    cachedMoveSpeed = moveSpeed;
    // While this is set, PlayerMovement still moves the body but leaves its facing alone.
    isRotationActive = Constant::rotateAttack;
    if (auto* hand = GetComponent<WeaponHandler>()) weaponHandler = hand;
}

void PlayerController::Start() {
    Controller::Start();
    engine::Raise(HudJoystickWanted{joystick});
}

void PlayerController::Update() {
    if (!isActive) return;
    // The one carried was destroyed in the hands (a bot a trap launched is removed when it comes
    // down): the hands are free again, or nobody could ever be picked up.
    if (Grabbing && !_GrabbedOpponent) UnGrab();
    WatchTrapCloseUp();
    GrabInRange();
    // A fighter held by another keeps the last grounded result.
    if (!GrabbedByOthers) {
        auto& physics = engine::PhysicsWorld::Of(world());
        isGrounded = physics.Raycast(transform().position(), -transform().up(), hit, HeightCheck);
    }
    if (!ragdollMode && !isRolledBack) PlayerInput();
    if (ragdollPlayer && ragdollPlayer->activeInHierarchy() && !isKnockDown && !isRolledBack)
        PlayerAnimations();
}

void PlayerController::FixedUpdate() {
    if (isKnockDown || isDead || isRolledBack) return;
    PlayerMovement();
}

// ---------------------------------------------------------------- movement

void PlayerController::PlayerInput() {
    MobileInput();
}

void PlayerController::MobileInput() {
    // With no joystick the axes keep their previous values.
    if (joystick) {
        horizontal = joystick->Horizontal();
        vertical = joystick->Vertical();
    }
    InputDirection = {horizontal, vertical};
    if (!myAnimator) return;
    myAnimator->SetFloat("BlendVertical", StepBlend(myAnimator->GetFloat("BlendVertical"), vertical));
    myAnimator->SetFloat("BlendHorizontal", StepBlend(myAnimator->GetFloat("BlendHorizontal"), horizontal));
}

void PlayerController::PlayerAnimations() {
    if (!isActive || ragdollMode || !isGrounded || !canJump || !myAnimator) return;
    if (!isPlaying(myAnimator.get(), "DirectionMotion")) myAnimator->Play("DirectionMotion");
}

void PlayerController::PlayerMovement() {
    if (!rigidBody) return;
    Direction = {horizontal, 0, vertical};
    // Relative to the camera's view: its right is the stick's right, its forward flattened.
    if (engine::GameObject* cam = MainCameraObject()) {
        Direction = cam->transform().TransformDirection(Direction);
        Direction.y = 0;
    }
    const engine::Vector3 v = rigidBody->velocity();
    // Either axis at half deflection is enough to move. A lighter push, say 0.3, stops the body
    // but still turns it, since Direction is used further down.
    if (std::abs(horizontal) >= 0.5f || std::abs(vertical) >= 0.5f) {
        const engine::Vector3 goal(moveSpeed * Direction.x, v.y, moveSpeed * Direction.z);
        // The velocity changes by at most 0.8 per physics step, so starts and turns ramp up. The
        // goal reuses v.y, which leaves falling and jumping untouched.
        rigidBody->SetVelocity(engine::math::MoveTowards(v, goal, 0.8f));
    } else {
        rigidBody->SetVelocity({0, v.y, 0});
        rigidBody->SetAngularVelocity({0, 0, 0});
    }
    Direction = engine::math::Normalized(Direction);
    // With the stick at rest there is no heading to face, so the joint keeps its last target.
    if (engine::math::Magnitude(Direction) <= 0) return;
    // Changes only the facing; the velocity was already set from the stick.
    if (_BoundryCollider != engine::Vector3(0, 0, 0)) Direction = _BoundryCollider;
    if (isRotationActive || !physicsJoint) return;
    const float yaw = engine::math::EulerAngles(engine::math::LookRotation(Direction)).y;
    const engine::Quaternion target = engine::math::AngleAxis(yaw + rotateAmount, {0, 1, 0});
    // Each step covers a fraction of the angle left, so the turn eases in: with a step of 0.02 s
    // and a turnSpeed of 10 it would be a fifth.
    physicsJoint->targetRotation = engine::math::Slerp(physicsJoint->targetRotation, glm::inverse(target),
                                                       engine::Time::deltaTime() * turnSpeed);
}

void PlayerController::PlayerJump() {
    if (!isActive || isKnockDown || isDead || isRolledBack || !canJump) return;
    // Blocks a second jump and also stops PlayerAnimations from playing the motion state over the
    // jump.
    canJump = false;
    if (myAnimator) myAnimator->SetTrigger("Jump");
    if (!rigidBody) return;
    const engine::Vector3 v = rigidBody->velocity();
    // Scaled by how upright the body is: a lean of 60 degrees halves the jump speed. Sideways
    // speed carries over.
    rigidBody->SetVelocity({v.x, transform().up().y * jumpForce, v.z});
}

void PlayerController::rotatePlayer(float angle) {
    if (!physicsJoint) return;
    physicsJoint->targetRotation =
        engine::math::Slerp(physicsJoint->targetRotation, engine::math::AngleAxis(angle, {0, 1, 0}),
                            engine::Time::deltaTime() * turnSpeed);
}

bool PlayerController::isPlaying(const engine::anim::Animator* animator, const std::string& stateName) const {
    if (!animator) return false;
    const engine::anim::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(animLayer);
    // A state past its first full pass counts as not playing, which makes PlayerAnimations start
    // it again.
    return info.IsName(stateName) && info.normalizedTime < 1;
}
