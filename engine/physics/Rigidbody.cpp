/*
 * Gives a scene object its simulated body, working in two states told apart by body_. While body_
 * is set, velocities, forces and placement go straight to and from the Bullet body; while it is
 * null, they live in cached members and the transform. PhysicsWorld, a friend, can bridge the two:
 * CacheState copies velocities out of Bullet, and ApplyCachedState puts velocities and pending
 * pushes in. Settings such as mass are stored here first, then announced through BodyChanged if
 * physics_ is set.
 */
#include "engine/physics/Rigidbody.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

// The id is taken at construction, so disabling and enabling the body keeps it.
Rigidbody::Rigidbody() : id_(physics_detail::NextPhysicsId()) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float m) {
    // Written as a negated test so that NaN is refused along with zero and negatives. Throwing
    // before the assignment keeps the old mass, and AddForce can divide by mass_.
    if (!(m > 0)) {
        std::ostringstream msg;
        msg << DescribeOrigin(gameObject()) << ": Rigidbody mass must be more than zero, got " << m;
        throw std::invalid_argument(msg.str());
    }
    mass_ = m;
    if (physics_) physics_->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (physics_) physics_->BodyChanged(*this);
}

void Rigidbody::SetKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (physics_) physics_->BodyChanged(*this);
}

void Rigidbody::SetSensesKinematic(bool on) {
    if (on == sensesKinematic_) return;
    sensesKinematic_ = on;
    if (physics_) physics_->BodyChanged(*this);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    if (physics_) physics_->BodyChanged(*this);
}

void Rigidbody::SetConstraints(uint32_t flags) {
    constraints_ = flags;
    if (physics_) physics_->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!body_) {
        velocity_ = v;
        return;
    }
    // The linear factor scales each axis, so an axis with factor 0 gets no velocity. The cached
    // path above stores v unscaled; ApplyCachedState comes back through here and scales it then.
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            if (body_)
                body_->applyCentralForce(ToBt(force));
            else
                pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration, and going through Force also covers the case
            // without a body. With mass 2, an acceleration of 3 becomes a force of 6.
            AddForce(force * mass_, ForceMode::Force);
            break;
        case ForceMode::Impulse:
            // An impulse changes velocity at once by impulse / mass: 10 on a mass of 2 adds 5.
            SetVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    if (!body_) {
        // Without a shape there is no inertia yet: keep the torque for the next step.
        if (mode == ForceMode::VelocityChange)
            angularVelocity_ += torque;
        else
            pendingTorque_ += torque;
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet keeps the inverse world
            // inertia, so it is inverted back first.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
}

Vector3 Rigidbody::position() const {
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(world()).Register(*this);
}

void Rigidbody::OnDisable() {
    // FindSystem may return null, unlike Of, which would create a physics world just to leave it.
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

void Rigidbody::ApplyCachedState() {
    if (!body_) return;
    // Needs body_ set, or the setters would only write the cache back to itself.
    SetVelocity(velocity_);
    SetAngularVelocity(angularVelocity_);
    if (pendingForce_ != Vector3(0)) body_->applyCentralForce(ToBt(pendingForce_));
    if (pendingTorque_ != Vector3(0)) body_->applyTorque(ToBt(pendingTorque_));
    // Cleared so that a later call does not apply the same push twice.
    pendingForce_ = pendingTorque_ = Vector3(0);
}

// Saves velocities only; force and torque already handed to Bullet are not copied back.
void Rigidbody::CacheState() {
    if (!body_) return;
    velocity_ = FromBt(body_->getLinearVelocity());
    angularVelocity_ = FromBt(body_->getAngularVelocity());
}

}  // namespace engine
