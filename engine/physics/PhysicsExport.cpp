/*
 * Turns a live Bullet world into plain structs, either once as a full snapshot or step by step as
 * a recording of changes. Small converters give shapes, objects and constraints their plain form;
 * Snapshot runs them over the world, and StepRecorder uses them to write what differs. The first
 * BeforeStep stores a full snapshot; later ones compare the world with what the last AfterStep
 * remembered, so changes made between steps are written, not the solver's own work. The two must
 * therefore alternate around each step. The recorder names objects and joints by handles that it
 * never gives out twice.
 */
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletExport.h"
#include "engine/physics/Collider.h"

namespace engine::physics_detail {

using namespace physics_export;

namespace {

using Indices = std::unordered_map<const btCollisionObject*, int>;

Pose PoseOf(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

// Describes one primitive shape, placed by `local` within its object. A compound is not accepted
// here: ObjectOf unpacks one level of children, so a compound inside a compound ends in the throw
// below.
ShapeSnapshot ShapeOf(const btCollisionShape& shape, const btTransform& local) {
    ShapeSnapshot s;
    s.local = PoseOf(local);
    s.margin = shape.getMargin();
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            s.kind = ShapeSnapshot::Kind::Box;
            // The margin is already inside these extents and must not be added again: a box of
            // half extent 0.5 with margin 0.04 is kept by Bullet as 0.46, and this getter gives
            // 0.5 back.
            s.halfExtents = FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            s.kind = ShapeSnapshot::Kind::Sphere;
            s.radius = static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            s.kind = ShapeSnapshot::Kind::Capsule;
            s.radius = c.getRadius();
            // Half of the straight part only, without the caps: a capsule 2 high over all with
            // radius 0.5 gives (2 - 2 * 0.5) / 2 = 0.5.
            s.halfHeight = c.getHalfHeight();
            s.axis = c.getUpAxis();
            break;
        }
        default:
            // An unknown kind stops the export, so that a shape is not silently left out of it.
            throw std::logic_error("physics export: no plain form for Bullet shape type " +
                                   std::to_string(shape.getShapeType()));
    }
    // The layer keeps each collider on its shape, for the contact callback's surfaces.
    if (const auto* c = static_cast<const Collider*>(shape.getUserPointer())) {
        // Read per shape because the children of one compound can belong to colliders with
        // different materials. A shape without a collider keeps the snapshot's default values.
        s.friction = c->friction();
        s.restitution = c->bounciness();
    }
    return s;
}

// Describes one object completely: shapes, pose, filter, surface and, for a rigid body, its
// dynamics. The object must have a shape, since it is dereferenced unchecked. The handle is left
// for the caller to set, because Snapshot and StepRecorder number objects differently.
ObjectSnapshot ObjectOf(const btCollisionObject& o, TagOf tag) {
    ObjectSnapshot s;
    const btCollisionShape& shape = *o.getCollisionShape();
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // Kept apart from the number of shapes, as a compound with a single child would otherwise
        // look the same as a plain shape.
        s.compound = true;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            s.shapes.push_back(ShapeOf(*compound.getChildShape(i), compound.getChildTransform(i)));
    } else {
        // A plain shape sits at its object's origin, so readers find the shapes in the same list
        // in both cases.
        s.shapes.push_back(ShapeOf(shape, btTransform::getIdentity()));
    }
    s.pose = PoseOf(o.getWorldTransform());
    s.interpolationPose = PoseOf(o.getInterpolationWorldTransform());
    s.collisionFlags = o.getCollisionFlags();
    s.activationState = o.getActivationState();
    s.deactivationTime = o.getDeactivationTime();
    // Bullet hands out the proxy when an object enters a world; without one the filter fields keep
    // their defaults.
    if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) {
        s.filterGroup = p->m_collisionFilterGroup;
        s.filterMask = p->m_collisionFilterMask;
    }
    // Bullet itself knows nothing of ids, layers and owners; the physics layer supplies them
    // through this callback.
    const ObjectTag t = tag(o);
    s.id = t.id;
    s.layer = t.layer;
    s.owner = t.owner;
    s.sensesKinematic = t.sensesKinematic;
    s.friction = o.getFriction();
    s.restitution = o.getRestitution();
    s.rollingFriction = o.getRollingFriction();
    s.spinningFriction = o.getSpinningFriction();
    s.contactProcessingThreshold = o.getContactProcessingThreshold();
    s.ccdMotionThreshold = o.getCcdMotionThreshold();
    s.ccdSweptSphereRadius = o.getCcdSweptSphereRadius();
    // The upcast gives null for collision objects that are not rigid bodies; for those `rigidBody`
    // is not set and the fields of this block keep their defaults.
    if (const btRigidBody* b = btRigidBody::upcast(&o)) {
        s.rigidBody = true;
        s.inverseMass = b->getInvMass();
        // Bullet stores the inverse and converts it back here. An axis with inverse inertia 0,
        // which cannot be turned by torque, comes out as 0 and not as infinity.
        s.localInertia = FromBt(b->getLocalInertia());
        s.linearVelocity = FromBt(b->getLinearVelocity());
        s.angularVelocity = FromBt(b->getAngularVelocity());
        s.linearFactor = FromBt(b->getLinearFactor());
        s.angularFactor = FromBt(b->getAngularFactor());
        s.gravity = FromBt(b->getGravity());
        // Forces gathered so far for the coming step. Bullet has already multiplied them by the
        // linear and angular factors when they were applied.
        s.totalForce = FromBt(b->getTotalForce());
        s.totalTorque = FromBt(b->getTotalTorque());
        s.linearDamping = b->getLinearDamping();
        s.angularDamping = b->getAngularDamping();
        s.linearSleepingThreshold = b->getLinearSleepingThreshold();
        s.angularSleepingThreshold = b->getAngularSleepingThreshold();
        s.rigidBodyFlags = b->getFlags();
    }
    return s;
}

// Describes a point-to-point constraint. It has pivots but no frame orientation, so only the
// positions of the two frames are filled in. `index` decides what objectA and objectB mean: array
// indices from Snapshot, handles from StepRecorder.
JointSnapshot BallJointOf(const btPoint2PointConstraint& c, const Indices& index) {
    JointSnapshot j;
    const auto at = [&](const btRigidBody& b) {
        auto it = index.find(&b);
        // A body that is not in the index gives -1. That is the case for the fixed body Bullet
        // puts in place of the second one when a constraint ties a single body to the world.
        return it == index.end() ? -1 : it->second;
    };
    j.ball = true;
    j.objectA = at(c.getRigidBodyA());
    j.objectB = at(c.getRigidBodyB());
    j.frameA.position = FromBt(c.getPivotInA());
    j.frameB.position = FromBt(c.getPivotInB());
    j.tau = c.m_setting.m_tau;
    j.damping = c.m_setting.m_damping;
    j.impulseClamp = c.m_setting.m_impulseClamp;
    j.breakingImpulse = c.getBreakingImpulseThreshold();
    j.enabled = c.isEnabled();
    // Bullet keeps this choice as an ignore list on the bodies and not on the constraint, so the
    // bodies are asked. A joint to the world has no second object and reports false.
    j.collideConnected = j.objectB >= 0 && c.getRigidBodyA().checkCollideWithOverride(&c.getRigidBodyB());
    j.overrideIterations = c.getOverrideNumSolverIterations();
    return j;
}

// Describes either supported constraint: a point-to-point one goes to BallJointOf, a six-axis
// spring constraint is read here, and another type throws. The type check has to come before the
// cast, which does not verify anything itself.
JointSnapshot JointOf(const btTypedConstraint& constraint, const Indices& index) {
    if (constraint.getConstraintType() == POINT2POINT_CONSTRAINT_TYPE)
        return BallJointOf(static_cast<const btPoint2PointConstraint&>(constraint), index);
    if (constraint.getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE)
        throw std::logic_error("physics export: no plain form for Bullet constraint type " +
                               std::to_string(constraint.getConstraintType()));
    // Bullet's getters for the limit motors are not const. The cast is there to call them; nothing
    // is written through `c`.
    auto& c = const_cast<btGeneric6DofSpring2Constraint&>(
        static_cast<const btGeneric6DofSpring2Constraint&>(constraint));
    JointSnapshot j;
    const auto at = [&](const btRigidBody& b) {
        auto it = index.find(&b);
        return it == index.end() ? -1 : it->second;
    };
    j.objectA = at(c.getRigidBodyA());
    j.objectB = at(c.getRigidBodyB());
    j.frameA = PoseOf(c.getFrameOffsetA());
    j.frameB = PoseOf(c.getFrameOffsetB());
    const btTranslationalLimitMotor2& t = *c.getTranslationalLimitMotor();
    // Axes 0 to 2 are linear and 3 to 5 angular, the same numbering as Joint::Motion. Limits are
    // copied raw in Bullet's convention: lower equal to upper is locked, lower above upper is
    // free.
    for (int i = 0; i < 3; ++i) {
        JointAxisSnapshot& a = j.axes[static_cast<size_t>(i)];
        a.lower = t.m_lowerLimit[i];
        a.upper = t.m_upperLimit[i];
        a.bounce = t.m_bounce[i];
        a.stopErp = t.m_stopERP[i];
        a.stopCfm = t.m_stopCFM[i];
        a.motorErp = t.m_motorERP[i];
        a.motorCfm = t.m_motorCFM[i];
        a.motor = t.m_enableMotor[i];
        a.servo = t.m_servoMotor[i];
        a.spring = t.m_enableSpring[i];
        a.targetVelocity = t.m_targetVelocity[i];
        a.maxMotorForce = t.m_maxMotorForce[i];
        a.servoTarget = t.m_servoTarget[i];
        a.stiffness = t.m_springStiffness[i];
        a.damping = t.m_springDamping[i];
        a.equilibrium = t.m_equilibriumPoint[i];
        a.stiffnessLimited = t.m_springStiffnessLimited[i];
        a.dampingLimited = t.m_springDampingLimited[i];
    }
    // Bullet keeps one motor object per angular axis, but a single one with vectors for the three
    // linear axes, hence two loops. Angular limits are in radians here, while the engine's joints
    // state theirs in degrees.
    for (int i = 0; i < 3; ++i) {
        const btRotationalLimitMotor2& r = *c.getRotationalLimitMotor(i);
        JointAxisSnapshot& a = j.axes[static_cast<size_t>(3 + i)];
        a.lower = r.m_loLimit;
        a.upper = r.m_hiLimit;
        a.bounce = r.m_bounce;
        a.stopErp = r.m_stopERP;
        a.stopCfm = r.m_stopCFM;
        a.motorErp = r.m_motorERP;
        a.motorCfm = r.m_motorCFM;
        a.motor = r.m_enableMotor;
        a.servo = r.m_servoMotor;
        a.spring = r.m_enableSpring;
        a.targetVelocity = r.m_targetVelocity;
        a.maxMotorForce = r.m_maxMotorForce;
        a.servoTarget = r.m_servoTarget;
        a.stiffness = r.m_springStiffness;
        a.damping = r.m_springDamping;
        a.equilibrium = r.m_equilibriumPoint;
        a.stiffnessLimited = r.m_springStiffnessLimited;
        a.dampingLimited = r.m_springDampingLimited;
    }
    // The order in which the angular axes are split into Euler angles; without it the three
    // angular limits could not be interpreted.
    j.rotateOrder = static_cast<int>(c.getRotationOrder());
    j.breakingImpulse = c.getBreakingImpulseThreshold();
    j.enabled = c.isEnabled();
    j.collideConnected = j.objectB >= 0 && c.getRigidBodyA().checkCollideWithOverride(&c.getRigidBodyB());
    j.overrideIterations = c.getOverrideNumSolverIterations();
    return j;
}

// The object's shape as a compound, or null when it has a plain shape or none.
const btCompoundShape* CompoundOf(const btCollisionObject& o) {
    const btCollisionShape* shape = o.getCollisionShape();
    return shape && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE
               ? static_cast<const btCompoundShape*>(shape)
               : nullptr;
}

// Maps each object to its place in Bullet's array. This holds only until objects are added or
// removed, so it is built anew for each snapshot.
Indices IndexOf(btDiscreteDynamicsWorld& dyn) {
    Indices index;
    const auto& objects = dyn.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) index[objects[i]] = i;
    return index;
}

}  // namespace

// Copies the solver settings, the objects and the joints, keeping Bullet's array order.
// `ignoredLayers` must point to at least as many masks as the snapshot's own array holds, since
// that array's size drives the copy.
PhysicsSnapshot Snapshot(btDiscreteDynamicsWorld& dyn, const uint32_t* ignoredLayers, float dt, TagOf tag) {
    PhysicsSnapshot s;
    s.gravity = FromBt(dyn.getGravity());
    const btContactSolverInfo& info = dyn.getSolverInfo();
    SolverSnapshot& v = s.solver;
    v.iterations = info.m_numIterations;
    v.mode = info.m_solverMode;
    v.erp = info.m_erp;
    v.erp2 = info.m_erp2;
    v.globalCfm = info.m_globalCfm;
    v.frictionErp = info.m_frictionERP;
    v.frictionCfm = info.m_frictionCFM;
    v.splitImpulse = info.m_splitImpulse != 0;
    v.splitImpulsePenetrationThreshold = info.m_splitImpulsePenetrationThreshold;
    v.splitImpulseTurnErp = info.m_splitImpulseTurnErp;
    v.linearSlop = info.m_linearSlop;
    v.warmstartingFactor = info.m_warmstartingFactor;
    v.sor = info.m_sor;
    v.damping = info.m_damping;
    v.restingContactRestitutionThreshold = info.m_restingContactRestitutionThreshold;
    v.maxErrorReduction = info.m_maxErrorReduction;
    v.maxGyroscopicForce = info.m_maxGyroscopicForce;
    v.singleAxisRollingFrictionThreshold = info.m_singleAxisRollingFrictionThreshold;
    v.leastSquaresResidualThreshold = info.m_leastSquaresResidualThreshold;
    v.minimumSolverBatchSize = info.m_minimumSolverBatchSize;
    // Passed in by the caller, because Bullet writes the step length into its solver info only
    // while stepping.
    s.timeStep = dt;
    s.forceUpdateAllAabbs = dyn.getForceUpdateAllAabbs();
    // A global of Bullet's broadphase, shared by all worlds of the process, not a setting of this
    // one.
    s.broadphaseMargin = gDbvtMargin;
    for (size_t i = 0; i < s.ignoredLayers.size(); ++i) s.ignoredLayers[i] = ignoredLayers[i];
    const auto& objects = dyn.getCollisionObjectArray();
    s.objects.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        s.objects.push_back(ObjectOf(*objects[i], tag));
        s.objects.back().handle = i;
    }
    // Uses the same numbering as the handles set above, so the joints' objectA and objectB refer
    // directly to those handles.
    const Indices index = IndexOf(dyn);
    for (int i = 0; i < dyn.getNumConstraints(); ++i) {
        s.joints.push_back(JointOf(*dyn.getConstraint(i), index));
        s.joints.back().handle = i;
    }
    return s;
}

// Compares exactly, without tolerance: a friction going from 0.6 to 0.61 is enough to have the
// object written again in full.
bool StepRecorder::Key::operator==(const Key& o) const {
    return flags == o.flags && group == o.group && mask == o.mask && inverseMass == o.inverseMass &&
           gravity == o.gravity && linearFactor == o.linearFactor && angularFactor == o.angularFactor &&
           friction == o.friction && restitution == o.restitution;
}

// Collects settings that normally stay the same from step to step. Pose and velocity are left out
// because they change all the time and travel in the smaller ObjectInput. Objects that are not
// rigid bodies keep zeros for mass, gravity and factors, so these compare equal.
StepRecorder::Key StepRecorder::KeyOf(const btCollisionObject& o) {
    Key k{o.getCollisionFlags(), 0, 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, o.getFriction(),
          o.getRestitution()};
    if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) {
        k.group = p->m_collisionFilterGroup;
        k.mask = p->m_collisionFilterMask;
    }
    if (const btRigidBody* b = btRigidBody::upcast(&o)) {
        k.inverseMass = b->getInvMass();
        k.gravity = b->getGravity();
        k.linearFactor = b->getLinearFactor();
        k.angularFactor = b->getAngularFactor();
    }
    return k;
}

// Appends the record of the coming step. The first call stores the world in full; later calls
// write removed, added and changed objects and joints. It must run after the game's changes and
// before the step, with an AfterStep between two calls, since `after_` is what it compares
// against.
void StepRecorder::BeforeStep(btDiscreteDynamicsWorld& dyn, const uint32_t* ignoredLayers, float dt,
                              TagOf tag) {
    StepRecord& step = out_.steps.emplace_back();
    const auto& objects = dyn.getCollisionObjectArray();
    if (!started_) {
        // Handles start as Bullet's indices.
        started_ = true;
        // Only the first record gets a world. Its handles are 0, 1, 2 and so on, exactly what the
        // counters below hand out, so the later changes can refer to them.
        step.world = Snapshot(dyn, ignoredLayers, dt, tag);
        for (int i = 0; i < objects.size(); ++i) {
            objects_[objects[i]] = nextObject_++;
            keys_.push_back(KeyOf(*objects[i]));
        }
        for (int i = 0; i < dyn.getNumConstraints(); ++i) joints_[dyn.getConstraint(i)] = nextJoint_++;
        jointSettings_ = step.world->joints;
        // Keeps `after_` the same length as `keys_`, both indexed by handle. AfterStep fills the
        // slots before they are first read.
        after_.resize(keys_.size());
        return;
    }

    // Joints that went, then objects that went.
    std::unordered_map<const btTypedConstraint*, int> constraintsNow;
    // Only presence matters in this map; it saves searching Bullet's whole list for each known
    // joint.
    for (int i = 0; i < dyn.getNumConstraints(); ++i) constraintsNow[dyn.getConstraint(i)] = i;
    for (auto it = joints_.begin(); it != joints_.end();)
        if (!constraintsNow.count(it->first)) {
            step.removedJoints.push_back(it->second);
            it = joints_.erase(it);
        } else {
            ++it;
        }
    // The order of an unordered_map is unspecified; sorting makes the lists independent of it.
    std::sort(step.removedJoints.begin(), step.removedJoints.end());
    Indices objectsNow;
    for (int i = 0; i < objects.size(); ++i) objectsNow[objects[i]] = i;
    for (auto it = objects_.begin(); it != objects_.end();)
        if (!objectsNow.count(it->first)) {
            step.removedObjects.push_back(it->second);
            // The slots in `keys_` and `after_` stay, so other handles do not shift. With handles
            // 0, 1, 2 in use, removing 1 and adding an object gives the new one 3, not 1.
            it = objects_.erase(it);
        } else {
            ++it;
        }
    std::sort(step.removedObjects.begin(), step.removedObjects.end());

    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& o = *objects[i];
        auto known = objects_.find(&o);
        const Key key = KeyOf(o);
        if (known == objects_.end() || !(key == keys_[static_cast<size_t>(known->second)])) {
            // New, or put in again with other settings: the whole object as it is now.
            int h = 0;
            if (known == objects_.end()) {
                h = nextObject_++;
                objects_[&o] = h;
                keys_.push_back(key);
                // Only a place holder until AfterStep fills it; the `continue` below keeps it from
                // being compared in this step.
                after_.emplace_back();
            } else {
                // The old handle stays in use, so this object appears among the added ones without
                // being among the removed ones: an added object with a known handle replaces the
                // earlier one.
                h = known->second;
                keys_[static_cast<size_t>(h)] = key;
            }
            ObjectSnapshot s = ObjectOf(o, tag);
            s.handle = h;
            step.addedObjects.push_back(std::move(s));
            continue;
        }
        const int h = known->second;
        const Motion& was = after_[static_cast<size_t>(h)];
        ObjectInput in;
        in.object = h;
        // The comparison is with the end of the last step, not its start. If the solver moved a
        // body from 1.0 to 0.98 and nobody touched it, nothing is written; if it was then set to
        // 1.5, the new pose is.
        if (!(o.getWorldTransform() == was.pose) ||
            !(o.getInterpolationWorldTransform() == was.interpolation)) {
            in.pose = true;
            in.to = PoseOf(o.getWorldTransform());
            in.interpolation = PoseOf(o.getInterpolationWorldTransform());
        }
        if (o.getActivationState() != was.activation || o.getDeactivationTime() != was.deactivation) {
            in.activation = true;
            in.activationState = o.getActivationState();
            in.deactivationTime = o.getDeactivationTime();
        }
        // Another shape object means new shapes, child poses and inertia at once, so the check of
        // the separate parts is needed only when the shape is the same.
        if (o.getCollisionShape() != was.shape) {
            in.reshaped = true;
            const ObjectSnapshot now = ObjectOf(o, tag);
            in.shapes = now.shapes;
            in.compound = now.compound;
            in.localInertia = now.localInertia;
        } else if (const btCompoundShape* compound = CompoundOf(o)) {
            // A different child count settles it and also skips the loop, which would otherwise
            // index past the remembered parts.
            bool moved = static_cast<int>(was.parts.size()) != compound->getNumChildShapes();
            for (int p = 0; !moved && p < compound->getNumChildShapes(); ++p)
                moved = !(compound->getChildTransform(p) == was.parts[static_cast<size_t>(p)]);
            if (moved) {
                in.parts = true;
                for (int p = 0; p < compound->getNumChildShapes(); ++p)
                    in.partPoses.push_back(PoseOf(compound->getChildTransform(p)));
                // The inertia depends on where the children sit, so it goes along with their new
                // poses.
                if (const btRigidBody* b = btRigidBody::upcast(&o))
                    in.localInertia = FromBt(b->getLocalInertia());
            }
        }
        if (const btRigidBody* b = btRigidBody::upcast(&o)) {
            if (b->getLinearVelocity() != was.linear || b->getAngularVelocity() != was.angular) {
                in.velocity = true;
                in.linearVelocity = FromBt(b->getLinearVelocity());
                in.angularVelocity = FromBt(b->getAngularVelocity());
            }
            // Compared with zero and not with the last step: a force of 10 applied before three
            // steps in a row must appear in all three records.
            if (!b->getTotalForce().isZero() || !b->getTotalTorque().isZero()) {
                in.forces = true;
                in.force = FromBt(b->getTotalForce());
                in.torque = FromBt(b->getTotalTorque());
            }
        }
        // An object that nothing touched gets no entry.
        if (in.pose || in.velocity || in.forces || in.activation || in.parts || in.reshaped)
            step.objects.push_back(std::move(in));
    }

    // Joints that came, and the settings of the others.
    for (int i = 0; i < dyn.getNumConstraints(); ++i) {
        const btTypedConstraint* c = dyn.getConstraint(i);
        // Uses `objects_` as updated by the loop above, so a joint to an object added in this same
        // step already finds its handle. Running this loop first would give -1 there.
        JointSnapshot now = JointOf(*c, objects_);
        auto known = joints_.find(c);
        if (known == joints_.end()) {
            now.handle = nextJoint_++;
            joints_[c] = now.handle;
            jointSettings_.push_back(now);
            step.addedJoints.push_back(std::move(now));
            continue;
        }
        // Set before the comparison, because the remembered copy carries its handle too.
        now.handle = known->second;
        JointSnapshot& was = jointSettings_[static_cast<size_t>(known->second)];
        if (now == was) continue;
        // Must come before the move below, which empties `now`.
        was = now;
        step.joints.push_back({known->second, std::move(now)});
    }
}

// Remembers the state the step left behind, as the base for the next BeforeStep, and stores the
// resulting positions in the record that BeforeStep opened. Without a record, `back()` would have
// nothing to refer to.
void StepRecorder::AfterStep(btDiscreteDynamicsWorld& dyn) {
    StepRecord& step = out_.steps.back();
    const auto& objects = dyn.getCollisionObjectArray();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One slot for each handle given out so far. Removed objects keep NaN, so a position can be
    // looked up by handle: after handle 1 of 0, 1, 2 is gone, slot 1 is NaN and slot 2 still
    // belongs to object 2.
    step.positionsAfter.assign(static_cast<size_t>(nextObject_), Vector3(nan));
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& o = *objects[i];
        // Throws for an object BeforeStep has not seen, so none may enter the world between the
        // two calls.
        const auto h = static_cast<size_t>(objects_.at(&o));
        Motion& m = after_[h];
        m.pose = o.getWorldTransform();
        m.interpolation = o.getInterpolationWorldTransform();
        m.activation = o.getActivationState();
        m.deactivation = o.getDeactivationTime();
        // Set for objects that are not rigid bodies, which have no velocity of their own.
        m.linear = m.angular = btVector3(0, 0, 0);
        m.shape = o.getCollisionShape();
        m.parts.clear();
        if (const btCompoundShape* compound = CompoundOf(o))
            for (int p = 0; p < compound->getNumChildShapes(); ++p)
                m.parts.push_back(compound->getChildTransform(p));
        if (const btRigidBody* b = btRigidBody::upcast(&o)) {
            m.linear = b->getLinearVelocity();
            m.angular = b->getAngularVelocity();
        }
        step.positionsAfter[h] = FromBt(o.getWorldTransform().getOrigin());
    }
    // Counts pairs whose bounding boxes overlap in the broadphase, which is not the number of
    // touching pairs.
    step.pairsAfter = dyn.getPairCache()->getNumOverlappingPairs();
}

}  // namespace engine::physics_detail
