#pragma once
// A physics snapshot built and stepped with Bullet alone, the way a game calling Bullet
// directly would set it up: the same objects, shapes, joints, filter and solver settings, and
// the same inputs replayed from a recording. It is what our physics layer is measured against.
#include <memory>

#include "engine/physics/PhysicsSnapshot.h"

namespace rawbullet {

// The two shortcuts our layer takes over stock Bullet, for a like-for-like copy. Off, the copy
// is Bullet as it comes: its own dispatcher, and a filter that keeps out only what the layer
// collision matrix, a body's own parts and static against static rule out.
struct RawOptions {
    // Triggers against convex shapes Bullet has no cheap test for settle with one GJK distance
    // (engine/physics/TriggerOverlap.h), not a penetration depth.
    bool triggerTest = false;
    // Pairs that are never solved nor reported stay out of the broadphase's list: neither side
    // can be pushed, is a trigger, or is a kinematic body that senses kinematic bodies.
    bool pairFilter = false;
    static RawOptions LikeOurs() { return {true, true}; }
};

class RawBulletWorld {
public:
    explicit RawBulletWorld(const engine::physics_export::PhysicsSnapshot& snapshot, RawOptions options = {});
    ~RawBulletWorld();
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;

    int objectCount() const;
    int rigidBodyCount() const;
    int jointCount() const;
    int pairCount() const;  // pairs the broadphase keeps

    // What changed before a step: objects and joints that came, went or were put in again, and
    // what the game set (poses, velocities, forces, wake-ups, joint settings).
    void Apply(const engine::physics_export::StepRecord& step);
    void Step();
    bool has(int handle) const;
    engine::Vector3 position(int handle) const;

private:
    void ApplyInputs(const engine::physics_export::StepRecord& step);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Time of a replay, in seconds (on engine/core/CostClock.h's clock): Bullet's steps alone,
// setting the inputs, building worlds.
struct ReplayCost {
    long steps = 0;
    double step = 0, inputs = 0, builds = 0;
    int worlds = 0;            // worlds built: one per recorded match
    float firstStepDrift = 0;  // farthest any object ended up from the recorded world, first step
    float largestDrift = 0;    // the same over the whole replay
    // Pairs the broadphase kept after a step, summed over the steps: the raw world's, and the
    // recorded world's. The two differ a little even like for like, as a pair, once in, stays
    // while the objects' loose bounds in the broadphase overlap, and those depend on the path.
    long pairs = 0, recordedPairs = 0;
};
ReplayCost Replay(const engine::physics_export::PhysicsRecording& recording, RawOptions options = {});

// The same a step at a time, for a raw world stepped as the recording grows (inside the game's
// loop, right after each of our steps).
class Replayer {
public:
    explicit Replayer(RawOptions options = {}) : options_(options) {}
    void Step(const engine::physics_export::StepRecord& step);
    const ReplayCost& cost() const { return cost_; }

private:
    RawOptions options_;
    ReplayCost cost_;
    std::unique_ptr<RawBulletWorld> raw_;
};

}  // namespace rawbullet
