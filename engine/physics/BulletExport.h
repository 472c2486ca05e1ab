#pragma once
// Copies of a Bullet world in plain types, and the step recorder (physics layer internal).
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsSnapshot.h"

namespace engine::physics_detail {

// What the layer's pair filter knows of an object.
struct ObjectTag {
    uint64_t id = 0;  // the Rigidbody's or the lone Collider's physicsId
    int layer = 0;
    uint64_t owner = 0;  // 0: static
    bool sensesKinematic = false;
};
using TagOf = ObjectTag (*)(const btCollisionObject&);

physics_export::PhysicsSnapshot Snapshot(btDiscreteDynamicsWorld& dyn, const uint32_t* ignoredLayers,
                                         float dt, TagOf tag);

// Writes into a recording, step by step, what changed in the world since the end of the
// previous step, and the whole world again whenever its objects or constraints changed.
class StepRecorder {
public:
    explicit StepRecorder(physics_export::PhysicsRecording& out) : out_(out) {}
    void BeforeStep(btDiscreteDynamicsWorld& dyn, const uint32_t* ignoredLayers, float dt, TagOf tag);
    void AfterStep(btDiscreteDynamicsWorld& dyn);

private:
    // What, when different, means the object was put in again with other settings.
    struct Key {
        int flags, group, mask;
        btScalar inverseMass;
        btVector3 gravity, linearFactor, angularFactor;
        btScalar friction, restitution;
        bool operator==(const Key& o) const;
    };
    struct Motion {
        btTransform pose, interpolation;
        btVector3 linear, angular;
        int activation;
        btScalar deactivation;
        const btCollisionShape* shape;
        std::vector<btTransform> parts;  // a compound's children
    };
    static Key KeyOf(const btCollisionObject& o);

    physics_export::PhysicsRecording& out_;
    bool started_ = false;
    std::unordered_map<const btCollisionObject*, int> objects_;  // handles
    std::unordered_map<const btTypedConstraint*, int> joints_;   // handles
    int nextObject_ = 0, nextJoint_ = 0;
    std::vector<Key> keys_;                                     // by object handle
    std::vector<Motion> after_;                                 // by object handle
    std::vector<physics_export::JointSnapshot> jointSettings_;  // by joint handle
};

}  // namespace engine::physics_detail
