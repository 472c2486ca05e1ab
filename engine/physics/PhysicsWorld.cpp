#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/CostClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletExport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerOverlap.h"

namespace engine {

namespace physics_detail {
uint64_t NextPhysicsId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace physics_detail

using physics_detail::FromBt;
using physics_detail::ToBt;

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace {
// What a joint's constraint is built from (motions, limits); see Signature.
using JointSignature = std::array<int, 8>;

// Resting contacts are kept a little apart by the solver; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
constexpr float kDefaultMargin = 0.04f;
// Solver passes per step: the joints are few per island and the drives are worked out before
// the solver, so half of Bullet's default ten hold the ragdolls together as well.
constexpr int kSolverIterations = 5;
// Bullet's broadphase keeps each moving object's box this much larger than the object and sorts
// it in again only once it has left that box: at Bullet's 5 cm a fighter walking at 4 m/s left
// it every step, and every such step searched the whole tree for its new neighbours (a tenth of
// a match). A larger box keeps a few more pairs, mostly apart, which the narrowphase rejects on
// their bounds.
constexpr float kBroadphaseMargin = 0.2f;

// Attached to every Bullet object through its user pointer.
struct ObjInfo {
    int layer = 0;
    uint64_t bodyId = 0;                               // 0: static
    Collider* collider = nullptr;                      // null for a body's compound: look the child up
    const std::vector<Collider*>* children = nullptr;  // a body's colliders by compound child index
    bool pushable = false;                             // a dynamic body's compound
    bool sensesKinematic = false;  // a kinematic body's compound that meets other kinematic bodies
    bool trigger = false;
    // A body's rotation as the drives read it, worked out once a step: a limb between two
    // drives is one joint's body and the next one's connected body.
    uint64_t rotationStamp = 0;
    btQuaternion rotation = btQuaternion::getIdentity();
};

using Dispatcher = physics_detail::TriggerDispatcher;

Vector3 AbsVec(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

btCollisionShape* BuildShape(const ColliderShape& s, const Vector3& scale) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const btVector3 half = ToBt(s.size * scale * 0.5f);
            auto* box = new btBoxShape(half);
            const float smallest = std::min({half.x(), half.y(), half.z()});
            if (smallest < kDefaultMargin) box->setMargin(std::max(0.0f, smallest * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return new btSphereShape(s.radius * std::max({scale.x, scale.y, scale.z}));
        case ColliderShape::Kind::Capsule: {
            const int a = s.direction;
            const float axisScale = scale[a];
            const float radiusScale = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            const float r = s.radius * radiusScale;
            const float h = std::max(0.0f, s.height * axisScale - 2 * r);
            if (a == 0) return new btCapsuleShapeX(r, h);
            if (a == 2) return new btCapsuleShapeZ(r, h);
            return new btCapsuleShape(r, h);
        }
    }
    return new btSphereShape(0.5f);
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    const btVector3 dp = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return dp.length2() < 1e-12f && std::fabs(std::fabs(qa.dot(qb)) - 1) < 1e-7f;
}

float Volume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.18879f * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const float r = c.getRadius(), h = 2 * c.getHalfHeight();
            return 3.14159265f * r * r * h + 4.18879f * r * r * r;
        }
        default:
            return 1;
    }
}

// Mass spread over the colliders by volume; each part's own inertia moved to the body's
// origin. Bullet's compound estimate uses the bounding box, which is far off for a sphere.
btVector3 CompoundInertia(const btCompoundShape& compound, float mass) {
    float total = 0;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        total += std::max(1e-6f, Volume(*compound.getChildShape(i)));
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape& child = *compound.getChildShape(i);
        const float m = mass * std::max(1e-6f, Volume(child)) / total;
        btVector3 local(0, 0, 0);
        child.calculateLocalInertia(m, local);
        const btTransform& t = compound.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        btMatrix3x3 inertia = r.scaled(local) * r.transpose();
        const btVector3 d = t.getOrigin();
        const float d2 = d.length2();
        inertia += btMatrix3x3(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),  //
                               -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),  //
                               -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
        sum += inertia;
    }
    return {sum[0][0], sum[1][1], sum[2][2]};
}

physics_detail::ObjectTag TagOf(const btCollisionObject& o) {
    const auto* info = static_cast<const ObjInfo*>(o.getUserPointer());
    if (!info) return {};
    const uint64_t id = info->collider ? info->collider->physicsId() : info->bodyId;
    return {id, info->layer, info->bodyId, info->sensesKinematic};
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    auto* c0 = static_cast<Collider*>(w0->getCollisionShape()->getUserPointer());
    auto* c1 = static_cast<Collider*>(w1->getCollisionShape()->getUserPointer());
    const float f0 = c0 ? c0->friction() : 0.6f, f1 = c1 ? c1->friction() : 0.6f;
    const float b0 = c0 ? c0->bounciness() : 0.0f, b1 = c1 ? c1->bounciness() : 0.0f;
    cp.m_combinedFriction = (f0 + f1) * 0.5f;
    cp.m_combinedRestitution = (b0 + b1) * 0.5f;
    return true;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct ColliderEntry {
        Collider* c = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> own;  // static colliders and triggers
        ObjInfo info;
        uint64_t builtVersion = 0;
        Vector3 builtScale{1, 1, 1};
        bool builtTrigger = false;
        uint64_t lastTransformVersion = ~0ull;
        const Transform* lastParent = nullptr;
        uint64_t bodyId = 0;
        btTransform localInBody = btTransform::getIdentity();
        Transform* t = nullptr;    // c's
        bool boundsStale = false;  // own's bounds lag behind its pose (in staleBounds)
        bool rides = false;        // own follows a body (a trigger on it)
    };
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<Collider*> children;           // by compound child index
        std::vector<ColliderEntry*> childEntries;  // the same, their entries
        ObjInfo info;
        bool dirty = true;
        bool partsMoved = false;  // children of the compound moved within the body
        bool shapeDirty = false;  // a child's shape was rebuilt: new compound, same place
        bool inWorld = false;
        bool outOfWorld = false;  // kinematic and detecting no collisions: kept out of Bullet's world
        int depth = 0;
        uint64_t writtenVersion = ~0ull;
        btTransform written = btTransform::getIdentity();  // the pose last written to the transform
        uint64_t kinematicVersion = ~0ull;                 // transform version a kinematic body last followed
        bool nonFiniteReported = false;
    };
    struct JointEntry {
        Joint* j = nullptr;
        ConfigurableJoint* configurable = nullptr;  // j, when it has a drive
        std::unique_ptr<btTypedConstraint> c;
        btRigidBody* a = nullptr;
        btRigidBody* b = nullptr;
        JointSignature signature{};
        btQuaternion restRel = btQuaternion::getIdentity();
        // The angular drive's aim for the step being worked out, and what it has given.
        btVector3 driveSpin{0, 0, 0};
        btVector3 driveImpulse{0, 0, 0};
        bool driveOn = false;
        bool inSolver = false;  // c is in Bullet's world (not while the joint is suspended)
        // The Rigidbody on the joint's object, as last looked up (see bodiesEpoch).
        Rigidbody* own = nullptr;
        uint64_t ownEpoch = ~0ull;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct PairState {
        PairKey key;
        bool trigger = false;
        Collider* low = nullptr;
        Collider* high = nullptr;
        bool operator<(const PairState& o) const { return key < o.key; }
    };

    struct Filter : btOverlapFilterCallback {
        const uint32_t* ignore = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* i0 =
                static_cast<ObjInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
            auto* i1 =
                static_cast<ObjInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
            if (!i0 || !i1) return true;
            // Bullet's own groups: a body that detects no collisions has an empty mask.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            if (i0->bodyId == 0 && i1->bodyId == 0) return false;  // static meets static: never
            if (i0->bodyId == i1->bodyId) return false;            // a body's own parts
            // Neither can be pushed nor senses: such a contact is never solved nor reported.
            if (!i0->pushable && !i1->pushable && !i0->trigger && !i1->trigger &&
                !(i0->sensesKinematic && i1->bodyId) && !(i1->sensesKinematic && i0->bodyId))
                return false;
            return (ignore[i0->layer] & (1u << i1->layer)) == 0;
        }
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::map<uint64_t, ColliderEntry> colliders;
    std::map<uint64_t, BodyEntry> bodies;
    std::map<uint64_t, JointEntry> joints;
    // The same in creation order, for the passes over all of them (the maps own the entries
    // and keep them in place).
    std::vector<ColliderEntry*> colliderList;
    std::vector<BodyEntry*> bodyList;
    std::vector<JointEntry*> jointList;
    uint64_t bodiesEpoch = 0;  // bumped whenever a body comes or goes
    bool writeOrderDirty = true;
    // Syncing for a step: Bullet's step brings the bounds of everything up to date itself
    // (it updates all of them), so moves need not do it here; queries between steps do.
    bool stepping = false;
    int ridingOwn = 0;                        // own objects that follow a body
    std::vector<ColliderEntry*> staleBounds;  // triggers moved since the step, bounds not yet updated

    void UpdateStaleBounds() {
        for (ColliderEntry* e : staleBounds) {
            e->boundsStale = false;
            dyn.updateSingleAabb(e->own.get());
        }
        staleBounds.clear();
    }
    // Bullet's step updates every object's bounds itself.
    void ForgetStaleBounds() {
        for (ColliderEntry* e : staleBounds) e->boundsStale = false;
        staleBounds.clear();
    }
    std::vector<PairState> pairs;  // touching at the last step, by key
    // A report to deliver, as worked out at the end of a step.
    struct Event {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
        Ref<Collider> low, high;
        std::vector<ContactPoint> contacts;
        PairKey key;
    };
    // Each step's reports, kept to reuse their memory (most steps have none).
    std::vector<Event> events, exits;
    std::vector<std::pair<PairKey, size_t>> starting;
    std::vector<Ref<Component>> receivers;
    std::vector<PairState> seen;                             // this step's, kept to reuse its memory
    std::vector<BodyEntry*> writeOrder;                      // dynamic bodies, parents first
    std::vector<JointEntry*> driven;                         // this step's drives
    uint64_t driveStamp = 0;                                 // bumped every step (ObjInfo::rotationStamp)
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // kept until compounds stop using them
    bool topologyDirty = true;                               // every collider's body to be looked up again
    // Since the last pass over the colliders no shape, trigger switch or layer changed anywhere
    // (the counters are as then) and no collider came or was marked to be built again: only a
    // moved one can differ from Bullet's copy.
    bool collidersDirty = true;
    uint64_t shapesSeen = ~0ull, layersSeen = ~0ull;
    std::vector<uint64_t> pendingAttach;  // colliders come since, whose body is still to be found
    uint64_t parentChangesSeen =
        ~0ull;  // Transform::ParentChanges() when colliders' parents were last looked at
    std::unique_ptr<physics_detail::StepRecorder> recorder;

    template <class Entry>
    static void Insert(std::vector<Entry*>& list, Entry* e, uint64_t id, uint64_t (*idOf)(const Entry&)) {
        auto at = std::lower_bound(list.begin(), list.end(), id,
                                   [&](const Entry* x, uint64_t v) { return idOf(*x) < v; });
        list.insert(at, e);
    }
    template <class Entry>
    static void Erase(std::vector<Entry*>& list, Entry* e) {
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
    }

    Collider* ChildCollider(const ObjInfo* info, int index) {
        if (info->collider) return info->collider;
        if (!info->children || index < 0 || index >= static_cast<int>(info->children->size())) return nullptr;
        return (*info->children)[static_cast<size_t>(index)];
    }

    // An object in the world whose shape was replaced: pairs drop what they worked out
    // for the old shape, and the bounds follow the new one.
    void Reshaped(btCollisionObject& o) {
        if (btBroadphaseProxy* proxy = o.getBroadphaseHandle())
            dyn.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        dyn.updateSingleAabb(&o);
    }

    void RemoveOwn(ColliderEntry& e) {
        if (e.boundsStale) {
            e.boundsStale = false;
            staleBounds.erase(std::remove(staleBounds.begin(), staleBounds.end(), &e), staleBounds.end());
        }
        if (e.own) {
            if (e.rides) --ridingOwn;
            e.rides = false;
            dyn.removeCollisionObject(e.own.get());
            e.own.reset();
        }
    }

    void RemoveConstraint(JointEntry& je) {
        if (je.c) {
            if (je.inSolver) dyn.removeConstraint(je.c.get());
            je.c.reset();
        }
        je.inSolver = false;
        je.a = je.b = nullptr;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->filter.ignore = ignoreMatrix_;
    impl_->dyn.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->dyn.setGravity(ToBt(gravity_));
    // Deterministic solver order: no randomisation, fixed iteration count.
    impl_->dyn.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    impl_->dyn.getSolverInfo().m_numIterations = kSolverIterations;
    gContactAddedCallback = &ContactAdded;
    // Bullet keeps the margin in one global for every world of the process.
    static std::once_flag margin;
    std::call_once(margin, [] { gDbvtMargin = kBroadphaseMargin; });
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, je] : impl_->joints) impl_->RemoveConstraint(je);
    for (auto& [id, e] : impl_->colliders) {
        impl_->RemoveOwn(e);
        e.c->registered_ = false;
        e.c->attached_ = nullptr;
    }
    for (auto& [id, be] : impl_->bodies) {
        if (be.inWorld) impl_->dyn.removeRigidBody(be.body.get());
        be.rb->CacheState();
        be.rb->body_ = nullptr;
        be.rb->physics_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->dyn.setGravity(ToBt(g));
    for (auto& [id, be] : impl_->bodies) BodyChanged(*be.rb);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        ignoreMatrix_[a] |= 1u << b;
        ignoreMatrix_[b] |= 1u << a;
    } else {
        ignoreMatrix_[a] &= ~(1u << b);
        ignoreMatrix_[b] &= ~(1u << a);
    }
    // Existing pairs were admitted under the old matrix: put everything in again.
    for (auto& [id, be] : impl_->bodies) be.dirty = true;
    for (auto& [id, e] : impl_->colliders) e.builtVersion = 0;
    impl_->collidersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMatrix_[a] & (1u << b)) != 0;
}

int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (const Impl::BodyEntry* be : impl_->bodyList) n += be->inWorld ? 1 : 0;
    return n;
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::jointCount() const {
    int n = 0;
    for (auto& [id, je] : impl_->joints) n += je.c && je.inSolver ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Rigidbody& rb) {
    synced_.sceneChanged = true;
    if (rb.physics_) return;
    auto& be = impl_->bodies[rb.physicsId()];
    be.rb = &rb;
    be.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic() ? 0 : rb.mass(), nullptr,
                                                  be.compound.get());
    info.m_startWorldTransform = ToBt(rb.transform().position(), rb.transform().rotation());
    be.body = std::make_unique<btRigidBody>(info);
    be.body->setFlags(be.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    be.body->setActivationState(DISABLE_DEACTIVATION);
    be.info.bodyId = rb.physicsId();
    be.info.layer = rb.gameObject().layer();
    be.info.children = &be.children;
    be.body->setUserPointer(&be.info);
    rb.body_ = be.body.get();
    rb.physics_ = this;
    Impl::Insert<Impl::BodyEntry>(impl_->bodyList, &be, rb.physicsId(),
                                  [](const Impl::BodyEntry& x) { return x.rb->physicsId(); });
    ++impl_->bodiesEpoch;
    BodyChanged(rb);
    rb.ApplyCachedState();
    impl_->topologyDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    synced_.sceneChanged = true;
    auto it = impl_->bodies.find(rb.physicsId());
    if (it == impl_->bodies.end()) return;
    auto& be = it->second;
    for (auto& [id, je] : impl_->joints)
        if (je.a == be.body.get() || je.b == be.body.get()) impl_->RemoveConstraint(je);
    if (be.inWorld) impl_->dyn.removeRigidBody(be.body.get());
    rb.CacheState();
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    for (Impl::ColliderEntry* e : impl_->colliderList)
        if (e->bodyId == rb.physicsId()) {
            e->bodyId = 0;
            e->c->attached_ = nullptr;
            e->builtVersion = 0;
            impl_->collidersDirty = true;
        }
    Impl::Erase(impl_->bodyList, &be);
    ++impl_->bodiesEpoch;
    impl_->writeOrderDirty = true;
    impl_->bodies.erase(it);
    impl_->topologyDirty = true;
}

void PhysicsWorld::Register(Collider& c) {
    synced_.sceneChanged = true;
    if (c.registered_) return;
    auto& e = impl_->colliders[c.physicsId()];
    e.c = &c;
    e.t = &c.transform();
    e.info.collider = &c;
    c.registered_ = true;
    Impl::Insert<Impl::ColliderEntry>(impl_->colliderList, &e, c.physicsId(),
                                      [](const Impl::ColliderEntry& x) { return x.c->physicsId(); });
    // Only its own body is to be found: a collider coming or going changes no other's.
    impl_->pendingAttach.push_back(c.physicsId());
    impl_->collidersDirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    synced_.sceneChanged = true;
    auto it = impl_->colliders.find(c.physicsId());
    if (it == impl_->colliders.end()) return;
    auto& e = it->second;
    impl_->RemoveOwn(e);
    // Only a part of the body's shape rebuilds it: a trigger on it (an attack volume switched
    // off after a blow) leaves the body and its contacts as they are.
    if (e.bodyId && !e.builtTrigger)
        if (auto b = impl_->bodies.find(e.bodyId); b != impl_->bodies.end()) b->second.dirty = true;
    if (e.shape) impl_->retired.push_back(std::move(e.shape));
    Impl::Erase(impl_->colliderList, &e);
    impl_->colliders.erase(it);
    c.registered_ = false;
    c.attached_ = nullptr;
    // No exit report for a collider switched off: a re-enabled one enters again.
    std::erase_if(impl_->pairs, [&](const Impl::PairState& p) {
        return p.key.first == c.physicsId() || p.key.second == c.physicsId();
    });
}

void PhysicsWorld::Register(Joint& j) {
    synced_.sceneChanged = true;
    if (j.registered_) return;
    auto& je = impl_->joints[j.physicsId()];
    je.j = &j;
    je.configurable = dynamic_cast<ConfigurableJoint*>(&j);
    j.registered_ = true;
    Impl::Insert<Impl::JointEntry>(impl_->jointList, &je, j.physicsId(),
                                   [](const Impl::JointEntry& x) { return x.j->physicsId(); });
}

void PhysicsWorld::Unregister(Joint& j) {
    synced_.sceneChanged = true;
    auto it = impl_->joints.find(j.physicsId());
    if (it == impl_->joints.end()) return;
    impl_->RemoveConstraint(it->second);
    Impl::Erase(impl_->jointList, &it->second);
    impl_->joints.erase(it);
    j.registered_ = false;
}

void PhysicsWorld::ShapeChanged(Collider&) {
    // A new size or trigger switch rebuilds the shape at the next sync; the body stays the same.
    synced_.sceneChanged = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    synced_.sceneChanged = true;
    auto it = impl_->bodies.find(rb.physicsId());
    if (it == impl_->bodies.end()) return;
    auto& be = it->second;
    btRigidBody& b = *be.body;
    // Mass and flags take effect at once, so that an impulse right after un-freezing a body works.
    const bool kinematic = rb.isKinematic();
    int flags = b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                      : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (be.compound->getNumChildShapes() > 0)
            inertia = CompoundInertia(*be.compound, rb.mass());
        else
            inertia = btVector3(1, 1, 1) * (0.1f * rb.mass());
    }
    b.setMassProps(kinematic ? 0 : rb.mass(), inertia);
    be.info.pushable = !kinematic;
    be.info.sensesKinematic = kinematic && rb.sensesKinematic();
    b.setGravity(rb.useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    const uint32_t c = rb.constraints();
    using namespace RigidbodyConstraints;
    b.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    b.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    b.updateInertiaTensor();
    be.dirty = true;  // re-enter the broadphase with the new flags
    be.kinematicVersion = ~0ull;
    impl_->writeOrderDirty = true;
}

// ---------------------------------------------------------------- synchronisation

namespace {

constexpr float kTeleportDistance = 1.0f;  // metres in one step: 50 m/s
btTransform WorldOf(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// What a joint's constraint is built from: a change in any of it ties the joint anew.
JointSignature Signature(const Joint& j, const ConfigurableJoint* cj) {
    JointSignature sig{};
    if (cj) {  // read at once: worked out for every joint every step
        sig = {static_cast<int>(cj->xMotion),
               static_cast<int>(cj->yMotion),
               static_cast<int>(cj->zMotion),
               static_cast<int>(cj->angularXMotion),
               static_cast<int>(cj->angularYMotion),
               static_cast<int>(cj->angularZMotion),
               static_cast<int>(cj->linearLimit * 1000),
               static_cast<int>(cj->angularLimit * 1000)};
        return sig;
    }
    for (int axis = 0; axis < 6; ++axis) sig[static_cast<size_t>(axis)] = static_cast<int>(j.Motion(axis));
    sig[6] = static_cast<int>(j.LinearLimit() * 1000);
    sig[7] = static_cast<int>(j.AngularLimit() * 1000);
    return sig;
}

// Bullet's limits for three axes of a joint, from `first` on: equal bounds lock, a lower bound
// above the upper one frees.
void Limits(const Joint& j, int first, float limit, btVector3& lo, btVector3& hi) {
    for (int axis = 0; axis < 3; ++axis) {
        switch (j.Motion(first + axis)) {
            case ConfigurableJointMotion::Locked:
                lo[axis] = hi[axis] = 0;
                break;
            case ConfigurableJointMotion::Limited:
                lo[axis] = -limit;
                hi[axis] = limit;
                break;
            case ConfigurableJointMotion::Free:
                lo[axis] = 1;
                hi[axis] = -1;
                break;
        }
    }
}

// A constraint tying `a` to `b` in their current poses, which become the joint's rest pose.
std::unique_ptr<btTypedConstraint> Tie(const Joint& j, btRigidBody& a, btRigidBody& b) {
    const btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform();
    // Pinned in place and free to turn (a ragdoll's shoulders, elbows, hips and knees): a ball
    // socket ties the same three axes for a fraction of the six-axis joint's work per step.
    bool ball = true;
    for (int axis = 0; axis < 6; ++axis)
        ball = ball &&
               j.Motion(axis) == (axis < 3 ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Free);
    if (ball) return std::make_unique<btPoint2PointConstraint>(a, b, btVector3(0, 0, 0), frameB.getOrigin());
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, btTransform::getIdentity(), frameB);
    btVector3 lo, hi;
    Limits(j, 0, j.LinearLimit(), lo, hi);
    c->setLinearLowerLimit(lo);
    c->setLinearUpperLimit(hi);
    Limits(j, 3, j.AngularLimit() * math::Deg2Rad, lo, hi);
    c->setAngularLowerLimit(lo);
    c->setAngularUpperLimit(hi);
    return c;
}

}  // namespace

// The scene is the truth; Bullet's copy catches up in four passes, each building on the last.
void PhysicsWorld::SyncNow() {
    AttachColliders();
    SyncColliders();
    SyncBodies();
    SyncJoints();
    MarkSynced();
}

void PhysicsWorld::MarkSynced() {
    synced_ = {Transform::LatestVersion(), Collider::ShapeChanges(), GameObject::LayerChanges(), false};
}

// Queries see only colliders: their poses, shapes, layers and triggers. When none of that can
// have changed since the last sync (no transform anywhere moved, no shape or layer changed, no
// component came or went), Bullet's copy is already the scene.
bool PhysicsWorld::SyncedForQueries() const {
    return !synced_.sceneChanged && synced_.transforms == Transform::LatestVersion() &&
           synced_.shapes == Collider::ShapeChanges() && synced_.layers == GameObject::LayerChanges();
}

// Which body each collider belongs to: the nearest Rigidbody of this world up its hierarchy.
void PhysicsWorld::AttachColliders() {
    Impl& im = *impl_;
    // A collider moved to another parent may now belong to another body.
    if (Transform::ParentChanges() != im.parentChangesSeen) {
        im.parentChangesSeen = Transform::ParentChanges();
        for (Impl::ColliderEntry* e : im.colliderList)
            if (e->t->parent() != e->lastParent) {
                e->lastParent = e->t->parent();
                im.topologyDirty = true;
            }
    }
    auto attach = [&](Impl::ColliderEntry& e) {
        e.lastParent = e.c->transform().parent();
        Rigidbody* attached = nullptr;
        for (Transform* t = &e.c->transform(); t && !attached; t = t->parent()) {
            // Mostly one body per object, or none: only more than one needs the list.
            Rigidbody* first = t->gameObject().GetComponent<Rigidbody>();
            if (!first) continue;
            if (first->physics_ == this) {
                attached = first;
                break;
            }
            for (auto* rb : t->gameObject().GetComponents<Rigidbody>())
                if (rb->physics_ == this) {
                    attached = rb;
                    break;
                }
        }
        const uint64_t bodyId = attached ? attached->physicsId() : 0;
        if (bodyId != e.bodyId) {
            if (e.bodyId)
                if (auto b = im.bodies.find(e.bodyId); b != im.bodies.end()) b->second.dirty = true;
            if (bodyId && !e.c->isTrigger()) im.bodies[bodyId].dirty = true;
            e.bodyId = bodyId;
            e.builtVersion = 0;
            im.collidersDirty = true;
        }
        e.c->attached_ = attached;
    };
    if (im.topologyDirty) {
        for (Impl::ColliderEntry* e : im.colliderList) attach(*e);
    } else {
        for (uint64_t id : im.pendingAttach)
            if (auto it = im.colliders.find(id); it != im.colliders.end()) attach(it->second);
    }
    im.topologyDirty = false;
    im.pendingAttach.clear();
}

// Colliders: shapes, own objects (static colliders and triggers), offsets within their bodies.
void PhysicsWorld::SyncColliders() {
    Impl& im = *impl_;
    const bool onlyMoves = !im.collidersDirty && im.shapesSeen == Collider::ShapeChanges() &&
                           im.layersSeen == GameObject::LayerChanges();
    im.collidersDirty = false;
    im.shapesSeen = Collider::ShapeChanges();
    im.layersSeen = GameObject::LayerChanges();
    for (Impl::ColliderEntry* entry : im.colliderList) {
        Impl::ColliderEntry& e = *entry;
        Transform& t = *e.t;
        const uint64_t tv = t.version();
        const bool moved = tv != e.lastTransformVersion;
        if (!moved && onlyMoves) continue;
        Collider& c = *e.c;
        const int layer = c.gameObject().layer();
        // Neither moved nor changed: Bullet's copy of it is as it was.
        if (!moved && c.shapeVersion() == e.builtVersion && layer == e.info.layer &&
            c.isTrigger() == e.builtTrigger)
            continue;
        Vector3 scale = e.builtScale;
        if (moved) scale = AbsVec(t.lossyScale());
        const bool rebuild = c.shapeVersion() != e.builtVersion || scale != e.builtScale ||
                             layer != e.info.layer || c.isTrigger() != e.builtTrigger;
        bool reshapedOwn = false;
        if (rebuild) {
            const bool wasInBody = e.shape && !e.builtTrigger;
            // Only the size changed (a trap's squash and stretch): the new shape takes the old
            // one's place, and the object keeps its place in the broadphase.
            const bool sameKind = e.shape && e.builtTrigger == c.isTrigger() && e.info.layer == layer &&
                                  e.info.bodyId == e.bodyId;
            if (e.shape) im.retired.push_back(std::move(e.shape));
            e.shape.reset(BuildShape(c.shape(), scale));
            e.shape->setUserPointer(&c);
            e.builtVersion = c.shapeVersion();
            e.builtScale = scale;
            e.builtTrigger = c.isTrigger();
            e.info.trigger = c.isTrigger();
            e.info.layer = layer;
            e.info.bodyId = e.bodyId;
            if (sameKind && e.own) {
                e.own->setCollisionShape(e.shape.get());
                im.Reshaped(*e.own);
                reshapedOwn = true;
            } else {
                im.RemoveOwn(e);
            }
            // A trigger switched on or off, or resized, leaves its body's shape alone.
            if (e.bodyId) {
                if (sameKind) {
                    if (!c.isTrigger()) im.bodies[e.bodyId].shapeDirty = true;
                } else if (wasInBody || !c.isTrigger()) {
                    im.bodies[e.bodyId].dirty = true;
                }
            }
        }
        const btTransform centre(btQuaternion::getIdentity(), ToBt(c.center() * scale));
        const bool needsOwn = !e.bodyId || c.isTrigger();
        if (needsOwn) {
            if (!e.own) {
                e.own = std::make_unique<btCollisionObject>();
                e.own->setCollisionShape(e.shape.get());
                e.own->setUserPointer(&e.info);
                e.rides = e.bodyId != 0;
                if (e.rides) ++im.ridingOwn;
                int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
                if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                flags |=
                    e.bodyId ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
                e.own->setCollisionFlags(flags);
                // Triggers and statics moved by code must keep meeting others.
                e.own->setActivationState(DISABLE_DEACTIVATION);
                e.own->setWorldTransform(WorldOf(t) * centre);
                im.dyn.addCollisionObject(e.own.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
            } else if (moved || reshapedOwn) {  // the centre may have changed with the shape
                e.own->setWorldTransform(WorldOf(t) * centre);
                // A trigger's bounds matter between steps only to rays that hit triggers (most
                // rays, the fighters' ground checks among them, do not): brought up to date
                // when such a ray comes, or by the step.
                if (c.isTrigger() && !reshapedOwn && !im.stepping) {
                    if (!e.boundsStale) {
                        e.boundsStale = true;
                        im.staleBounds.push_back(&e);
                    }
                } else if (!im.stepping) {
                    im.dyn.updateSingleAabb(e.own.get());
                }
            }
        } else if (rebuild ||
                   (moved && !(c.attachedRigidbody() && &c.attachedRigidbody()->transform() == &t))) {
            // (On the body's own object a move takes the collider along: only a new shape or
            // scale changes its place in the body.)
            auto& be = im.bodies[e.bodyId];
            // A collider on the body's own object sits exactly at its centre: worked out through
            // the world poses, rounding would make it seem to move and rebuild the body.
            const btTransform local = &t == &be.rb->transform()
                                          ? centre
                                          : WorldOf(be.rb->transform()).inverse() * WorldOf(t) * centre;
            if (!SameTransform(local, e.localInBody)) {
                e.localInBody = local;
                // A part that only moved within its body is moved in place: the body keeps its
                // place in the broadphase and its contacts.
                be.partsMoved = true;
            }
        }
        e.lastTransformVersion = tv;
    }
}

// Bodies: rebuild compounds, follow or teleport to their transforms.
void PhysicsWorld::SyncBodies() {
    Impl& im = *impl_;
    for (Impl::BodyEntry* entry : im.bodyList) {
        Impl::BodyEntry& be = *entry;
        Rigidbody& rb = *be.rb;
        const uint64_t id = rb.physicsId();
        const auto rebuildCompound = [&] {
            auto compound = std::make_unique<btCompoundShape>(false, 4);
            be.children.clear();
            be.childEntries.clear();
            for (Impl::ColliderEntry* e : im.colliderList) {
                if (e->bodyId != id || e->c->isTrigger() || !e->shape) continue;
                compound->addChildShape(e->localInBody, e->shape.get());
                be.children.push_back(e->c);
                be.childEntries.push_back(e);
            }
            be.body->setCollisionShape(compound.get());
            if (be.compound) im.retired.push_back(std::move(be.compound));
            be.compound = std::move(compound);
            be.partsMoved = false;
            be.shapeDirty = false;
        };
        if (!be.dirty && be.shapeDirty && be.inWorld) {
            rebuildCompound();
            BodyChanged(rb);  // the inertia of the new parts
            be.dirty = false;
            im.Reshaped(*be.body);
        }
        if (be.dirty) {
            if (be.inWorld) im.dyn.removeRigidBody(be.body.get());
            rebuildCompound();
            be.info.layer = rb.gameObject().layer();
            be.depth = Depth(rb.transform());
            im.writeOrderDirty = true;
            be.dirty = false;
            be.partsMoved = false;
            BodyChanged(rb);
            be.dirty = false;
            be.inWorld = !rb.isKinematic() || rb.detectCollisions();
            if (be.inWorld) {
                // Back from outside: it moved there without Bullet seeing it, so it comes
                // back without a speed (Bullet works a kinematic body's out from its last pose).
                if (be.outOfWorld) be.body->setInterpolationWorldTransform(be.body->getWorldTransform());
                im.dyn.addRigidBody(be.body.get(), btBroadphaseProxy::DefaultFilter,
                                    rb.detectCollisions() ? btBroadphaseProxy::AllFilter : 0);
                be.body->setActivationState(DISABLE_DEACTIVATION);
            }
            be.outOfWorld = !be.inWorld;
        }
        if (be.partsMoved) {
            be.partsMoved = false;
            for (size_t i = 0; i < be.childEntries.size(); ++i)
                be.compound->updateChildTransform(static_cast<int>(i), be.childEntries[i]->localInBody,
                                                  false);
            be.compound->recalculateLocalAabb();
            if (!rb.isKinematic()) {
                be.body->setMassProps(rb.mass(), CompoundInertia(*be.compound, rb.mass()));
                be.body->updateInertiaTensor();
            }
            if (!im.stepping && be.inWorld) im.dyn.updateSingleAabb(be.body.get());
        }
        const Transform& t = rb.transform();
        if (rb.isKinematic()) {
            // Not moved since it was last followed: Bullet has it where it is.
            if (t.version() == be.kinematicVersion) continue;
            be.kinematicVersion = t.version();
            // A kinematic body pushes others with the speed of its moves; a jump farther than
            // anything moves in one step (a fighter put into a holder's hands) is a teleport
            // and carries no speed, or the bodies jointed to it would be flung away.
            const btTransform to = WorldOf(t);
            if ((to.getOrigin() - be.body->getWorldTransform().getOrigin()).length2() >
                kTeleportDistance * kTeleportDistance)
                be.body->setInterpolationWorldTransform(to);
            be.body->setWorldTransform(to);
        } else if (t.version() != be.writtenVersion) {
            const btTransform to = WorldOf(t);  // worked out once: a limb's pose walks up its fighter
            be.body->setWorldTransform(to);
            be.body->setInterpolationWorldTransform(to);
            if (!im.stepping && be.inWorld) im.dyn.updateSingleAabb(be.body.get());
            be.writtenVersion = t.version();
        }
    }
    im.retired.clear();
}

// Joints: tie, re-tie after a change, or let go.
void PhysicsWorld::SyncJoints() {
    Impl& im = *impl_;
    for (Impl::JointEntry* entry : im.jointList) {
        Impl::JointEntry& je = *entry;
        Joint& j = *je.j;
        if (j.broken_) {
            im.RemoveConstraint(je);
            continue;
        }
        // The body on the joint's object changes only when bodies come or go. Only a
        // registered one is kept: it cannot go without saying so.
        if (je.ownEpoch != im.bodiesEpoch) {
            je.own = j.GetComponent<Rigidbody>();
            je.ownEpoch = je.own && je.own->physics_ == this ? im.bodiesEpoch : ~0ull;
        }
        Rigidbody* a = je.own;
        btRigidBody* ba = a ? a->body_ : nullptr;
        btRigidBody* bb = j.connectedBody ? j.connectedBody->body_ : &btTypedConstraint::getFixedBody();
        if (!ba || !bb || !a->physics_ || ba == bb) {
            im.RemoveConstraint(je);
            continue;
        }
        const JointSignature sig = Signature(j, je.configurable);
        if (!je.c || je.a != ba || je.b != bb || sig != je.signature) {
            im.RemoveConstraint(je);
            const btTransform wa = ba->getWorldTransform();
            const btTransform wb = bb->getWorldTransform();
            je.c = Tie(j, *ba, *bb);
            je.restRel = wb.getRotation().inverse() * wa.getRotation();
            je.a = ba;
            je.b = bb;
            je.signature = sig;
        }
        if (j.suspended_ == je.inSolver) {
            if (je.inSolver)
                im.dyn.removeConstraint(je.c.get());
            else
                im.dyn.addConstraint(je.c.get(), true);
            je.inSolver = !j.suspended_;
        }
        if (j.breakForce <= 0) {
            j.broken_ = true;
            im.RemoveConstraint(je);
            continue;
        }
        const float limit = std::min(j.breakForce, j.breakTorque);
        je.c->setBreakingImpulseThreshold(std::isinf(limit) ? SIMD_INFINITY : limit * World::fixedDeltaTime);
    }
}

// ---------------------------------------------------------------- step

namespace {
constexpr int kDrivePasses = 4;
// Steps between two checks of every body for non-finite values: one second of game time.
constexpr int64_t kFiniteCheckSteps = 50;
}  // namespace

void PhysicsWorld::FixedStep(float dt) {
    Impl& im = *impl_;
    const auto t0 = cost_clock::Now();
    im.stepping = true;
    SyncNow();
    im.stepping = false;
    const auto t1 = cost_clock::Now();

    // The dynamic bodies, parents before children (the order their poses are written back in).
    std::vector<Impl::BodyEntry*>& order = im.writeOrder;
    if (im.writeOrderDirty) {
        im.writeOrderDirty = false;
        order.clear();
        for (Impl::BodyEntry* be : im.bodyList)
            if (!be->rb->isKinematic()) order.push_back(be);
        // By depth, and in creation order within a depth.
        std::sort(order.begin(), order.end(), [](const Impl::BodyEntry* x, const Impl::BodyEntry* y) {
            return x->depth != y->depth ? x->depth < y->depth : x->rb->physicsId() < y->rb->physicsId();
        });
    }

    // Drag, the way game designers know it: v *= 1 / (1 + drag * dt). Each body's own, so the
    // order does not matter.
    for (Impl::BodyEntry* be : order) {
        Rigidbody& rb = *be->rb;
        btRigidBody& b = *be->body;
        if (rb.drag > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
        if (rb.angularDrag > 0)
            b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
    }

    // Angular drives, as implicit springs so that stiff drives stay stable at this step.
    // Each drive's spin for the end of the step is worked out once, from the pose and spin
    // the step starts with. Chained drives (a ragdoll's hips, spine, arms) share bodies, so
    // a few passes then bring every pair to its spin given what the others did: a light limb
    // between two heavy ones no longer takes every push itself.
    std::vector<Impl::JointEntry*>& driven = im.driven;
    driven.clear();
    const uint64_t stamp = ++im.driveStamp;
    const auto rotationOf = [stamp](const btRigidBody& body) {
        auto* info = static_cast<ObjInfo*>(body.getUserPointer());
        if (!info) return body.getWorldTransform().getRotation();  // the world
        if (info->rotationStamp != stamp) {
            info->rotationStamp = stamp;
            info->rotation = body.getWorldTransform().getRotation();
        }
        return info->rotation;
    };
    for (Impl::JointEntry* je : im.jointList) {
        const ConfigurableJoint* cj = je->configurable;
        if (!cj || !je->c || !je->inSolver) continue;
        const JointDrive& d = cj->angularDrive;
        if (d.positionSpring <= 0 && d.positionDamper <= 0) continue;
        driven.push_back(je);
    }
    for (int pass = 0; pass < kDrivePasses; ++pass)
        for (Impl::JointEntry* entry : driven) {
            Impl::JointEntry& je = *entry;
            ConfigurableJoint* cj = je.configurable;
            const JointDrive& d = cj->angularDrive;
            btRigidBody& a = *je.a;
            btRigidBody& b = *je.b;
            const btVector3 w = a.getAngularVelocity() - b.getAngularVelocity();
            if (pass == 0) {
                const btQuaternion qa = rotationOf(a);
                const btQuaternion qb = rotationOf(b);
                const btQuaternion desired = qb * je.restRel * ToBt(cj->targetRotation).inverse();
                btQuaternion err = desired * qa.inverse();
                if (err.w() < 0) err = -err;
                btVector3 axis(err.x(), err.y(), err.z());
                const btScalar s = axis.length();
                btVector3 theta(0, 0, 0);
                if (s > 1e-7f) theta = axis / s * (2 * std::atan2(s, err.w()));
                const btVector3 n = theta.length2() > 1e-12f
                                        ? theta.normalized()
                                        : (w.length2() > 1e-12f ? w.normalized() : btVector3(0, 1, 0));
                const btScalar invI =
                    n.dot(a.getInvInertiaTensorWorld() * n) + n.dot(b.getInvInertiaTensorWorld() * n);
                je.driveOn = invI > 1e-9f;
                je.driveImpulse = btVector3(0, 0, 0);
                if (!je.driveOn) continue;
                const btScalar inertia = 1 / invI;
                const btScalar k = d.positionSpring, c = d.positionDamper;
                je.driveSpin = (w * inertia + theta * (dt * k)) / (inertia + dt * dt * k + dt * c);
            }
            if (!je.driveOn) continue;
            const btVector3 miss = je.driveSpin - w;
            if (miss.length2() < 1e-12f) continue;
            const btVector3 n = miss.normalized();
            const btScalar invI =
                n.dot(a.getInvInertiaTensorWorld() * n) + n.dot(b.getInvInertiaTensorWorld() * n);
            if (invI <= 1e-9f) continue;
            btVector3 total = je.driveImpulse + miss / invI;
            const btScalar limit = d.maximumForce * dt;
            if (std::isfinite(d.maximumForce) && total.length() > limit) total *= limit / total.length();
            const btVector3 impulse = total - je.driveImpulse;
            je.driveImpulse = total;
            a.applyTorqueImpulse(impulse);
            if (!b.isStaticOrKinematicObject()) b.applyTorqueImpulse(-impulse);
        }

    const auto t2 = cost_clock::Now();
    im.ForgetStaleBounds();
    if (im.recorder) im.recorder->BeforeStep(im.dyn, ignoreMatrix_, dt, &TagOf);
    const auto t2r = cost_clock::Now();
    im.dyn.stepSimulation(dt, 0, dt);
    const auto t3r = cost_clock::Now();
    if (im.recorder) im.recorder->AfterStep(im.dyn);
    const auto t3 = cost_clock::Now();

    // Dynamic bodies drive their transforms, parents before children.
    for (auto* be : order) {
        const btTransform& tr = be->body->getWorldTransform();
        Transform& t = be->rb->transform();
        // Where it was left, and nothing above it moved: the transform already says so.
        if (t.version() == be->writtenVersion && tr == be->written) continue;
        be->written = tr;
        t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    }
    for (auto* be : order) {
        be->writtenVersion = be->rb->transform().version();
        // Its parts moved with it and stay where they were within it: nothing to catch up.
        for (Impl::ColliderEntry* e : be->childEntries) e->lastTransformVersion = e->t->version();
    }
    // The poses just written are Bullet's own: the scene and Bullet agree again, unless a
    // trigger rides on a body (its own object follows the body at the next sync).
    if (!synced_.sceneChanged && im.ridingOwn == 0) MarkSynced();

    for (Impl::JointEntry* je : im.jointList)
        if (je->c && !je->c->isEnabled()) {
            je->j->broken_ = true;
            im.RemoveConstraint(*je);
        }

    if (stepCost_.steps % kFiniteCheckSteps == 0) CheckFinite();

    const auto t4 = cost_clock::Now();
    DeliverReports();
    const auto t5 = cost_clock::Now();
    ++stepCost_.steps;
    stepCost_.sync += t1 - t0;
    stepCost_.drives += t2 - t1;
    stepCost_.bullet += t3r - t2r;
    stepCost_.recording += (t2r - t2) + (t3 - t3r);
    stepCost_.writeBack += t4 - t3;
    stepCost_.reports += t5 - t4;
}

physics_export::PhysicsSnapshot PhysicsWorld::Export() {
    SyncNow();
    return physics_detail::Snapshot(impl_->dyn, ignoreMatrix_, World::fixedDeltaTime, &TagOf);
}

void PhysicsWorld::Record(physics_export::PhysicsRecording* recording) {
    if (recording)
        impl_->recorder = std::make_unique<physics_detail::StepRecorder>(*recording);
    else
        impl_->recorder.reset();
}

void PhysicsWorld::CheckFinite() {
    const auto finite = [](const btVector3& v) {
        return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
    };
    for (auto& [id, be] : impl_->bodies) {
        if (be.rb->isKinematic() || be.nonFiniteReported) continue;
        const btRigidBody& b = *be.body;
        const btTransform& tr = b.getWorldTransform();
        const btQuaternion q = tr.getRotation();
        if (finite(tr.getOrigin()) && std::isfinite(q.w()) && finite(btVector3(q.x(), q.y(), q.z())) &&
            finite(b.getLinearVelocity()) && finite(b.getAngularVelocity()))
            continue;
        be.nonFiniteReported = true;
        ++nonFiniteBodies_;
        const btVector3& p = tr.getOrigin();
        char at[160];
        std::snprintf(at, sizeof at, " at %.2f s of game time: position (%g, %g, %g)", world_.time(), p.x(),
                      p.y(), p.z());
        Log::Error("non-finite body \"" + be.rb->gameObject().name + "\"" + at);
    }
}

// ---------------------------------------------------------------- reports

void PhysicsWorld::DeliverReports() {
    Impl& im = *impl_;
    // Every touching point that counts, with its pair. With `firstOfEach`, only the first of a
    // manifold whose points all belong to one pair (neither side a compound of several).
    const auto touching = [&](bool firstOfEach, auto&& visit) {
        const int manifolds = im.dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
            // Most pairs the broadphase keeps are near each other without touching.
            if (m->getNumContacts() == 0) continue;
            auto* i0 = static_cast<ObjInfo*>(m->getBody0()->getUserPointer());
            auto* i1 = static_cast<ObjInfo*>(m->getBody1()->getUserPointer());
            if (!i0 || !i1) continue;
            const auto single = [](const ObjInfo* info) {
                return info->collider || (info->children && info->children->size() == 1);
            };
            const bool onePair = firstOfEach && single(i0) && single(i1);
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                Collider* c0 = im.ChildCollider(i0, pt.m_index0);
                Collider* c1 = im.ChildCollider(i1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const bool trigger = c0->isTrigger() || c1->isTrigger();
                if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
                if (!trigger) {
                    // Contacts count only when something can be pushed.
                    const Rigidbody* r0 = c0->attachedRigidbody();
                    const Rigidbody* r1 = c1->attachedRigidbody();
                    if (!(r0 && !r0->isKinematic()) && !(r1 && !r1->isKinematic()) &&
                        !(r0 && r1 && (r0->sensesKinematic() || r1->sensesKinematic())))
                        continue;
                }
                const bool zeroLow = c0->physicsId() < c1->physicsId();
                Impl::PairState ps;
                ps.key = zeroLow ? Impl::PairKey{c0->physicsId(), c1->physicsId()}
                                 : Impl::PairKey{c1->physicsId(), c0->physicsId()};
                ps.trigger = trigger;
                ps.low = zeroLow ? c0 : c1;
                ps.high = zeroLow ? c1 : c0;
                visit(ps, pt, zeroLow);
                if (onePair) break;
            }
        }
    };

    // The pairs touching now; a pair's points come in a row, so most repeats go at once.
    std::vector<Impl::PairState>& now = im.seen;
    now.clear();
    touching(true, [&](const Impl::PairState& ps, const btManifoldPoint&, bool) {
        if (now.empty() || now.back().key != ps.key) now.push_back(ps);
    });
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Impl::PairState& x, const Impl::PairState& y) { return x.key == y.key; }),
              now.end());

    using Event = Impl::Event;
    std::vector<Event>& events = im.events;
    events.clear();
    auto alive = [&](uint64_t cid) {
        auto it = im.colliders.find(cid);
        return it != im.colliders.end() && it->second.c->gameObject().activeInHierarchy();
    };
    // A pair whose kind changed (a collider turned into a trigger) ends one contact and starts another.
    std::vector<Event>& exits = im.exits;
    exits.clear();
    {
        auto before = im.pairs.begin();
        for (const Impl::PairState& ps : now) {
            while (before != im.pairs.end() && before->key < ps.key) {
                if (alive(before->key.first) && alive(before->key.second))
                    exits.push_back({before->trigger ? Event::TriggerExit : Event::CollisionExit,
                                     before->low,
                                     before->high,
                                     {},
                                     before->key});
                ++before;
            }
            const bool was = before != im.pairs.end() && before->key == ps.key;
            if (!was || before->trigger != ps.trigger)
                events.push_back(
                    {ps.trigger ? Event::TriggerEnter : Event::CollisionEnter, ps.low, ps.high, {}, ps.key});
            if (was) {
                if (before->trigger != ps.trigger && alive(ps.key.first) && alive(ps.key.second))
                    exits.push_back({before->trigger ? Event::TriggerExit : Event::CollisionExit,
                                     before->low,
                                     before->high,
                                     {},
                                     before->key});
                ++before;
            }
        }
        for (; before != im.pairs.end(); ++before)
            if (alive(before->key.first) && alive(before->key.second))
                exits.push_back({before->trigger ? Event::TriggerExit : Event::CollisionExit,
                                 before->low,
                                 before->high,
                                 {},
                                 before->key});
    }
    // Only a collision that starts hands over its points: gather them for those pairs alone.
    std::vector<std::pair<Impl::PairKey, size_t>>& starting = im.starting;
    starting.clear();
    for (size_t e = 0; e < events.size(); ++e)
        if (events[e].kind == Event::CollisionEnter) starting.push_back({events[e].key, e});
    if (!starting.empty())
        touching(false, [&](const Impl::PairState& ps, const btManifoldPoint& pt, bool zeroLow) {
            if (ps.trigger) return;
            auto it = std::lower_bound(starting.begin(), starting.end(), std::make_pair(ps.key, size_t{0}));
            if (it == starting.end() || it->first != ps.key) return;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 n = FromBt(pt.m_normalWorldOnB);
            cp.normal = zeroLow ? n : -n;
            cp.separation = pt.getDistance();
            cp.thisCollider = ps.low;
            cp.otherCollider = ps.high;
            events[it->second].contacts.push_back(cp);
        });
    for (Event& e : exits) events.push_back(std::move(e));
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.kind < y.kind; });
    im.pairs.swap(now);

    // The components of the collider's object and of its body's, as they are before any of
    // them hears of it (a handler may add or remove components).
    auto receivers = [&im](Collider& c) -> const std::vector<Ref<Component>>& {
        std::vector<Ref<Component>>& out = im.receivers;
        out.clear();
        for (auto& comp : c.gameObject().components()) out.emplace_back(comp.get());
        if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
            for (auto& comp : rb->gameObject().components()) out.emplace_back(comp.get());
        return out;
    };
    auto collisionFor = [](Collider& self, Collider& other, const std::vector<ContactPoint>& contacts,
                           bool flip) {
        Collision col;
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.gameObject = &other.gameObject();
        col.transform = &other.transform();
        col.thisCollider = &self;
        for (ContactPoint cp : contacts) {
            if (flip) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            col.contacts.push_back(cp);
        }
        const Vector3 vs = self.attachedRigidbody() ? self.attachedRigidbody()->velocity() : Vector3(0);
        const Vector3 vo = other.attachedRigidbody() ? other.attachedRigidbody()->velocity() : Vector3(0);
        col.relativeVelocity = vs - vo;
        return col;
    };

    for (auto& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.low.get() : ev.high.get();
            Collider* other = side == 0 ? ev.high.get() : ev.low.get();
            if (!self || !other || !self->gameObject().activeInHierarchy()) continue;
            Collision col;
            if (ev.kind == Event::CollisionEnter || ev.kind == Event::CollisionExit)
                col = collisionFor(*self, *other, ev.contacts, side == 1);
            for (auto& ref : receivers(*self)) {
                Component* comp = ref.get();
                if (!comp || comp->destroyPending()) continue;
                switch (ev.kind) {
                    case Event::TriggerEnter:
                        comp->OnTriggerEnter(*other);
                        break;
                    case Event::TriggerExit:
                        comp->OnTriggerExit(*other);
                        break;
                    case Event::CollisionEnter:
                        comp->OnCollisionEnter(col);
                        break;
                    case Event::CollisionExit:
                        comp->OnCollisionExit(col);
                        break;
                }
                if (!ev.low || !ev.high) break;
            }
        }
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool hitTriggers) {
    Impl& im = *impl_;
    const float len = math::Magnitude(direction);
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    // Joints do not change what a ray meets: they are tied at the next step.
    if (!SyncedForQueries()) {
        AttachColliders();
        SyncColliders();
        SyncBodies();
        MarkSynced();
    }
    if (hitTriggers) im.UpdateStaleBounds();
    const Vector3 dir = direction / len;
    const float dist = std::min(maxDistance, 1e5f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Impl* im = nullptr;
        uint32_t mask = 0;
        bool triggers = false;
        Collider* hitCollider = nullptr;
        Callback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
        // What the ray could never report is not tested against it (the player's ground ray
        // starts among its own triggers and limbs).
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const auto* info = static_cast<const ObjInfo*>(
                static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            if (!info) return false;
            const auto wanted = [this](const Collider* c) {
                return c && (triggers || !c->isTrigger()) && (mask & (1u << c->gameObject().layer()));
            };
            if (info->collider) return wanted(info->collider);
            if (info->children)
                for (const Collider* c : *info->children)
                    if (wanted(c)) return true;
            return false;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            auto* info = static_cast<ObjInfo*>(r.m_collisionObject->getUserPointer());
            if (!info) return m_closestHitFraction;
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = im->ChildCollider(info, index);
            if (!c || (c->isTrigger() && !triggers) || !(mask & (1u << c->gameObject().layer())))
                return m_closestHitFraction;
            if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // the ray starts inside it
            hitCollider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to);
    cb.im = &im;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    im.dyn.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    hit.collider = cb.hitCollider;
    hit.rigidbody = cb.hitCollider->attachedRigidbody();
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = math::Normalized(FromBt(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

}  // namespace engine
