#include "game/fighters/ActiveRagdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/fighters/Controller.h"

namespace {

bool Flag(const engine::anim::Animator& a, const char* name) {
    return a.HasParameter(name) && a.GetBool(name);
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
        const bool down = Flag(*animator, "KnockDown") || Flag(*animator, "Dead");
        if (down && !limp_) GoLimp();
        if (!down && limp_) StandUp();
    }
    if (standingUp_) StepStandUp();
    if (!limp_ && !standingUp_) {
        WatchHitsAndLandings();
        CarryLimbs();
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
    if (std::abs(share - strength_) > 1e-4f) ApplyStrength(share);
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

void ActiveRagdoll::ApplyStrength(float share) {
    strength_ = share;
    // Damping falls with the spring: a softened limb swings through instead of being held.
    const float damp = share;
    for (size_t i = 0; i < limbs.size() && i < firm_.size(); ++i) {
        if (!limbs[i]) continue;
        engine::JointDrive d = firm_[i];
        d.positionSpring *= share;
        d.positionDamper *= damp;
        limbs[i]->angularDrive = d;
    }
}

void ActiveRagdoll::GoLimp() {
    if (limp_) return;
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
