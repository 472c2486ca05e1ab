#pragma once
// A plain copy of the simulation exactly as the physics layer hands it to Bullet for a step,
// and of what changes between steps (velocities set, drives, kinematic moves, forces). With it
// the same world can be built and stepped with Bullet alone, to see what our layer costs over
// it and to check that the copy is faithful. Nothing here points into the live world.
//
// Units as everywhere in physics: metres, kilograms, seconds, radians. Indices are positions in
// Bullet's own order of objects and constraints, which is also the order to add them in again.
// Flag fields carry Bullet's own bit values (collision flags, activation states, solver modes),
// as plain integers.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::physics_export {

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

struct ShapeSnapshot {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box, margin included
    float radius = 0.5f;                    // sphere, capsule
    float halfHeight = 0;                   // capsule: half the straight part between the caps
    int axis = 1;                           // capsule: 0 = x, 1 = y, 2 = z
    float margin = 0.04f;
    Pose local;  // within its object's compound (identity for a lone shape)
    // Its collider's surface; a contact averages the two sides.
    float friction = 0.6f;
    float restitution = 0;
};

// A rigid body, or a lone collision object (a static collider, a trigger).
struct ObjectSnapshot {
    int handle = 0;   // its name in a recording (in a lone copy: its index)
    uint64_t id = 0;  // physicsId of the Rigidbody, or of the Collider for a lone object
    bool rigidBody = false;
    bool compound = false;  // the shapes are children of one compound
    std::vector<ShapeSnapshot> shapes;
    Pose pose;
    Pose interpolationPose;  // where a kinematic body's step takes its speed from
    int collisionFlags = 0;
    int activationState = 0;
    float deactivationTime = 0;
    int filterGroup = 0, filterMask = 0;
    int layer = 0;       // the layer collision matrix decides which pairs meet
    uint64_t owner = 0;  // objects of one body never meet each other; 0: static
    // A kinematic body that meets other kinematic bodies (our pair filter lets those pairs in).
    bool sensesKinematic = false;
    float friction = 0, restitution = 0, rollingFriction = 0, spinningFriction = 0;
    float contactProcessingThreshold = 0;
    float ccdMotionThreshold = 0, ccdSweptSphereRadius = 0;
    // Rigid bodies.
    float inverseMass = 0;
    Vector3 localInertia{0, 0, 0};
    Vector3 linearVelocity{0, 0, 0}, angularVelocity{0, 0, 0};
    Vector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    Vector3 gravity{0, 0, 0};
    Vector3 totalForce{0, 0, 0}, totalTorque{0, 0, 0};
    float linearDamping = 0, angularDamping = 0;
    float linearSleepingThreshold = 0, angularSleepingThreshold = 0;
    int rigidBodyFlags = 0;
};

// One axis of a six-degree joint: 0..2 linear, 3..5 angular. A lower limit above the upper
// one leaves the axis free; equal limits lock it.
struct JointAxisSnapshot {
    float lower = 0, upper = 0;
    float bounce = 0, stopErp = 0, stopCfm = 0, motorErp = 0, motorCfm = 0;
    bool motor = false, servo = false, spring = false;
    float targetVelocity = 0, maxMotorForce = 0, servoTarget = 0;
    float stiffness = 0, damping = 0, equilibrium = 0;
    bool stiffnessLimited = false, dampingLimited = false;
    bool operator==(const JointAxisSnapshot&) const = default;
};

struct JointSnapshot {
    int handle = 0;                  // its name in a recording (in a lone copy: its index)
    int objectA = -1, objectB = -1;  // handles of the bodies; -1: the world
    // A ball joint only pins a point of each body (frames' positions) and has no axes;
    // tau, damping and impulseClamp are its solver settings.
    bool ball = false;
    float tau = 0.3f, damping = 1, impulseClamp = 0;
    Pose frameA, frameB;  // in each body's own frame
    std::array<JointAxisSnapshot, 6> axes{};
    int rotateOrder = 0;
    float breakingImpulse = 0;
    bool enabled = true;
    bool collideConnected = false;
    int overrideIterations = -1;
    bool operator==(const JointSnapshot&) const = default;
};

struct SolverSnapshot {
    int iterations = 10;
    int mode = 0;
    float erp = 0.2f, erp2 = 0.8f, globalCfm = 0, frictionErp = 0.2f, frictionCfm = 0;
    bool splitImpulse = true;
    float splitImpulsePenetrationThreshold = -0.04f, splitImpulseTurnErp = 0.1f;
    float linearSlop = 0, warmstartingFactor = 0.85f, sor = 1, damping = 1;
    float restingContactRestitutionThreshold = 2, maxErrorReduction = 20, maxGyroscopicForce = 100;
    float singleAxisRollingFrictionThreshold = 1e30f, leastSquaresResidualThreshold = 0;
    int minimumSolverBatchSize = 128;
};

struct PhysicsSnapshot {
    Vector3 gravity{0, -9.81f, 0};
    SolverSnapshot solver;
    float timeStep = 0.02f;  // one step of this, no substeps
    bool forceUpdateAllAabbs = true;
    float broadphaseMargin = 0.05f;            // Bullet's process-wide gDbvtMargin the world steps with
    std::array<uint32_t, 32> ignoredLayers{};  // bit b of entry a: layers a and b never meet
    std::vector<ObjectSnapshot> objects;
    std::vector<JointSnapshot> joints;
};

// A change to one object since the end of the previous step.
struct ObjectInput {
    int object = 0;  // handle
    bool pose = false, velocity = false, forces = false, activation = false;
    bool parts = false;     // the compound's children moved within the body
    bool reshaped = false;  // the object's shape was replaced (a trap's squash and stretch)
    Pose to, interpolation;
    std::vector<Pose> partPoses;
    std::vector<ShapeSnapshot> shapes;  // the new shape (compound: its children)
    bool compound = false;
    Vector3 localInertia{0, 0, 0};  // a body's, after either change
    Vector3 linearVelocity{0, 0, 0}, angularVelocity{0, 0, 0};
    Vector3 force{0, 0, 0}, torque{0, 0, 0};
    int activationState = 0;
    float deactivationTime = 0;
};

struct JointInput {
    int joint = 0;  // handle
    JointSnapshot now;
};

// What one step handed Bullet, and where every object was after it. Objects and joints are
// named by handles that stay theirs for the whole recording, whatever Bullet's order.
struct StepRecord {
    std::optional<PhysicsSnapshot> world;  // the first recorded step: the world it starts from
    // Before the inputs: joints and objects that went, objects that came or were put in again
    // with other settings (a handle already known: a limb switched to kinematic), joints that came.
    std::vector<int> removedJoints, removedObjects;
    std::vector<ObjectSnapshot> addedObjects;
    std::vector<JointSnapshot> addedJoints;
    std::vector<ObjectInput> objects;
    std::vector<JointInput> joints;
    std::vector<Vector3> positionsAfter;  // by handle; NaN for handles no longer in the world
    int pairsAfter = 0;                   // pairs the broadphase kept (after the filter)
};

struct PhysicsRecording {
    std::vector<StepRecord> steps;
};

}  // namespace engine::physics_export
