#include "game/fighters/ActiveRagdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/fighters/Controller.h"

namespace {

bool Flag(const engine::anim::Animator& a, const engine::anim::AnimatorParameterId& id) {
    return a.HasParameter(id) && a.GetBool(id);
}

// The upper body's state of an armed swing, the player's and the bots' alike.
const std::string kSwing = "MeleeAttack";

constexpr uint32_t kUpright =
    engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ;

// The spin that turns `from` into `to` in `dt` seconds, world axes.
engine::Vector3 SpinBetween(const engine::Quaternion& from, const engine::Quaternion& to, float dt) {
    engine::Quaternion d = to * glm::inverse(from);
    if (d.w < 0) d = -d;
    const engine::Vector3 axis(d.x, d.y, d.z);
    const float s = engine::math::Magnitude(axis);
    if (s < 1e-7f) return {0, 0, 0};
    return axis / s * (2 * std::atan2(s, d.w) / dt);
}

}  // namespace

void ActiveRagdoll::Start() {
    controller_ = GetComponent<Controller>();
    firm_.clear();
    for (auto& j : limbs) firm_.push_back(j ? j->angularDrive : engine::JointDrive{});
    if (turnJoint) turnDrive_ = turnJoint->angularDrive;
    if (controller_ && controller_->healthSystem) lastHealth_ = controller_->healthSystem->currentHealth;
    overheadOffsets_.clear();
    for (auto& t : overhead) overheadOffsets_.push_back(t ? t->localPosition() : engine::Vector3(0, 0, 0));
    // Built in the rest pose: this is where the joints hold each limb under its parent.
    poses_.assign(limbs.size(), Limb{});
    for (size_t i = 0; i < limbs.size(); ++i)
        if (limbs[i]) {
            poses_[i].restPosition = limbs[i]->transform().localPosition();
            poses_[i].restRotation = limbs[i]->transform().localRotation();
        }
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        radius_ = capsule->radius();
        halfHeight_ = std::max(radius_, capsule->height() * 0.5f);
    }
}

void ActiveRagdoll::LateUpdate() {
    // The offsets are from the standing body; a body lying on the ground, or held across a bot's
    // shoulders, reaches less far up, and its name and health bar come down with its top.
    const float up = std::abs(transform().up().y);
    const float reach = radius_ + (halfHeight_ - radius_) * std::min(1.0f, up);
    const engine::Vector3 centre = transform().position() - engine::Vector3(0, halfHeight_ - reach, 0);
    for (size_t i = 0; i < overhead.size() && i < overheadOffsets_.size(); ++i)
        if (overhead[i]) overhead[i]->SetPosition(centre + overheadOffsets_[i]);
}

void ActiveRagdoll::FixedUpdate() {
    if (animator) {
        const bool down = Flag(*animator, knockDown_) || Flag(*animator, dead_);
        if (down && !limp_) GoLimp();
        if (!down && limp_) StandUp();
    }
    if (standingUp_) StepStandUp();
    if (!limp_ && !standingUp_) {
        WatchHitsAndLandings();
        CarryLimbs();
    }
    const float dt = engine::Time::fixedDeltaTime;
    if (resting_ && Disturbed()) LimbsDynamic();
    if (!IsCalm()) {
        calmFor_ = 0;
        if (!resting_) {
            LimbsDynamic();
            if (!CanRest() || (stillFor_ > 0 && !LimbsStayed())) {
                stillFor_ = 0;
            } else {
                if (stillFor_ <= 0) MarkStill();
                stillFor_ += dt;
            }
            if (stillFor_ >= restDelay) LimbsAtRest();
        }
    } else if (!kinematic_ && (calmFor_ += dt) >= calmDelay) {
        LimbsKinematic();
    }
    touched_ = false;
    if (kinematic_) {
        if (resting_)
            HoldRest();
        else
            FollowPose();
    }

    float share = 1;
    if (limp_) {
        share = limpStrength;
    } else if (standingUp_) {
        share = limpStrength + (1 - limpStrength) * std::min(1.0f, standUpElapsed_ / standUpTime);
    } else if (wobbleLeft_ > 0) {
        wobbleLeft_ = std::max(0.0f, wobbleLeft_ - engine::Time::fixedDeltaTime);
        const float back = 1 - wobbleLeft_ / wobbleTime;  // 0 right after the blow, 1 recovered
        share = wobbleShare_ + (1 - wobbleShare_) * back * back;
    }
    // Down on the ground (the capsule has stopped), the limp limbs are damped at the joints so
    // they come to lie instead of trembling on for seconds; the fall itself stays floppy.
    const bool landed =
        limp_ && CanRest() && glm::dot(body->velocity(), body->velocity()) < wakeSpeed * wakeSpeed;
    const float damp = landed ? std::max(share, lyingDamping) : share;
    if (std::abs(share - strength_) > 1e-4f || std::abs(damp - damping_) > 1e-4f) ApplyStrength(share, damp);
}

// The game moves the fighter by setting the capsule's velocity. Left to the joints, the limbs
// would take a share of every change and the fighter would answer the stick sluggishly; so
// whatever changed the capsule's velocity since the last step (the hips, pinned under it,
// still move as the step left them) is given to the whole body at once.
void ActiveRagdoll::CarryLimbs() {
    if (!body || body->isKinematic() || limbs.empty() || !limbs[0]) return;
    auto* hips = limbs[0]->GetComponent<engine::Rigidbody>();
    if (!hips || hips->isKinematic()) return;
    const engine::Vector3 change = body->velocity() - hips->velocity();
    if (glm::dot(change, change) < 1e-6f) return;
    for (auto& j : limbs)
        if (j)
            if (auto* rb = j->GetComponent<engine::Rigidbody>(); rb && !rb->isKinematic())
                rb->SetVelocity(rb->velocity() + change);
}

void ActiveRagdoll::ApplyStrength(float share, float damp) {
    strength_ = share;
    damping_ = damp;
    for (size_t i = 0; i < limbs.size() && i < firm_.size(); ++i) {
        if (!limbs[i]) continue;
        engine::JointDrive d = firm_[i];
        d.positionSpring *= share;
        d.positionDamper *= damp;
        limbs[i]->angularDrive = d;
    }
}

bool ActiveRagdoll::IsCalm() const {
    if (limp_ || standingUp_ || wobbleLeft_ > 0 || strength_ < 1) return false;
    // Tipping over, held by someone or launched by a trap: not on its own feet. (A bot's capsule
    // is kinematic while it walks the navigation mesh: that alone says nothing.)
    if (!body || (body->constraints() & kUpright) != kUpright) return false;
    if (controller_ && (controller_->grabByOther || controller_->collideWithProp)) return false;
    // An armed swing is the jointed arm's: its blade reaches further and faster than a limb on
    // the animated pose would, and what it hits depends on that. Between swings the weapon only
    // rides the hand.
    if (controller_ && controller_->isMeleeWeaponEquipped && Swinging()) return false;
    // Carrying someone, or throwing: the arms take the weight.
    if (animator && (Flag(*animator, carry_) || Flag(*animator, throw_))) return false;
    const engine::Vector3 v = body->velocity();
    return glm::dot(v, v) < launchSpeed * launchSpeed;
}

bool ActiveRagdoll::Swinging() const {
    if (controller_ && controller_->MeleeWeaponCollider && controller_->MeleeWeaponCollider->enabled())
        return true;
    if (!animator) return false;
    for (int layer = 0; layer < animator->layerCount(); ++layer)
        if (animator->GetCurrentAnimatorStateInfo(layer).IsName(kSwing) ||
            animator->GetNextAnimatorStateInfo(layer).IsName(kSwing))
            return true;
    return false;
}

void ActiveRagdoll::LimbsKinematic() {
    if (!FreezeLimbs()) return;
    settled_ = 0;
}

// Every limb kinematic where it is, its joint suspended, its motion of the moment kept as the
// history a later release starts from. False (and nothing changes) when the limbs are already
// held, by this body or by someone else.
bool ActiveRagdoll::FreezeLimbs() {
    if (kinematic_ || poses_.size() != limbs.size()) return false;
    for (auto& j : limbs)
        if (!j || !j->GetComponent<engine::Rigidbody>() ||
            j->GetComponent<engine::Rigidbody>()->isKinematic())
            return false;  // someone else holds the limbs; leave them be
    const float dt = engine::Time::fixedDeltaTime;
    for (size_t i = 0; i < limbs.size(); ++i) {
        auto* rb = limbs[i]->GetComponent<engine::Rigidbody>();
        engine::Transform& t = limbs[i]->transform();
        Limb& p = poses_[i];
        p.fromPosition = t.localPosition();
        // The follow starts with the swing the limb has relative to its parent.
        engine::Rigidbody* parent = limbs[i]->connectedBody.get();
        const engine::Vector3 parentSpin = parent ? parent->angularVelocity() : engine::Vector3(0, 0, 0);
        const engine::Quaternion parentRotation =
            t.parent() ? t.parent()->rotation() : engine::Quaternion(1, 0, 0, 0);
        p.spin = glm::inverse(parentRotation) * (rb->angularVelocity() - parentSpin);
        // The history starts with the motion the limb has now, so a blow right away moves it on.
        p.lastPosition = t.position();
        p.lastRotation = t.rotation();
        p.previousPosition = p.lastPosition - rb->velocity() * dt;
        const engine::Vector3 w = rb->angularVelocity();
        const float speed = engine::math::Magnitude(w);
        p.previousRotation =
            speed > 1e-6f ? glm::angleAxis(-speed * dt, w / speed) * p.lastRotation : p.lastRotation;
        limbs[i]->SetSuspended(true);
        rb->SetKinematic(true);
        rb->SetDetectCollisions(false);
    }
    // The traps, kinematic too, meet the sense where they would have met a limb.
    if (trapSense) trapSense->SetDetectCollisions(true);
    kinematic_ = true;
    return true;
}

bool ActiveRagdoll::CanRest() const {
    if (!limp_ || standingUp_ || !body || body->isKinematic()) return false;
    return !(controller_ && controller_->grabByOther);
}

// Every limb still within `restDrift` of where it was when the stillness began.
bool ActiveRagdoll::LimbsStayed() const {
    if (stillFrom_.size() != limbs.size()) return false;
    for (size_t i = 0; i < limbs.size(); ++i)
        if (!limbs[i] || engine::math::Distance(limbs[i]->transform().position(), stillFrom_[i]) >= restDrift)
            return false;
    return true;
}

void ActiveRagdoll::MarkStill() {
    stillFrom_.clear();
    for (auto& j : limbs) stillFrom_.push_back(j ? j->transform().position() : engine::Vector3(0, 0, 0));
}

// What ends the hold on a body lying at rest.
bool ActiveRagdoll::Disturbed() const {
    if (!CanRest() || touched_) return true;
    if (controller_ && controller_->healthSystem &&
        controller_->healthSystem->currentHealth < restHealth_ - 0.01f)
        return true;
    const engine::Vector3 v = body->velocity(), w = body->angularVelocity();
    return glm::dot(v, v) > wakeSpeed * wakeSpeed || glm::dot(w, w) > wakeSpin * wakeSpin;
}

void ActiveRagdoll::LimbsAtRest() {
    if (!FreezeLimbs()) return;
    resting_ = true;
    touched_ = false;
    restHealth_ = controller_ && controller_->healthSystem ? controller_->healthSystem->currentHealth : -1;
}

// Held where they lay, the limbs ride the capsule; their history follows them, so a release
// hands them the capsule's motion (nothing, as a rule). The capsule alone, without the limbs'
// weight on its joint, would roll and creep over the ground: it is held too, all but its fall.
void ActiveRagdoll::HoldRest() {
    body->SetVelocity({0, body->velocity().y, 0});
    body->SetAngularVelocity({0, 0, 0});
    for (size_t i = 0; i < limbs.size() && i < poses_.size(); ++i) {
        if (!limbs[i]) continue;
        Limb& p = poses_[i];
        const engine::Transform& t = limbs[i]->transform();
        p.previousPosition = p.lastPosition;
        p.previousRotation = p.lastRotation;
        p.lastPosition = t.position();
        p.lastRotation = t.rotation();
    }
}

void ActiveRagdoll::LimbsDynamic() {
    if (!kinematic_) return;
    kinematic_ = false;
    resting_ = false;
    stillFor_ = 0;
    const float dt = engine::Time::fixedDeltaTime;
    for (size_t i = 0; i < limbs.size() && i < poses_.size(); ++i) {
        if (!limbs[i]) continue;
        auto* rb = limbs[i]->GetComponent<engine::Rigidbody>();
        if (!rb) continue;
        const Limb& p = poses_[i];
        rb->SetKinematic(false);
        rb->SetDetectCollisions(true);
        rb->SetVelocity((p.lastPosition - p.previousPosition) / dt);
        rb->SetAngularVelocity(SpinBetween(p.previousRotation, p.lastRotation, dt));
        limbs[i]->SetSuspended(false);
    }
    if (trapSense) trapSense->SetDetectCollisions(false);
}

// Each limb chases where its drive aims, relative to its parent limb: the rest pose turned by
// the inverse of the joint's target rotation, through a damped spring of its own (the parent's
// motion is already in the hierarchy). Parents come before their children in `limbs`.
void ActiveRagdoll::FollowPose() {
    const float dt = engine::Time::fixedDeltaTime;
    settled_ = std::min(1.0f, settled_ + dt / settleTime);
    const float ease = settled_ * settled_ * (3 - 2 * settled_);
    const float w0 = followFrequency;
    for (size_t i = 0; i < limbs.size() && i < poses_.size(); ++i) {
        if (!limbs[i]) continue;
        Limb& p = poses_[i];
        engine::Transform& t = limbs[i]->transform();
        const engine::Quaternion aim = p.restRotation * glm::inverse(limbs[i]->targetRotation);
        const engine::Quaternion now = t.localRotation();
        const engine::Vector3 miss = SpinBetween(now, aim, 1);  // radians, parent's axes
        p.spin += (miss * (w0 * w0) - p.spin * (2 * followDamping * w0)) * dt;
        engine::Quaternion next = now;
        const float turn = engine::math::Magnitude(p.spin) * dt;
        if (turn > 1e-7f) next = glm::normalize(glm::angleAxis(turn, p.spin / (turn / dt)) * now);
        t.SetLocalPositionAndRotation(
            ease < 1 ? engine::math::Lerp(p.fromPosition, p.restPosition, ease) : p.restPosition, next);
        p.previousPosition = p.lastPosition;
        p.previousRotation = p.lastRotation;
        p.lastPosition = t.position();
        p.lastRotation = t.rotation();
    }
}

void ActiveRagdoll::GoLimp() {
    if (limp_) return;
    LimbsDynamic();
    limp_ = true;
    standingUp_ = false;
    wobbleLeft_ = 0;
    if (turnJoint && !standingUp_) turnJoint->angularDrive = engine::JointDrive{0, 0, 0};
    if (!body || body->isKinematic()) return;
    // Let the capsule fall with the limbs: over backwards, as from a blow in the face.
    body->SetConstraints(engine::RigidbodyConstraints::None);
    const engine::Vector3 back = -transform().right();
    body->SetAngularVelocity(body->angularVelocity() + back * 4.0f);
}

void ActiveRagdoll::StandUp() {
    if (!limp_) return;
    limp_ = false;
    standingUp_ = true;
    standUpElapsed_ = 0;
}

void ActiveRagdoll::StepStandUp() {
    standUpElapsed_ += engine::Time::fixedDeltaTime;
    const engine::Vector3 worldUp(0, 1, 0);
    bool done = !body || body->isKinematic() || standUpElapsed_ >= 2 * standUpTime;
    float angle = 0;
    engine::Vector3 up = worldUp;
    if (!done) {
        up = transform().up();
        angle = engine::math::Angle(up, worldUp);
        done = angle < 2 && standUpElapsed_ >= standUpTime * 0.5f;
    }
    if (done) {
        standingUp_ = false;
        if (body && !body->isKinematic()) {
            // Upright again: only the heading is kept, the way the capsule runs.
            const engine::Vector3 f = transform().forward();
            const engine::Vector3 flat = engine::math::Normalized({f.x, 0, f.z});
            if (engine::math::Magnitude(flat) > 0) transform().SetRotation(engine::math::LookRotation(flat));
            body->SetAngularVelocity({0, 0, 0});
            body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                                 engine::RigidbodyConstraints::FreezeRotationZ);
        }
        if (turnJoint) turnJoint->angularDrive = turnDrive_;
        if (controller_ && controller_->healthSystem) lastHealth_ = controller_->healthSystem->currentHealth;
        lastVerticalSpeed_ = 0;
        return;
    }
    // Swing the capsule upright about the axis between its up and the world's, and lift it
    // back to standing height above whatever it lies on.
    body->SetConstraints(engine::RigidbodyConstraints::None);
    engine::Vector3 axis = glm::cross(up, worldUp);
    const float len = engine::math::Magnitude(axis);
    axis = len > 1e-5f ? axis / len : transform().right();
    const float rate = std::min(angle * engine::math::Deg2Rad / 0.12f, 12.0f);
    body->SetAngularVelocity(axis * rate);
    const engine::Vector3 p = transform().position();
    engine::RaycastHit ground;
    auto& physics = engine::PhysicsWorld::Of(world());
    float lift = 0;
    if (physics.Raycast(p + engine::Vector3(0, 0.5f, 0), {0, -1, 0}, ground, 3, groundMask))
        lift = std::clamp((ground.point.y + standingHeight - p.y) / 0.1f, 0.0f, 6.0f);
    const engine::Vector3 v = body->velocity();
    body->SetVelocity({v.x * 0.8f, std::max(v.y, lift), v.z * 0.8f});
}

void ActiveRagdoll::WatchHitsAndLandings() {
    if (controller_ && controller_->healthSystem) {
        const float h = controller_->healthSystem->currentHealth;
        if (lastHealth_ >= 0 && h < lastHealth_ - 0.01f) {
            Wobble(transform().position() + transform().forward(),
                   std::clamp((lastHealth_ - h) / 20, 0.35f, 1.0f));
            // The blow switched the hit sparks on; switching them off and on plays them again,
            // so every blow shows, not only the first.
            if (engine::GameObject* sparks = controller_->hitEffectVfx.get();
                sparks && sparks->activeSelf()) {
                sparks->SetActive(false);
                sparks->SetActive(true);
            }
        }
        lastHealth_ = h;
    }
    if (!body || body->isKinematic()) return;
    const float vy = body->velocity().y;
    if (lastVerticalSpeed_ < -3.5f && vy > -1)
        Wobble(transform().position() + engine::Vector3(0, 3, 0),
               std::clamp((-lastVerticalSpeed_ - 2) / 4, 0.3f, 0.9f));
    lastVerticalSpeed_ = vy;
}

void ActiveRagdoll::Wobble(const engine::Vector3& from, float amount) {
    if (limp_) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    LimbsDynamic();
    calmFor_ = 0;
    wobbleLeft_ = wobbleTime;
    wobbleShare_ = 1 + (wobbleStrength - 1) * amount;
    if (!trunk || trunk->isKinematic()) return;
    // Tip the trunk away from the blow; a blow from straight above (a landing) nods it forward.
    engine::Vector3 away = trunk->position() - from;
    away.y = 0;
    engine::Vector3 axis = engine::math::Magnitude(away) > 1e-3f
                               ? glm::cross(engine::Vector3(0, 1, 0), engine::math::Normalized(away))
                               : transform().right();
    trunk->AddTorque(axis * (16.0f * amount), engine::ForceMode::VelocityChange);
}

void RagdollLimbContact::OnCollisionEnter(const engine::Collision&) {
    if (ragdoll && ragdoll->limbsAtRest()) ragdoll->LimbTouched();
}
