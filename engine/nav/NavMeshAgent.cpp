/*
 * Walks an object over a Detour navigation mesh towards a destination. SetDestination attaches the
 * agent with Place if needed and lets Replan fill the corridor; Step then follows it through
 * SteerAlongPath, or crosses an off-mesh link, and WriteTransform copies the result to the object.
 * Outside a link, position_ and polyRef_ describe one place on the mesh and must change together.
 * meshVersion_ tells which bake they belong to, and needsPlace_ marks them as unusable until Place
 * succeeds.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine::nav {

namespace {
// Shared by the corridor and the buffer in Replan, so a path found there fits the corridor.
constexpr int kMaxPath = 256;
// How far from a point the mesh is searched when placing an agent or a destination.
constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

// Leaves out height, which may differ between agent and corner on uneven ground: (0, 0, 0) to (3,
// 5, 4) gives 5.
float Dist2D(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    // init allocates the path buffer that reset and setCorridor write to, so it must come before
    // them.
    corridor_->init(kMaxPath);
}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Awake() {
    system_ = &world().GetSystem<NavMeshSystem>();
    system_->Add(*this);
}

void NavMeshAgent::OnEnable() {
    // Re-attach at the object's position: while disabled the object may have been moved.
    needsPlace_ = true;
    ClearPath();
}

void NavMeshAgent::OnDisable() {
    ClearPath();
    velocity_ = {0, 0, 0};
}

void NavMeshAgent::OnDestroy() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

void NavMeshAgent::ClearPath() {
    hasPath_ = false;
    arrived_ = false;
    onLink_ = false;
    linkData_ = {};
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    // A corridor needs a polygon to stand on. Resetting it to the current one drops the rest of
    // the old path.
    if (polyRef_) {
        const float p[3] = {position_.x, position_.y, position_.z};
        corridor_->reset(static_cast<dtPolyRef>(polyRef_), p);
    }
}

// The version test catches a new bake before the next Step, since polygon references from the old
// mesh do not hold in the new one.
bool NavMeshAgent::isOnNavMesh() const {
    return system_ && system_->hasNavMesh() && !needsPlace_ && polyRef_ != 0 &&
           meshVersion_ == system_->version();
}

bool NavMeshAgent::Place(const Vector3& at) {
    // Marked as unplaced up front, so that a return from a failed step below leaves the agent
    // waiting for another try.
    needsPlace_ = true;
    polyRef_ = 0;
    if (!system_ || !system_->EnsureBaked()) return false;
    meshVersion_ = system_->version();
    dtNavMeshQuery* q = system_->query();
    const float c[3] = {at.x, at.y, at.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the search box is empty, so both are
    // tested. The box reaches 2 units sideways and 4 up and down.
    if (dtStatusFailed(q->findNearestPoly(c, kSearchExtents, &system_->filter(), &ref, nearest)) || !ref)
        return false;
    polyRef_ = ref;
    position_ = V(nearest);
    corridor_->reset(ref, nearest);
    needsPlace_ = false;
    positionDirty_ = true;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    if (!isActiveAndEnabled()) {
        Log::Warn("NavMeshAgent on \"" + gameObject().name +
                  "\": SetDestination on a disabled agent is ignored");
        return false;
    }
    if (system_ && system_->version() != meshVersion_) needsPlace_ = true;
    // The mesh point lies baseOffset below the object: with an offset of 1 and the object at y =
    // 3, the search is made around y = 2.
    if (needsPlace_ && !Place(transform().position() - Vector3(0, baseOffset, 0))) {
        ClearPath();
        return false;
    }
    return Replan();
}

bool NavMeshAgent::Replan() {
    dtNavMeshQuery* q = system_->query();
    const dtQueryFilter* f = &system_->filter();
    const bool keepLink = onLink_;
    // Cleared before planning, so a failed return leaves no path to follow even if the previous
    // one was good.
    hasPath_ = false;
    arrived_ = false;
    const float dest[3] = {destination_.x, destination_.y, destination_.z};
    dtPolyRef endRef = 0;
    float endPos[3];
    if (dtStatusFailed(q->findNearestPoly(dest, kSearchExtents, f, &endRef, endPos)) || !endRef) {
        pathStatus_ = NavMeshPathStatus::PathInvalid;
        return false;
    }
    // On a link the path goes on from the link's end, where the corridor already stands.
    const dtPolyRef startRef = keepLink ? corridor_->getFirstPoly() : static_cast<dtPolyRef>(polyRef_);
    float start[3];
    if (keepLink)
        dtVcopy(start, corridor_->getPos());
    else
        start[0] = position_.x, start[1] = position_.y, start[2] = position_.z;
    dtPolyRef path[kMaxPath];
    int npath = 0;
    const dtStatus st = q->findPath(startRef, endRef, start, endPos, f, path, &npath, kMaxPath);
    if (dtStatusFailed(st) || npath == 0) {
        pathStatus_ = NavMeshPathStatus::PathInvalid;
        return false;
    }
    // Detour still reports success here, with a route to the closest polygon it could get to. That
    // route is not followed.
    if (path[npath - 1] != endRef) {
        // The destination lies in a part of the mesh this agent cannot reach.
        pathStatus_ = NavMeshPathStatus::PathPartial;
        return false;
    }
    // reset sets the start position but cuts the path to one polygon, so setCorridor must come
    // after it.
    corridor_->reset(startRef, start);
    corridor_->setCorridor(endPos, path, npath);
    target_ = V(endPos);
    pathStatus_ = NavMeshPathStatus::PathComplete;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    const bool link = onLink_;
    const OffMeshLinkData data = linkData_;
    ClearPath();
    // Standing on a link is not undone by dropping the path.
    onLink_ = link;
    linkData_ = data;
}

// Adds up the straight pieces between corners: (0, 0, 0), (3, 0, 0) and (3, 0, 4) give 7. It is
// also 0 without a path, so 0 alone does not prove arrival.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !system_ || !system_->query()) return 0;
    float pts[3 * 64];
    int n = 0;
    const float* from = corridor_->getPos();
    system_->query()->findStraightPath(from, corridor_->getTarget(), corridor_->getPath(),
                                       corridor_->getPathCount(), pts, nullptr, nullptr, &n, 64, 0);
    // On a link the corridor already stands at the far end, so this first piece is the rest of the
    // crossing.
    float d = math::Distance(position_, V(from));
    for (int i = 0; i + 1 < n; ++i) d += math::Distance(V(pts + 3 * i), V(pts + 3 * (i + 1)));
    return d;
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (!isActiveAndEnabled()) return;
    if (needsPlace_ && !Place(transform().position() - Vector3(0, baseOffset, 0))) return;
    dtNavMeshQuery* q = system_->query();
    const dtQueryFilter* f = &system_->filter();
    const Vector3 goal = position_ + offset;
    const float g[3] = {goal.x, goal.y, goal.z};
    // Moving through the corridor keeps the path joined to the agent, so a push needs no new plan.
    if (hasPath_ && !onLink_) {
        corridor_->movePosition(g, q, f);
        position_ = V(corridor_->getPos());
        polyRef_ = corridor_->getFirstPoly();
    } else {
        const float p[3] = {position_.x, position_.y, position_.z};
        float result[3];
        dtPolyRef visited[16];
        int nvisited = 0;
        if (dtStatusFailed(q->moveAlongSurface(static_cast<dtPolyRef>(polyRef_), p, g, f, result, visited,
                                               &nvisited, 16)) ||
            nvisited == 0)
            return;
        float h = result[1];
        // moveAlongSurface does not follow the ground's height, so y is looked up on the last
        // polygon visited, where the result lies.
        if (dtStatusSucceed(q->getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
        position_ = V(result);
        polyRef_ = visited[nvisited - 1];
        if (!onLink_) corridor_->reset(static_cast<dtPolyRef>(polyRef_), result);
    }
    WriteTransform();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_) return false;
    // Done before placing, so a failed warp loses the path too. `position` is a point on the mesh:
    // baseOffset is not taken off here, but WriteTransform adds it.
    ClearPath();
    if (!Place(position)) return false;
    WriteTransform();
    return true;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (!onLink_) return;
    onLink_ = false;
    position_ = linkData_.endPos;
    polyRef_ = corridor_->getFirstPoly();
    linkData_ = {};
    positionDirty_ = true;  // the object follows on the agent's next step
}

void NavMeshAgent::WriteTransform() {
    positionDirty_ = false;
    // With updatePosition off, the agent still moves on the mesh while the object stays where it
    // is.
    if (updatePosition) transform().SetPosition(position_ + Vector3(0, baseOffset, 0));
}

void NavMeshAgent::Step(float dt) {
    if (!system_ || !system_->hasNavMesh()) return;
    if (system_->version() != meshVersion_) {
        // A new bake: attach to the new mesh and plan again to the same destination.
        const bool hadPath = hasPath_;
        // This wipes hasPath_, hence the copy above. Replan then starts from destination_, the
        // point asked for, and not from target_, which was snapped to the old mesh.
        ClearPath();
        if (!Place(transform().position() - Vector3(0, baseOffset, 0))) return;
        if (hadPath) Replan();
    }
    if (needsPlace_ && !Place(transform().position() - Vector3(0, baseOffset, 0))) return;

    if (onLink_) {
        velocity_ = {0, 0, 0};
        // Without automatic crossing the agent waits here until CompleteOffMeshLink is called.
        if (autoTraverseOffMeshLink && !isStopped) {
            const Vector3 next = math::MoveTowards(position_, linkData_.endPos, speed * dt);
            // Taken from the distance really covered, so a shorter last step gives a lower
            // velocity.
            if (dt > 0) velocity_ = (next - position_) / dt;
            position_ = next;
            positionDirty_ = true;
            if (math::Distance(position_, linkData_.endPos) < 1e-4f) CompleteOffMeshLink();
        }
    } else if (hasPath_ && !arrived_ && !isStopped) {
        SteerAlongPath(dt);
    } else {
        velocity_ = {0, 0, 0};
    }
    if (positionDirty_) WriteTransform();
}

void NavMeshAgent::SteerAlongPath(float dt) {
    dtNavMeshQuery* q = system_->query();
    const dtQueryFilter* f = &system_->filter();
    constexpr int kCorners = 4;
    float corners[3 * kCorners];
    unsigned char flags[kCorners];
    dtPolyRef refs[kCorners];
    const int nc = corridor_->findCorners(corners, flags, refs, kCorners, q, f);
    if (nc == 0) {
        // hasPath_ stays set on arrival; arrived_ is what keeps Step from steering again.
        arrived_ = true;
        velocity_ = {0, 0, 0};
        return;
    }
    const Vector3 corner = V(corners);
    const bool lastIsEnd = (flags[nc - 1] & DT_STRAIGHTPATH_END) != 0;
    const bool nextIsLink = (flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    const float d0 = Dist2D(position_, corner);

    // Stays infinite while the end is not among the corners found, so arrival and braking for the
    // end cannot trigger yet.
    float toEnd = std::numeric_limits<float>::infinity();
    if (lastIsEnd) {
        toEnd = d0;
        for (int i = 0; i + 1 < nc; ++i) toEnd += Dist2D(V(corners + 3 * i), V(corners + 3 * (i + 1)));
        // Measured along the path, so a target just behind a wall does not count as reached. The
        // floor of 0.01 lets an agent with a stoppingDistance of 0 arrive despite rounding.
        if (toEnd <= std::max(stoppingDistance, 0.01f)) {
            arrived_ = true;
            velocity_ = {0, 0, 0};
            return;
        }
    }

    // A radius of 0.5 enters the link from 0.25 away; a radius of 0.1 uses the floor of 0.1.
    if (nextIsLink && d0 <= std::max(0.1f, radius * 0.5f)) {
        dtPolyRef linkRefs[2];
        float startPos[3], endPos[3];
        // Success moves the corridor to the far side of the link, while position_ is set to the
        // near side for Step to carry across. On failure the agent steers on as usual.
        if (corridor_->moveOverOffmeshConnection(refs[0], linkRefs, startPos, endPos, q)) {
            onLink_ = true;
            linkData_.valid = true;
            linkData_.activated = true;
            linkData_.startPos = V(startPos);
            linkData_.endPos = V(endPos);
            const dtOffMeshConnection* con =
                system_->query()->getAttachedNavMesh()->getOffMeshConnectionByRef(refs[0]);
            linkData_.offMeshLink = con ? system_->LinkOfUserId(con->userId) : Ref<OffMeshLink>();
            position_ = V(startPos);
            velocity_ = {0, 0, 0};
            positionDirty_ = true;
            return;
        }
    }

    // Slow down for the destination and for link entries, so as not to run past them.
    float brakeRoom = lastIsEnd ? toEnd - stoppingDistance : std::numeric_limits<float>::infinity();
    if (nextIsLink) brakeRoom = std::min(brakeRoom, d0);
    float desiredSpeed = speed;
    // The root is the highest speed from which the agent can stop in the room left. With
    // acceleration 8 and speed 3.5, a room of 1 gives 4, capped to 3.5; 0.25 gives 2; 0.01 gives
    // 0.4, raised to 0.875 so that the last stretch does not drag on.
    if (autoBraking && std::isfinite(brakeRoom))
        desiredSpeed =
            std::min(speed, std::max(0.25f * speed, std::sqrt(2 * acceleration * std::max(brakeRoom, 0.0f))));
    Vector3 dir = corner - position_;
    dir.y = 0;
    dir = math::Normalized(dir);
    velocity_ = math::MoveTowards(velocity_, dir * desiredSpeed, acceleration * dt);
    Vector3 next = position_ + velocity_ * dt;
    const bool stopAtCorner = nextIsLink || (lastIsEnd && nc == 1 && stoppingDistance <= 0);
    // A step of 0.07 with 0.05 to go would run past the point, so it ends on the corner instead.
    // Corners in the middle of a path are not stops and get no such limit.
    if (stopAtCorner && Dist2D(position_, next) >= d0) next = corner;
    const float np[3] = {next.x, next.y, next.z};
    // The corridor keeps the step on the mesh and corrects its height, so the position is read
    // back from it and not taken from `next`.
    corridor_->movePosition(np, q, f);
    position_ = V(corridor_->getPos());
    polyRef_ = corridor_->getFirstPoly();
    positionDirty_ = true;

    if (updateRotation) {
        Vector3 flat(velocity_.x, 0, velocity_.z);
        // At very low speed the direction is unsteady, so the agent keeps its facing.
        if (math::Magnitude(flat) > 0.1f) {
            const Quaternion want = math::LookRotation(math::Normalized(flat));
            transform().SetRotation(math::RotateTowards(transform().rotation(), want, angularSpeed * dt));
        }
    }
}

}  // namespace engine::nav
