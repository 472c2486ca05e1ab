#pragma once
// A physics snapshot built and stepped with Bullet alone, the way a game calling Bullet
// directly would set it up: the same objects, shapes, joints, filter and solver settings, and
// the same inputs replayed from a recording. It is what our physics layer is measured against.
#include <memory>

#include "engine/physics/PhysicsSnapshot.h"

namespace rawbullet {

class RawBulletWorld {
public:
    explicit RawBulletWorld(const engine::physics_export::PhysicsSnapshot& snapshot);
    ~RawBulletWorld();
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;

    int objectCount() const;
    int rigidBodyCount() const;
    int jointCount() const;

    // What changed before a step: objects and joints that came, went or were put in again, and
    // what the game set (poses, velocities, forces, wake-ups, joint settings).
    void Apply(const engine::physics_export::StepRecord& step);
    void Step();
    bool has(int handle) const;
    engine::Vector3 position(int handle) const;

private:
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
};
ReplayCost Replay(const engine::physics_export::PhysicsRecording& recording);

}  // namespace rawbullet
