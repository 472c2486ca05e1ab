/*
 * Supplies a fighter whose trap reactions count the hits and push its rigid body, plus builders
 * for that fighter and a floor. Each override also runs the Controller version. Where a push is
 * added it comes after the base call, because the base makes the body non-kinematic and a
 * kinematic body ignores forces.
 */
#include "support/TrapTestFighter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/HealthSystem.h"

namespace testing_support {

void TrapTestFighter::SharkElimination(engine::Transform* mouth) {
    // A fighter still in the match is left untouched, base reaction included.
    if (!eliminated) return;
    if (rigidBody) rigidBody->SetKinematic(true);
    if (bodyCollider) bodyCollider->SetEnabled(false);
    Controller::SharkElimination(mouth);
}

void TrapTestFighter::RodOnHit(engine::Transform* rod, engine::Vector3 bounceDirection) {
    ++rodHits;
    Controller::RodOnHit(rod, bounceDirection);
    if (rigidBody && rod)
        rigidBody->AddForce(bounceDirection * 15.0f + rod->up() * 15.0f, engine::ForceMode::Impulse);
}

void TrapTestFighter::PunchFromGroundHit(int angle, float springForce) {
    ++punches;
    if (rigidBody) rigidBody->SetKinematic(false);
    Controller::PunchFromGroundHit(angle, springForce);
}

void TrapTestFighter::RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 bouncerPosition,
                                      float bounceForce) {
    ++bounces;
    if (bodyCollider) bodyCollider->SetEnabled(false);
    Controller::RollBackBouncer(collisionPoint, bouncerPosition, bounceForce);
    const engine::Vector3 d = engine::math::Normalized(collisionPoint - bouncerPosition);
    const float f = 2 * bounceForce;
    // The height part of d is dropped in favour of a fixed lift. A bounceForce of 10 with d along
    // x gives (20, 9, 0), and a steeper contact pushes less sideways.
    if (rigidBody) rigidBody->AddForce({f * d.x, 0.45f * f, f * d.z}, engine::ForceMode::Impulse);
    Invoke("ColliderInvoke", 1);
}

TrapTestFighter* MakeTrapTestFighter(engine::World& world, const engine::Vector3& feet,
                                     const std::string& tag) {
    // Stays open until the return, so the fields below are wired before it ends.
    engine::World::ConstructionScope scope(world);
    engine::GameObject* o = world.CreateGameObject("Fighter");
    o->SetTag(tag);
    // 0.7 is half the capsule's height of 1.4, which puts its lower end at the feet.
    o->transform().SetPosition(feet + engine::Vector3(0, 0.7f, 0));
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(4);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.4f);
    auto* health = o->AddComponent<HealthSystem>();
    auto* fighter = o->AddComponent<TrapTestFighter>();
    fighter->ragdollPlayer = o;
    fighter->healthSystem = health;
    return fighter;
}

engine::GameObject* MakeFloor(engine::World& world, float size) {
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
    return floor;
}

}  // namespace testing_support
