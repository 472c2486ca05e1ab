#pragma once
// The cheap trigger test of the physics layer (physics layer internal; the raw-Bullet
// benchmark builds its like-for-like world with it too).
//
// A trigger only asks whether it overlaps, never how deep: Bullet's general convex pair
// works out the penetration (EPA) whenever one shape is well inside the other, which is a
// trigger's usual state (a fighter inside a sensing box), and cost a fifth of a match. This
// pair settles it with one GJK distance between the shapes' cores and leaves one point in its
// manifold while they overlap, none once apart: what the contact reports read.
//
// Triggers are the objects without contact response (CF_NO_CONTACT_RESPONSE).
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci)
        : btCollisionAlgorithm(ci) {}
    ~TriggerOverlapAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!manifold_)
            manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
        out->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const auto* a = static_cast<const btConvexShape*>(w0->getCollisionShape());
        const auto* b = static_cast<const btConvexShape*>(w1->getCollisionShape());
        const btTransform& ta = w0->getWorldTransform();
        const btTransform& tb = w1->getWorldTransform();
        const btScalar margins = a->getMargin() + b->getMargin();
        btGjkEpaSolver2::sResults r;
        btVector3 normalOnB, onB;
        btScalar depth;
        if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess_, r)) {
            if (r.distance >= margins) return;
            // The cores are apart but closer than their margins: the rounded shapes overlap.
            normalOnB = r.normal.fuzzyZero() ? btVector3(0, 1, 0) : -r.normal;
            guess_ = r.witnesses[0] - r.witnesses[1];
            onB = r.witnesses[1] + normalOnB * b->getMargin();
            depth = r.distance - margins;
        } else if (r.status == btGjkEpaSolver2::sResults::Penetrating) {
            // The cores cross: well inside each other.
            const btVector3 apart = ta.getOrigin() - tb.getOrigin();
            normalOnB = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
            onB = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
            depth = -margins;
        } else {
            return;  // GJK could not tell (degenerate shapes): no overlap
        }
        out->addContactPoint(normalOnB, onB, depth);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    btVector3 guess_{1, 0, 0};
};

// Bullet's dispatcher, with trigger pairs that Bullet would settle with its general convex
// algorithm given to TriggerOverlapAlgorithm. Pairs it has a cheap exact test for (two spheres,
// two boxes, two capsules) and parts of meshes keep Bullet's own. A sphere and a box are not
// among them: Bullet's build leaves its sphere-box test out and takes the general one, so a
// fighter's reach sphere inside a bot's sight box cost a penetration depth every step.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* w0,
                                        const btCollisionObjectWrapper* w1, btPersistentManifold* shared,
                                        ebtDispatcherQueryType type) override {
        if (type == BT_CONTACT_POINT_ALGORITHMS && !shared && (IsTrigger(w0) || IsTrigger(w1)) &&
            NeedsGeneralConvex(w0->getCollisionShape()->getShapeType(),
                               w1->getCollisionShape()->getShapeType())) {
            btCollisionAlgorithmConstructionInfo ci;
            ci.m_dispatcher1 = this;
            return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm)))
                TriggerOverlapAlgorithm(ci);
        }
        return btCollisionDispatcher::findAlgorithm(w0, w1, shared, type);
    }

private:
    static bool IsTrigger(const btCollisionObjectWrapper* w) {
        return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) !=
               0;
    }
    static bool NeedsGeneralConvex(int s0, int s1) {
        if (!btBroadphaseProxy::isConvex(s0) || !btBroadphaseProxy::isConvex(s1)) return false;
        if (s0 == TRIANGLE_SHAPE_PROXYTYPE || s1 == TRIANGLE_SHAPE_PROXYTYPE) return false;
        if (s0 != s1) return true;
        return s0 != SPHERE_SHAPE_PROXYTYPE && s0 != BOX_SHAPE_PROXYTYPE && s0 != CAPSULE_SHAPE_PROXYTYPE;
    }
};

}  // namespace engine::physics_detail
