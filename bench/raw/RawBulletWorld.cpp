/*
 * Rebuilds a recorded physics world in plain Bullet and steps it with the recorded inputs, to time
 * Bullet alone and to measure how far the replay drifts from the recorded positions. Replay feeds
 * each record to a Replayer, which either builds a new RawBulletWorld from the snapshot in the
 * record or applies the record's changes to the present one, then steps and compares. Objects and
 * joints are found by the recording's handles, used as indices into the vectors of Impl. Two
 * process-wide Bullet settings, the broadphase margin and the contact callback, are swapped in
 * around the calls that need them and put back afterwards.
 */
#include "bench/raw/RawBulletWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/CostClock.h"
#include "engine/physics/TriggerOverlap.h"

namespace rawbullet {

using namespace engine::physics_export;

namespace {

btVector3 Bt(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}
// Components go in by name, x, y, z, w as btQuaternion takes them, so the storage order of the
// source quaternion does not matter.
btTransform Bt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), Bt(p.position));
}

// Kept per shape and reached through the shape's user pointer, so that each part of a compound can
// have its own friction and restitution.
struct Surface {
    float friction, restitution;
};

// Contacts average the two surfaces, as the game's own callback does.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    // For a compound, Bullet hands over the wrapper of the child that touches, so this reads the
    // part's own surface. Bullet makes this callback only when one of the two objects carries the
    // custom material flag, which here comes in with the snapshot's collisionFlags.
    const auto* s0 = static_cast<const Surface*>(w0->getCollisionShape()->getUserPointer());
    const auto* s1 = static_cast<const Surface*>(w1->getCollisionShape()->getUserPointer());
    const float f0 = s0 ? s0->friction : 0.6f, f1 = s1 ? s1->friction : 0.6f;
    const float b0 = s0 ? s0->restitution : 0.0f, b1 = s1 ? s1->restitution : 0.0f;
    // Surfaces of friction 0.6 and 0.2 give 0.4 here; Bullet's default would multiply them to
    // 0.12. Restitution is averaged in the same way.
    cp.m_combinedFriction = (f0 + f1) * 0.5f;
    cp.m_combinedRestitution = (b0 + b1) * 0.5f;
    return true;
}

// Bullet's own filter groups, layers by the collision matrix; a body's own parts and static
// against static never meet. With `strict`, as our layer's filter: neither side pushable, a trigger or a
// kinematic body that senses kinematic bodies (user index 3) keeps the pair out.
struct Filter : btOverlapFilterCallback {
    // Borrowed from Impl: one mask per layer, where a set bit means that layer is ignored. It must
    // be set before the first object is added, since the broadphase asks the filter while it
    // inserts a proxy.
    const uint32_t* ignored = nullptr;
    bool strict = false;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Both sides have to accept the other; one refusal keeps the pair out.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // User index 2 holds the small owner number that Configure gives, 0 standing for static.
        // Two static objects would also fail the equal-owner test below.
        const int owner0 = o0->getUserIndex2(), owner1 = o1->getUserIndex2();
        if (owner0 == 0 && owner1 == 0) return false;
        if (owner0 == owner1) return false;
        if (strict) {
            // One side that matters is enough to keep the pair. Sensing kinematic bodies counts
            // only against an object with an owner, so such a body does not pair with static
            // ground on that account.
            const auto matters = [](const btCollisionObject* o, int otherOwner) {
                // A body that is not kinematic can be pushed (ours, even one of no mass).
                const bool pushable = btRigidBody::upcast(o) && !o->isKinematicObject();
                return pushable || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ||
                       (o->getUserIndex3() && otherOwner);
            };
            if (!matters(o0, owner1) && !matters(o1, owner0)) return false;
        }
        // The row is the first object's layer and the bit the second's: layers 3 and 5 test bit 5
        // of ignored[3]. The other direction is not read, so the matrix must be symmetric for the
        // answer not to depend on proxy order. Layers must lie in 0 to 31.
        return (ignored[o0->getUserIndex()] & (1u << o1->getUserIndex())) == 0;
    }
};

// Copies the six axes of a joint: entries 0 to 2 of the snapshot are the linear ones, 3 to 5 the
// angular ones. Used both for a new joint and for later changes, so it writes every setting rather
// than only those that differ.
void SetAxes(btGeneric6DofSpring2Constraint& c, const JointSnapshot& j) {
    btTranslationalLimitMotor2& t = *c.getTranslationalLimitMotor();
    for (int i = 0; i < 3; ++i) {
        const JointAxisSnapshot& a = j.axes[static_cast<size_t>(i)];
        t.m_lowerLimit[i] = a.lower;
        t.m_upperLimit[i] = a.upper;
        t.m_bounce[i] = a.bounce;
        t.m_stopERP[i] = a.stopErp;
        t.m_stopCFM[i] = a.stopCfm;
        t.m_motorERP[i] = a.motorErp;
        t.m_motorCFM[i] = a.motorCfm;
        t.m_enableMotor[i] = a.motor;
        t.m_servoMotor[i] = a.servo;
        t.m_enableSpring[i] = a.spring;
        t.m_targetVelocity[i] = a.targetVelocity;
        t.m_maxMotorForce[i] = a.maxMotorForce;
        t.m_servoTarget[i] = a.servoTarget;
        t.m_springStiffness[i] = a.stiffness;
        t.m_springDamping[i] = a.damping;
        t.m_equilibriumPoint[i] = a.equilibrium;
        t.m_springStiffnessLimited[i] = a.stiffnessLimited;
        t.m_springDampingLimited[i] = a.dampingLimited;
    }
    // Bullet keeps the three linear axes in one motor with a vector per setting, but gives each
    // angular axis a motor of its own, hence a second loop; axis i here reads entry 3 + i.
    for (int i = 0; i < 3; ++i) {
        btRotationalLimitMotor2& r = *c.getRotationalLimitMotor(i);
        const JointAxisSnapshot& a = j.axes[static_cast<size_t>(3 + i)];
        r.m_loLimit = a.lower;
        r.m_hiLimit = a.upper;
        r.m_bounce = a.bounce;
        r.m_stopERP = a.stopErp;
        r.m_stopCFM = a.stopCfm;
        r.m_motorERP = a.motorErp;
        r.m_motorCFM = a.motorCfm;
        r.m_enableMotor = a.motor;
        r.m_servoMotor = a.servo;
        r.m_enableSpring = a.spring;
        r.m_targetVelocity = a.targetVelocity;
        r.m_maxMotorForce = a.maxMotorForce;
        r.m_servoTarget = a.servoTarget;
        r.m_springStiffness = a.stiffness;
        r.m_springDamping = a.damping;
        r.m_equilibriumPoint = a.equilibrium;
        r.m_springStiffnessLimited = a.stiffnessLimited;
        r.m_springDampingLimited = a.dampingLimited;
    }
    c.setBreakingImpulseThreshold(j.breakingImpulse);
    c.setEnabled(j.enabled);
    c.setOverrideNumSolverIterations(j.overrideIterations);
}

// A ball joint needs only the positions of its two frames; their rotations are not used.
void SetBall(btPoint2PointConstraint& c, const JointSnapshot& j) {
    c.setPivotA(Bt(j.frameA.position));
    c.setPivotB(Bt(j.frameB.position));
    c.m_setting.m_tau = j.tau;
    c.m_setting.m_damping = j.damping;
    c.m_setting.m_impulseClamp = j.impulseClamp;
    c.setBreakingImpulseThreshold(j.breakingImpulse);
    c.setEnabled(j.enabled);
    c.setOverrideNumSolverIterations(j.overrideIterations);
}

// Settings of a joint as it is now, whichever kind it is.
void Set(btTypedConstraint& c, const JointSnapshot& j) {
    // The casts below are unchecked, so the constraint's type is tested first. A joint keeps the
    // kind it was created with; changing it takes a removal and a new joint.
    if (j.ball) {
        if (c.getConstraintType() != POINT2POINT_CONSTRAINT_TYPE)
            throw std::invalid_argument("raw world: a joint changed its kind");
        SetBall(static_cast<btPoint2PointConstraint&>(c), j);
        return;
    }
    if (c.getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE)
        throw std::invalid_argument("raw world: a joint changed its kind");
    auto& six = static_cast<btGeneric6DofSpring2Constraint&>(c);
    // Frames and axis settings are replaced, but the rotation order and whether the linked bodies
    // collide stay as AddJoint set them.
    six.setFrames(Bt(j.frameA), Bt(j.frameB));
    SetAxes(six, j);
}

}  // namespace

// Owns the Bullet world and everything in it. The order of the members matters: the dispatcher
// needs config, and dyn needs the dispatcher, broadphase and solver. Destruction runs backwards,
// so joints, objects, shapes and surfaces go while dyn still exists.
struct RawBulletWorld::Impl {
    // triggerTest picks the engine's own dispatcher over Bullet's stock one; pairFilter turns on
    // the strict part of the pair filter. Each can be switched without the other.
    explicit Impl(const RawOptions& options)
        : dispatcher(options.triggerTest ? new engine::physics_detail::TriggerDispatcher(&config)
                                         : new btCollisionDispatcher(&config)) {
        filter.strict = options.pairFilter;
    }
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{dispatcher.get(), &broadphase, &solver, &config};
    Filter filter;
    std::array<uint32_t, 32> ignored{};
    float dt = 0.02f;
    btScalar margin = 0.05f;  // the broadphase's, process-wide in Bullet: set around each use
    // Surfaces and shapes are only ever added to: a shape that has been replaced stays until the
    // whole world goes, so raw pointers to it remain valid.
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // A slot is null when its handle is not in the world.
    std::vector<std::unique_ptr<btCollisionObject>> objects;  // by handle
    std::vector<std::unique_ptr<btTypedConstraint>> joints;   // by handle
    std::unordered_map<uint64_t, int> owners;  // the filter's owners as small numbers; 0 stays static

    // Builds one primitive with its surface and keeps ownership of both; the caller gets a
    // borrowed pointer.
    btCollisionShape* Shape(const ShapeSnapshot& s) {
        btCollisionShape* shape = nullptr;
        switch (s.kind) {
            case ShapeSnapshot::Kind::Box:
                shape = new btBoxShape(Bt(s.halfExtents));
                break;
            case ShapeSnapshot::Kind::Sphere:
                shape = new btSphereShape(s.radius);
                break;
            case ShapeSnapshot::Kind::Capsule:
                // Bullet's capsule height is the distance between the centres of its end spheres,
                // hence twice halfHeight without the radius: radius 0.3 and halfHeight 0.5 give a
                // height of 1.0 and an overall length of 1.6.
                if (s.axis == 0)
                    shape = new btCapsuleShapeX(s.radius, 2 * s.halfHeight);
                else if (s.axis == 2)
                    shape = new btCapsuleShapeZ(s.radius, 2 * s.halfHeight);
                else
                    shape = new btCapsuleShape(s.radius, 2 * s.halfHeight);
                break;
        }
        shapes.emplace_back(shape);
        shape->setMargin(s.margin);
        surfaces.push_back(std::make_unique<Surface>(Surface{s.friction, s.restitution}));
        // The surface is allocated on its own, so its address holds when the vector grows.
        shape->setUserPointer(surfaces.back().get());
        return shape;
    }

    // A lone shape sits at the object's origin and its local pose is not used; an object with an
    // offset part has to come as a compound, even with one part.
    btCollisionShape* ObjectShape(const std::vector<ShapeSnapshot>& parts, bool isCompound) {
        if (!isCompound) {
            if (parts.size() != 1) throw std::invalid_argument("raw world: a lone object has one shape");
            return Shape(parts[0]);
        }
        auto* compound = new btCompoundShape(false, static_cast<int>(parts.size()));
        shapes.emplace_back(compound);
        // Children keep the order of the parts; ApplyInputs relies on it when it moves them by
        // index.
        for (const ShapeSnapshot& part : parts) compound->addChildShape(Bt(part.local), Shape(part));
        return compound;
    }

    // Returns null for a negative handle, one past the end or an empty slot, so callers can look
    // up without checking first.
    btCollisionObject* At(int handle) const {
        if (handle < 0 || static_cast<size_t>(handle) >= objects.size()) return nullptr;
        return objects[static_cast<size_t>(handle)].get();
    }

    // Settings and state of an object out of the world, then in again.
    void Configure(btCollisionObject& object, const ObjectSnapshot& o) {
        // Shape, mass, pose, flags, layer and owner are set before the object enters the world,
        // because adding it computes its bounding box and runs the pair filter at once. Gravity,
        // velocities, forces and activation follow, as adding can change some of them.
        object.setCollisionShape(ObjectShape(o.shapes, o.compound));
        btRigidBody* body = btRigidBody::upcast(&object);
        // Inverse mass 0.5 gives mass 2; inverse mass 0 gives mass 0, which Bullet takes as
        // immovable. setMassProps also sets or clears the static flag by that mass, so the
        // recorded collision flags must be written after it.
        if (body) body->setMassProps(o.inverseMass > 0 ? 1 / o.inverseMass : 0, Bt(o.localInertia));
        object.setWorldTransform(Bt(o.pose));
        object.setInterpolationWorldTransform(Bt(o.interpolationPose));
        object.setCollisionFlags(o.collisionFlags);
        object.setFriction(o.friction);
        object.setRestitution(o.restitution);
        object.setRollingFriction(o.rollingFriction);
        object.setSpinningFriction(o.spinningFriction);
        object.setContactProcessingThreshold(o.contactProcessingThreshold);
        object.setCcdMotionThreshold(o.ccdMotionThreshold);
        object.setCcdSweptSphereRadius(o.ccdSweptSphereRadius);
        object.setUserIndex(o.layer);
        int owner = 0;
        // emplace leaves a known owner alone, so ids are numbered by first appearance: 9000 gets
        // 1, 12 gets 2, and 9000 again still gets 1. Starting at 1 keeps 0 free for objects
        // without an owner.
        if (o.owner) owner = owners.emplace(o.owner, static_cast<int>(owners.size()) + 1).first->second;
        object.setUserIndex2(owner);
        object.setUserIndex3(o.sensesKinematic ? 1 : 0);
        if (body) {
            body->setFlags(o.rigidBodyFlags);
            body->setLinearFactor(Bt(o.linearFactor));
            body->setAngularFactor(Bt(o.angularFactor));
            body->setDamping(o.linearDamping, o.angularDamping);
            body->setSleepingThresholds(o.linearSleepingThreshold, o.angularSleepingThreshold);
            dyn.addRigidBody(body, o.filterGroup, o.filterMask);
            // Set after adding, since addRigidBody may give the body the world's gravity. The mass
            // must already be known, because Bullet stores gravity as a force.
            body->setGravity(Bt(o.gravity));
            // The world-space inertia depends on the rotation and the mass properties set above,
            // and Bullet does not refresh it when they are set.
            body->updateInertiaTensor();
            body->setLinearVelocity(Bt(o.linearVelocity));
            body->setAngularVelocity(Bt(o.angularVelocity));
            body->clearForces();
            body->applyCentralForce(Bt(o.totalForce));
            body->applyTorque(Bt(o.totalTorque));
        } else {
            dyn.addCollisionObject(&object, o.filterGroup, o.filterMask);
        }
        // Forced, because the plain setter will not leave the states that disable deactivation or
        // simulation. It comes after the adding, which puts static bodies to sleep.
        object.forceActivationState(o.activationState);
        object.setDeactivationTime(o.deactivationTime);
    }

    void Add(const ObjectSnapshot& o) {
        if (o.handle < 0) throw std::invalid_argument("raw world: an object without a handle");
        if (static_cast<size_t>(o.handle) >= objects.size())
            objects.resize(static_cast<size_t>(o.handle) + 1);
        // Taken after the resize, which could have moved the slots.
        auto& slot = objects[static_cast<size_t>(o.handle)];
        if (slot) {
            // Known: put in again with its new settings, the same object (its joints stay).
            if (btRigidBody* b = btRigidBody::upcast(slot.get()))
                dyn.removeRigidBody(b);
            else
                dyn.removeCollisionObject(slot.get());
        } else if (o.rigidBody) {
            // An empty body without mass, motion state or shape; Configure fills in the rest. With
            // no motion state, the world transform is the one source of its pose.
            btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, nullptr);
            slot = std::make_unique<btRigidBody>(ci);
        } else {
            slot = std::make_unique<btCollisionObject>();
        }
        Configure(*slot, o);
    }

    // Takes the object out of the world before freeing it, and does nothing for an unknown handle.
    // Joints tied to it must be gone already, since they hold references to the body.
    void Remove(int handle) {
        btCollisionObject* o = At(handle);
        if (!o) return;
        if (btRigidBody* b = btRigidBody::upcast(o))
            dyn.removeRigidBody(b);
        else
            dyn.removeCollisionObject(o);
        objects[static_cast<size_t>(handle)].reset();
    }

    void AddJoint(const JointSnapshot& j) {
        auto body = [&](int handle) -> btRigidBody& {
            // A negative handle ties the joint to the world, through Bullet's shared fixed body.
            if (handle < 0) return btTypedConstraint::getFixedBody();
            auto* b = btRigidBody::upcast(At(handle));
            if (!b) throw std::invalid_argument("raw world: a joint ties an object that is no body");
            return *b;
        };
        std::unique_ptr<btTypedConstraint> c;
        if (j.ball) {
            auto ball = std::make_unique<btPoint2PointConstraint>(
                body(j.objectA), body(j.objectB), Bt(j.frameA.position), Bt(j.frameB.position));
            SetBall(*ball, j);
            c = std::move(ball);
        } else {
            auto six = std::make_unique<btGeneric6DofSpring2Constraint>(
                body(j.objectA), body(j.objectB), Bt(j.frameA), Bt(j.frameB),
                static_cast<RotateOrder>(j.rotateOrder));
            SetAxes(*six, j);
            c = std::move(six);
        }
        // Bullet's second argument asks whether to disable collisions between the linked bodies,
        // the opposite of collideConnected.
        dyn.addConstraint(c.get(), !j.collideConnected);
        if (static_cast<size_t>(j.handle) >= joints.size()) joints.resize(static_cast<size_t>(j.handle) + 1);
        joints[static_cast<size_t>(j.handle)] = std::move(c);
    }

    void RemoveJoint(int handle) {
        if (handle < 0 || static_cast<size_t>(handle) >= joints.size() ||
            !joints[static_cast<size_t>(handle)])
            return;
        dyn.removeConstraint(joints[static_cast<size_t>(handle)].get());
        joints[static_cast<size_t>(handle)].reset();
    }

    // Empties the world while its objects are still alive, joints first because they refer to the
    // bodies. The members are freed only after this body has run.
    ~Impl() {
        for (auto& j : joints)
            if (j) dyn.removeConstraint(j.get());
        for (auto& o : objects)
            if (o) dyn.removeCollisionObject(o.get());
    }
};

RawBulletWorld::RawBulletWorld(const PhysicsSnapshot& s, RawOptions options)
    : impl_(std::make_unique<Impl>(options)) {
    Impl& im = *impl_;
    // Copied into Impl so that the filter's pointer does not depend on the snapshot staying alive.
    im.ignored = s.ignoredLayers;
    im.filter.ignored = im.ignored.data();
    im.dt = s.timeStep;
    // Must precede the adding of objects, or their first pairs would be made without the filter.
    im.dyn.getPairCache()->setOverlapFilterCallback(&im.filter);
    im.dyn.setGravity(Bt(s.gravity));
    im.dyn.setForceUpdateAllAabbs(s.forceUpdateAllAabbs);
    im.margin = s.broadphaseMargin;
    btContactSolverInfo& info = im.dyn.getSolverInfo();
    const SolverSnapshot& v = s.solver;
    info.m_numIterations = v.iterations;
    info.m_solverMode = v.mode;
    info.m_erp = v.erp;
    info.m_erp2 = v.erp2;
    info.m_globalCfm = v.globalCfm;
    info.m_frictionERP = v.frictionErp;
    info.m_frictionCFM = v.frictionCfm;
    info.m_splitImpulse = v.splitImpulse;
    info.m_splitImpulsePenetrationThreshold = v.splitImpulsePenetrationThreshold;
    info.m_splitImpulseTurnErp = v.splitImpulseTurnErp;
    info.m_linearSlop = v.linearSlop;
    info.m_warmstartingFactor = v.warmstartingFactor;
    info.m_sor = v.sor;
    info.m_damping = v.damping;
    info.m_restingContactRestitutionThreshold = v.restingContactRestitutionThreshold;
    info.m_maxErrorReduction = v.maxErrorReduction;
    info.m_maxGyroscopicForce = v.maxGyroscopicForce;
    info.m_singleAxisRollingFrictionThreshold = v.singleAxisRollingFrictionThreshold;
    info.m_leastSquaresResidualThreshold = v.leastSquaresResidualThreshold;
    info.m_minimumSolverBatchSize = v.minimumSolverBatchSize;
    // The margin widens boxes as they enter the broadphase, so it is swapped around the objects
    // only; joints have no boxes. They come second because AddJoint looks their bodies up by
    // handle.
    const btScalar margin = gDbvtMargin;
    gDbvtMargin = im.margin;
    for (const ObjectSnapshot& o : s.objects) im.Add(o);
    gDbvtMargin = margin;
    for (const JointSnapshot& j : s.joints) im.AddJoint(j);
}

RawBulletWorld::~RawBulletWorld() = default;

int RawBulletWorld::objectCount() const {
    return impl_->dyn.getNumCollisionObjects();
}
int RawBulletWorld::rigidBodyCount() const {
    int n = 0;
    for (auto& o : impl_->objects) n += o && btRigidBody::upcast(o.get()) ? 1 : 0;
    return n;
}
int RawBulletWorld::jointCount() const {
    return impl_->dyn.getNumConstraints();
}
// Counts pairs whose bounding boxes overlap and that passed the filter, not touching contacts.
int RawBulletWorld::pairCount() const {
    return impl_->dyn.getPairCache()->getNumOverlappingPairs();
}
bool RawBulletWorld::has(int handle) const {
    return impl_->At(handle) != nullptr;
}

// Brings the world to the state just before the recorded step without advancing time; Step must
// follow to simulate it.
void RawBulletWorld::Apply(const StepRecord& step) {
    Impl& im = *impl_;
    const btScalar margin = gDbvtMargin;
    gDbvtMargin = im.margin;
    ApplyInputs(step);
    gDbvtMargin = margin;
}

void RawBulletWorld::ApplyInputs(const StepRecord& step) {
    Impl& im = *impl_;
    // The order matters: joints go before the bodies they refer to, and bodies arrive before the
    // joints that need them. Removing before adding also lets a handle be reused within one record
    // for a new object. The inputs come last, so they can address what was just added.
    for (int h : step.removedJoints) im.RemoveJoint(h);
    for (int h : step.removedObjects) im.Remove(h);
    for (const ObjectSnapshot& o : step.addedObjects) im.Add(o);
    for (const JointSnapshot& j : step.addedJoints) im.AddJoint(j);
    for (const ObjectInput& in : step.objects) {
        btCollisionObject* object = im.At(in.object);
        if (!object) throw std::invalid_argument("raw world: an input for an object not in the world");
        btCollisionObject& o = *object;
        btRigidBody* b = btRigidBody::upcast(&o);
        if (in.pose) {
            o.setWorldTransform(Bt(in.to));
            // For a kinematic body that is awake, Bullet derives the velocity from the
            // interpolation pose to the world pose: 0.1 apart over a step of 0.02 s is 5 units per
            // second. Both poses are needed for it to push others as recorded.
            o.setInterpolationWorldTransform(Bt(in.interpolation));
            // A kinematic object's box is left to the next step, whose collision pass refreshes
            // the boxes of active objects, or of all objects when forceUpdateAllAabbs is set.
            if (!o.isKinematicObject()) im.dyn.updateSingleAabb(&o);
        }
        if (in.reshaped) {
            o.setCollisionShape(im.ObjectShape(in.shapes, in.compound));
            // Cached collision algorithms were made for the old shape; this drops them but keeps
            // the pairs, so that new ones are made for the new shape.
            if (btBroadphaseProxy* proxy = o.getBroadphaseHandle())
                im.dyn.getPairCache()->cleanProxyFromPairs(proxy, im.dispatcher.get());
            // The mass stays and only the inertia changes with the shape. Bodies with inverse mass
            // 0 are passed over, which also avoids dividing by zero.
            if (b && b->getInvMass() > 0) {
                b->setMassProps(1 / b->getInvMass(), Bt(in.localInertia));
                b->updateInertiaTensor();
            }
            im.dyn.updateSingleAabb(&o);
        }
        if (in.parts) {
            // The cast is unchecked: moved parts are valid only for an object whose shape is a
            // compound, with at least as many children as there are poses.
            auto* compound = static_cast<btCompoundShape*>(o.getCollisionShape());
            // The false puts off recomputing the compound's box at each child; it is done once
            // after the loop.
            for (size_t p = 0; p < in.partPoses.size(); ++p)
                compound->updateChildTransform(static_cast<int>(p), Bt(in.partPoses[p]), false);
            compound->recalculateLocalAabb();
            if (b && b->getInvMass() > 0) {
                b->setMassProps(1 / b->getInvMass(), Bt(in.localInertia));
                b->updateInertiaTensor();
            }
            im.dyn.updateSingleAabb(&o);
        }
        if (in.velocity && b) {
            b->setLinearVelocity(Bt(in.linearVelocity));
            b->setAngularVelocity(Bt(in.angularVelocity));
        }
        if (in.forces && b) {
            // The recorded force and torque replace what the body holds; without the clearing they
            // would add to it.
            b->clearForces();
            b->applyCentralForce(Bt(in.force));
            b->applyTorque(Bt(in.torque));
        }
        if (in.activation) {
            o.forceActivationState(in.activationState);
            o.setDeactivationTime(in.deactivationTime);
        }
    }
    for (const JointInput& in : step.joints) {
        if (in.joint < 0 || static_cast<size_t>(in.joint) >= im.joints.size() ||
            !im.joints[static_cast<size_t>(in.joint)])
            throw std::invalid_argument("raw world: settings for a joint not in the world");
        Set(*im.joints[static_cast<size_t>(in.joint)], in.now);
    }
}

void RawBulletWorld::Step() {
    // The contact callback is process-wide; ours reads surfaces of its own kind.
    const ContactAddedCallback before = gContactAddedCallback;
    const btScalar margin = gDbvtMargin;
    gContactAddedCallback = &ContactAdded;
    gDbvtMargin = impl_->margin;
    // With zero substeps allowed, Bullet takes one step of exactly the given time, with no
    // accumulator and no interpolation.
    impl_->dyn.stepSimulation(impl_->dt, 0, impl_->dt);
    gContactAddedCallback = before;
    gDbvtMargin = margin;
}

// Throws for an unknown handle, so a caller that is not sure asks has first.
engine::Vector3 RawBulletWorld::position(int handle) const {
    const btCollisionObject* o = impl_->At(handle);
    if (!o) throw std::invalid_argument("raw world: no object of that handle");
    const btVector3& p = o->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
}

// Runs one record and charges its time to builds, inputs or step. A record that carries a world
// starts afresh from it, and its input lists are then not applied.
void Replayer::Step(const StepRecord& step) {
    using engine::cost_clock::Now;
    ReplayCost& cost = cost_;
    double t0 = Now();
    if (step.world) {
        // The old world goes before the new one is built, so two never exist together; its
        // teardown counts towards builds.
        raw_.reset();
        raw_ = std::make_unique<RawBulletWorld>(*step.world, options_);
        cost.builds += Now() - t0;
        ++cost.worlds;
    } else {
        if (!raw_) throw std::invalid_argument("raw world: a recording starts with a copy of the world");
        raw_->Apply(step);
        cost.inputs += Now() - t0;
    }
    // Restarted so that the step is timed without the building or the inputs; the drift check
    // below lies outside the timing.
    t0 = Now();
    raw_->Step();
    cost.step += Now() - t0;
    float drift = 0;
    for (size_t h = 0; h < step.positionsAfter.size(); ++h) {
        const engine::Vector3& ours = step.positionsAfter[h];
        // Positions are indexed by handle. Those with a NaN x and handles absent from the replay
        // are left out of the drift.
        if (std::isnan(ours.x) || !raw_->has(static_cast<int>(h))) continue;
        // Keeps the largest straight-line distance of the step: an object off by 0.3 in x and 0.4
        // in z counts as 0.5.
        drift = std::max(drift, glm::length(raw_->position(static_cast<int>(h)) - ours));
    }
    // Has to come before steps is raised below. The first step shows the error of a single step,
    // before differences build up.
    if (cost.steps == 0) cost.firstStepDrift = drift;
    // Both pair counts are sums over all steps; divide by steps for an average.
    cost.pairs += raw_->pairCount();
    cost.recordedPairs += step.pairsAfter;
    cost.largestDrift = std::max(cost.largestDrift, drift);
    ++cost.steps;
}

// Runs the records in order on one Replayer, since each builds on the state the one before left.
// An empty recording returns the cost as it started.
ReplayCost Replay(const PhysicsRecording& recording, RawOptions options) {
    Replayer replayer(options);
    for (const StepRecord& step : recording.steps) replayer.Step(step);
    return replayer.cost();
}

}  // namespace rawbullet
