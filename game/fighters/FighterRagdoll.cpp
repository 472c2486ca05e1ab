/*
 * Switches a fighter between limp and standing by saving its joint drives, weakening them and
 * later putting them back. GoLimp and StandUp work on one component per fighter, which Of finds or
 * adds on first use. Its limp_ flag makes a repeated call do nothing, so a second GoLimp cannot
 * overwrite the saved drives with weakened ones, and StandUp restores only what an earlier GoLimp
 * stored.
 */
#include "game/fighters/FighterRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/Controller.h"

FighterRagdoll& FighterRagdoll::Of(Controller& fighter) {
    auto* r = fighter.GetComponent<FighterRagdoll>();
    return r ? *r : *fighter.gameObject().AddComponent<FighterRagdoll>();
}

void FighterRagdoll::GoLimp(Controller& fighter) {
    FighterRagdoll& r = Of(fighter);
    if (r.limp_) return;
    r.limp_ = true;
    r.drives_.clear();
    for (auto& joint : fighter.ragdollParts) {
        // A missing joint still gets an entry, so drives_ keeps the same indexes as ragdollParts
        // for StandUp.
        r.drives_.push_back(joint ? joint->angularDrive : engine::JointDrive{});
        if (!joint) continue;
        joint->angularDrive.positionSpring *= r.limpSpring;
        joint->angularDrive.positionDamper *= 0.5f;
    }
    // The turning joint holds the whole body's rotation: let it go too.
    if (fighter.physicsJoint) {
        r.turnDrive_ = fighter.physicsJoint->angularDrive;
        fighter.physicsJoint->angularDrive = engine::JointDrive{0, 0, 0};
    }
    if (fighter.rigidBody && !fighter.rigidBody->isKinematic()) {
        engine::Rigidbody& body = *fighter.rigidBody;
        body.SetConstraints(engine::RigidbodyConstraints::None);
        // Over backwards: a body balanced on its end would otherwise stand limp.
        body.AddTorque(-body.transform().right() * r.fallTorque, engine::ForceMode::Impulse);
    }
}

void FighterRagdoll::StandUp(Controller& fighter) {
    FighterRagdoll& r = Of(fighter);
    if (!r.limp_) return;
    r.limp_ = false;
    for (size_t i = 0; i < fighter.ragdollParts.size() && i < r.drives_.size(); ++i)
        if (fighter.ragdollParts[i]) fighter.ragdollParts[i]->angularDrive = r.drives_[i];
    if (fighter.physicsJoint) fighter.physicsJoint->angularDrive = r.turnDrive_;
    engine::Rigidbody* body = fighter.rigidBody.get();
    if (!body) return;
    engine::Transform& t = body->transform();
    // Upright on the heading it had; lifted by the difference a lying capsule makes.
    const engine::Vector3 up = t.up();
    // Taken before the rotation is reset below. Upright gives 0 and no lift; lying flat gives 1
    // and a lift of 0.4; a 60 degree lean (up.y 0.5) gives 0.2. The clamp keeps an upside-down
    // body at 0.4.
    const float tilt = 1 - std::max(0.0f, up.y);
    const float heading = engine::math::EulerAngles(t.rotation()).y;
    t.SetRotation(engine::math::Euler(0, heading, 0));
    t.SetPosition(t.position() + engine::Vector3(0, 0.4f * tilt, 0));
    body->SetAngularVelocity({0, 0, 0});
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationZ);
}
