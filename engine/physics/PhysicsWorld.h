#pragma once
// The physics layer of a world, over Bullet. Steps once per fixed step (0.02 s, one
// substep), after every FixedUpdate, then delivers trigger and collision reports sorted by
// the creation order of the colliders involved, so the same inputs give the same results.
//
//   auto& physics = world.GetSystem<engine::PhysicsWorld>();
//   engine::RaycastHit hit;
//   if (physics.Raycast(origin, -up, hit, 1.1f)) ...
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace physics_export {
struct PhysicsSnapshot;
struct PhysicsRecording;
}  // namespace physics_export

class World;
class Collider;
class Rigidbody;
class Joint;

namespace Layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr uint32_t AllLayers = 0xFFFFFFFFu;
constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycast);
constexpr uint32_t Mask(int layer) {
    return 1u << layer;
}
}  // namespace Layers

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // The physics of `world`, created on first use.
    static PhysicsWorld& Of(World& world);

    int Order() const override { return -100; }

    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Physics; }
    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // Layer collision matrix: by default every layer meets every layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // First collider hit along the ray within maxDistance whose object's layer is in the
    // mask. A collider the ray starts inside is not hit; trigger volumes only when asked.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e4f,
                 uint32_t layerMask = Layers::DefaultRaycastLayers, bool hitTriggers = false);

    // Bodies and colliders currently simulated (for checks and benchmarks). A kinematic body
    // that detects no collisions is not: Bullet does not hold it.
    int bodyCount() const;
    int colliderCount() const;
    int jointCount() const;  // joints currently tying bodies

    // Called by the components; not for game code.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void ShapeChanged(Collider& collider);
    void BodyChanged(Rigidbody& body);  // mass, kinematic, gravity, constraints

    // Brings the simulation up to date with the scene (done before every step and query).
    void SyncNow();

    // A plain copy of the simulation (see PhysicsSnapshot.h), brought up to date first.
    physics_export::PhysicsSnapshot Export();
    // From the next step on, every step adds to `recording` what it handed Bullet and where
    // everything ended up; null stops. The recording's own cost is kept out of stepCost's total.
    void Record(physics_export::PhysicsRecording* recording);

    // Time of the steps so far, split by what the step does: catching Bullet up with the
    // scene, drag and drives, Bullet's own step (collision and solver), writing poses back,
    // and the contact reports. Always kept: it costs a few clock reads a step (wall time, or
    // thread CPU time when engine/core/CostClock.h says so).
    struct StepCost {
        int64_t steps = 0;
        double sync = 0, drives = 0, bullet = 0, writeBack = 0, reports = 0;
        double recording = 0;  // Record()'s copies, not part of the step
        double total() const { return sync + drives + bullet + writeBack + reports; }
    };
    const StepCost& stepCost() const { return stepCost_; }
    void ResetStepCost() { stepCost_ = {}; }

    // Once a second of steps every dynamic body is checked: a position, rotation or velocity
    // that is not finite (a blown-up solve) is reported once per body as an error naming it.
    // The count is of bodies found so since the world began.
    int nonFiniteBodies() const { return nonFiniteBodies_; }

private:
    void CheckFinite();
    int nonFiniteBodies_ = 0;
    StepCost stepCost_;
    // What the last sync saw; a query with all of it unchanged needs no sync.
    struct SyncMark {
        uint64_t transforms = 0, shapes = 0, layers = 0;
        bool sceneChanged = true;  // a body, collider or joint came, went or changed kind
    } synced_;
    void MarkSynced();
    bool SyncedForQueries() const;
    void AttachColliders();
    void SyncColliders();
    void SyncBodies();
    void SyncJoints();
    void DeliverReports();

    struct Impl;
    World& world_;
    Vector3 gravity_{0, -9.81f, 0};
    uint32_t ignoreMatrix_[32] = {};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
