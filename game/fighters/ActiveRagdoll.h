#pragma once
// The physical side of an animal's body, on the fighter's own object (next to the capsule).
//
// Every limb's joint is driven towards its bone (CopyLimb); this component sets how hard.
// Standing and running the drives are firm, so the body follows the animation with a little
// lag; a blow or a hard landing softens them for a moment and kicks the trunk, so the body
// wobbles and recovers. While the animator's "KnockDown" or "Dead" bool is set the body goes
// limp: the drives drop to a whisper, the capsule may tip over and the limbs flop onto the
// ground. When the bool clears the capsule rights itself and the drives come back, so the
// fighter stands up again. The game code only sets the animator's bools; `GoLimp` and
// `StandUp` are there for callers that want the body without the animation.
//
// A calm fighter (standing, running, jumping, attacking bare-handed: no wobble, not down, not
// carried, carrying, thrown or launched, not swinging a weapon) would spend most of the physics
// step's solver on joints that only hold the animated pose. So after `calmDelay` seconds of calm
// the limbs become kinematic and chase that pose each step, their joints suspended, and leave
// collision detection (blows and grabs land on the capsule anyway; a weapon in hand rides the
// hand): one trap sense on the body, a kinematic box round the limbs' reach, stands in for
// them, so the traps and props that would have met a limb meet the fighter all the same. The
// moment the calm ends they are the jointed ragdoll again, colliding, moving with the speed of
// their last placements; an armed swing is always the jointed arm's, since what the blade
// reaches depends on it.
//
// A body lying limp (knocked down, or dead until it is removed) flops onto the ground as a full
// ragdoll; once every limb has lain nearly still for `restDelay` seconds it is held where it lies,
// kinematic and out of the solver, riding the capsule. Whatever disturbs it (a blow, the capsule
// pushed or picked up, a trap or prop touching a limb, getting up) makes it the jointed ragdoll
// again from exactly that pose, so nothing jumps.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

class Controller;

class ActiveRagdoll : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> body;  // the capsule
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<engine::ConfigurableJoint> turnJoint;  // the player's turning joint, off while limp
    engine::Ref<engine::Rigidbody> trunk;              // the limb a blow kicks
    std::vector<engine::Ref<engine::ConfigurableJoint>> limbs;
    // Kinematic, detecting collisions only while the limbs do not (see above); may be absent.
    engine::Ref<engine::Rigidbody> trapSense;
    float limpStrength = 0.04f;    // share of each drive left while limp
    float wobbleStrength = 0.08f;  // share of each drive right after a blow
    float wobbleTime = 0.5f;       // seconds back to full strength
    float standUpTime = 0.45f;     // seconds to get back on the feet
    float standingHeight = 0.7f;   // capsule centre above the ground when up
    float calmDelay = 0.4f;        // seconds of calm before the limbs follow the pose kinematically
    float settleTime = 0.15f;      // seconds over which they ease onto their places from where they were
    // The kinematic limbs chase the pose the way their drives would: a little behind, swinging
    // a little past it (angular frequency in radians per second, share of critical damping).
    float followFrequency = 14;
    float followDamping = 0.5f;
    float launchSpeed = 10;  // m/s of the capsule above which it was flung, not running
    // A lying body counts as still once no limb has strayed `restDrift` metres from where it was
    // for `restDelay` seconds (a limp limb keeps trembling on the ground a little, to no visible
    // effect); held, it is let go when the capsule moves faster than `wakeSpeed` (m/s) or turns
    // faster than `wakeSpin` (rad/s).
    float restDrift = 0.03f;
    float lyingDamping = 0.5f;  // share of each drive's damping once a limp body has come down
    float restDelay = 0.5f;
    float wakeSpeed = 0.35f;
    float wakeSpin = 2;
    uint32_t groundMask = 1;  // layers the stand-up looks for the ground on
    // Things over the fighter (health bar, name, emoji) that stay above the capsule's centre
    // in the world's up even while the capsule lies on the ground.
    std::vector<engine::Ref<engine::Transform>> overhead;

    bool isLimp() const { return limp_; }
    bool isStandingUp() const { return standingUp_; }
    bool limbsKinematic() const { return kinematic_; }
    // Lying still, held out of the solver (limbsKinematic() is then true as well).
    bool limbsAtRest() const { return kinematic_ && resting_; }
    // Something other than the ground met one of the limbs: a held body takes its joints back.
    void LimbTouched() { touched_ = true; }
    void GoLimp();
    void StandUp();
    // A blow from `from` (world position), 0..1: drives soften and the trunk is kicked away.
    void Wobble(const engine::Vector3& from, float amount);

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // Damping falls with the spring as a rule: a softened limb swings through instead of being held.
    void ApplyStrength(float share, float damp);
    void StepStandUp();
    void WatchHitsAndLandings();
    void CarryLimbs();
    bool IsCalm() const;
    bool Swinging() const;
    void LimbsKinematic();
    void LimbsDynamic();
    void FollowPose();
    bool FreezeLimbs();
    bool CanRest() const;
    bool LimbsStayed() const;
    void MarkStill();
    bool Disturbed() const;
    void LimbsAtRest();
    void HoldRest();

    // A limb's rest placement under its parent limb, and its last two placements in the
    // world while kinematic (the speed it is given back when it turns dynamic again).
    struct Limb {
        engine::Vector3 restPosition{0, 0, 0};
        engine::Quaternion restRotation{1, 0, 0, 0};
        engine::Vector3 fromPosition{0, 0, 0};
        engine::Vector3 spin{0, 0, 0};  // relative to the parent limb, in its axes
        engine::Vector3 lastPosition{0, 0, 0}, previousPosition{0, 0, 0};
        engine::Quaternion lastRotation{1, 0, 0, 0}, previousRotation{1, 0, 0, 0};
    };

    engine::Ref<Controller> controller_;
    std::vector<engine::JointDrive> firm_;
    std::vector<Limb> poses_;
    std::vector<engine::Vector3> overheadOffsets_;
    engine::JointDrive turnDrive_;
    float radius_ = 0;  // the capsule's, standing
    float halfHeight_ = 0;
    bool limp_ = false;
    // The animator's bools this body reads every step, found by name once.
    engine::anim::AnimatorParameterId knockDown_{"KnockDown"}, dead_{"Dead"}, carry_{"Carry"},
        throw_{"Throw"};
    bool standingUp_ = false;
    float standUpElapsed_ = 0;
    float wobbleLeft_ = 0;
    float strength_ = 1;
    float damping_ = 1;
    float wobbleShare_ = 1;
    float lastHealth_ = -1;
    float lastVerticalSpeed_ = 0;
    bool kinematic_ = false;
    float calmFor_ = 0;
    float settled_ = 1;  // 0..1 of the ease onto the animated pose
    bool resting_ = false;
    bool touched_ = false;
    float stillFor_ = 0;
    std::vector<engine::Vector3> stillFrom_;  // where each limb was when the stillness began
    float restHealth_ = -1;
};

// On each limb and on the trap sense: tells the body when something meets the limb, so a body
// held at rest wakes up when a trap or a prop reaches it (the ground, a static, says nothing).
class RagdollLimbContact : public engine::Behaviour {
public:
    engine::Ref<ActiveRagdoll> ragdoll;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
