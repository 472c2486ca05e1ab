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
    float limpStrength = 0.04f;    // share of each drive left while limp
    float wobbleStrength = 0.08f;  // share of each drive right after a blow
    float wobbleTime = 0.5f;       // seconds back to full strength
    float standUpTime = 0.45f;     // seconds to get back on the feet
    float standingHeight = 0.7f;   // capsule centre above the ground when up
    uint32_t groundMask = 1;       // layers the stand-up looks for the ground on
    // Things over the fighter (health bar, name, emoji) that stay above the capsule's centre
    // in the world's up even while the capsule lies on the ground.
    std::vector<engine::Ref<engine::Transform>> overhead;

    bool isLimp() const { return limp_; }
    bool isStandingUp() const { return standingUp_; }
    void GoLimp();
    void StandUp();
    // A blow from `from` (world position), 0..1: drives soften and the trunk is kicked away.
    void Wobble(const engine::Vector3& from, float amount);

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void ApplyStrength(float share);
    void StepStandUp();
    void WatchHitsAndLandings();
    void CarryLimbs();

    engine::Ref<Controller> controller_;
    std::vector<engine::JointDrive> firm_;
    std::vector<engine::Vector3> overheadOffsets_;
    engine::JointDrive turnDrive_;
    float radius_ = 0;  // the capsule's, standing
    float halfHeight_ = 0;
    bool limp_ = false;
    bool standingUp_ = false;
    float standUpElapsed_ = 0;
    float wobbleLeft_ = 0;
    float strength_ = 1;
    float wobbleShare_ = 1;
    float lastHealth_ = -1;
    float lastVerticalSpeed_ = 0;
};
