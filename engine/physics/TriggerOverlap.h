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
        switch (Settle(a, ta, b, tb, margins)) {
            case Clearly::Apart:
                return;
            case Clearly::Overlapping:
                AddOverlap(ta, tb, margins, out);
                return;
            case Clearly::Unsure:
                break;
        }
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
            AddOverlap(ta, tb, margins, out);  // the cores cross: well inside each other
            return;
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
    // The usual pairs settle without GJK when the answer is plain: a sphere or a capsule (a
    // point or a segment, rounded) against a sphere, a capsule or a box, far enough from
    // touching either way that rounding cannot matter. Close to the touch, GJK decides, as ever.
    enum class Clearly { Apart, Overlapping, Unsure };
    static constexpr btScalar kSure = btScalar(1e-3);

    static void AddOverlap(const btTransform& ta, const btTransform& tb, btScalar margins,
                           btManifoldResult* out) {
        const btVector3 apart = ta.getOrigin() - tb.getOrigin();
        const btVector3 normalOnB = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
        out->addContactPoint(normalOnB, (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5), -margins);
    }
    // The core of a sphere or capsule as a segment in world space (a point: both ends equal).
    static bool Core(const btConvexShape* s, const btTransform& t, btVector3& p, btVector3& q) {
        if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            p = q = t.getOrigin();
            return true;
        }
        if (s->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
        const auto* c = static_cast<const btCapsuleShape*>(s);
        const btVector3 axis = t.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
        p = t.getOrigin() - axis;
        q = t.getOrigin() + axis;
        return true;
    }
    static btScalar PointSegmentDistance(const btVector3& x, const btVector3& p, const btVector3& q) {
        const btVector3 d = q - p;
        const btScalar len2 = d.length2();
        const btScalar u =
            len2 > SIMD_EPSILON ? btClamped((x - p).dot(d) / len2, btScalar(0), btScalar(1)) : 0;
        return (x - (p + d * u)).length();
    }
    static Clearly ByDistance(btScalar distance, btScalar margins) {
        if (distance < margins - kSure) return Clearly::Overlapping;
        if (distance > margins + kSure) return Clearly::Apart;
        return Clearly::Unsure;
    }
    static Clearly Settle(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                          const btTransform& tb, btScalar margins) {
        btVector3 ap, aq, bp, bq;
        const bool aRound = Core(a, ta, ap, aq), bRound = Core(b, tb, bp, bq);
        if (aRound && bRound) {
            // A segment against a point (a sphere on either side); two capsules have their own test.
            if (ap == aq) return ByDistance(PointSegmentDistance(ap, bp, bq), margins);
            if (bp == bq) return ByDistance(PointSegmentDistance(bp, ap, aq), margins);
            return Clearly::Unsure;
        }
        if (aRound && b->getShapeType() == BOX_SHAPE_PROXYTYPE)
            return AgainstBox(ap, aq, static_cast<const btBoxShape*>(b), tb, margins);
        if (bRound && a->getShapeType() == BOX_SHAPE_PROXYTYPE)
            return AgainstBox(bp, bq, static_cast<const btBoxShape*>(a), ta, margins);
        return Clearly::Unsure;
    }
    // A point or segment against a box's core (the box less its margin): a point of the segment
    // inside the core overlaps; a point's distance to the core settles a sphere; a segment whose
    // bounding sphere is clear of a face's slab is apart.
    static Clearly AgainstBox(const btVector3& p, const btVector3& q, const btBoxShape* box,
                              const btTransform& t, btScalar margins) {
        const btVector3 h = box->getHalfExtentsWithoutMargin();
        const btTransform toBox = t.inverse();
        const btVector3 lp = toBox * p, lq = toBox * q;
        const auto inside = [&](const btVector3& x) {
            return btFabs(x.x()) <= h.x() && btFabs(x.y()) <= h.y() && btFabs(x.z()) <= h.z();
        };
        if (inside(lp) || inside(lq)) return Clearly::Overlapping;
        if (p == q) {
            const btVector3 nearest(btClamped(lp.x(), -h.x(), h.x()), btClamped(lp.y(), -h.y(), h.y()),
                                    btClamped(lp.z(), -h.z(), h.z()));
            return ByDistance((lp - nearest).length(), margins);
        }
        const btVector3 centre = (lp + lq) * btScalar(0.5);
        const btScalar reach = (lq - lp).length() * btScalar(0.5) + margins + kSure;
        for (int i = 0; i < 3; ++i)
            if (btFabs(centre[i]) > h[i] + reach) return Clearly::Apart;
        return Clearly::Unsure;
    }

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
