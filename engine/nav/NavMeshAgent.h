#pragma once
// Walks its object over the world's navigation mesh towards a destination: speed,
// acceleration, turning, stopping distance, and off-mesh links, which it either crosses by
// itself (autoTraverseOffMeshLink) or stands on until CompleteOffMeshLink() is called.
// A disabled agent stops and leaves its object where it is; enabling it again places it on
// the mesh at the object's position, without a path.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/OffMeshLinkData.h"

class dtPathCorridor;

namespace engine::nav {

class NavMeshSystem;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshAgent : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Navigation; }
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;  // height of the object's origin above the mesh
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;

    // Plans a path at once; false (and no path) when the point is off the mesh or cannot be
    // reached from where the agent stands.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Along the path; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    // The agent's position on the mesh (the object sits baseOffset above it).
    Vector3 nextPosition() const { return position_; }
    bool isOnNavMesh() const;

    // A one-off move by `offset`, kept on the mesh.
    void Move(const Vector3& offset);
    // Places the agent at the mesh point nearest to `position`; false when none is near.
    bool Warp(const Vector3& position);

    bool isOnOffMeshLink() const { return onLink_; }
    const OffMeshLinkData& currentOffMeshLinkData() const { return linkData_; }
    // Ends the crossing: the agent stands at the link's end and goes on along its path.
    void CompleteOffMeshLink();

    // One frame of movement; called by the NavMeshSystem.
    void Step(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Place(const Vector3& at);
    bool Replan();
    void WriteTransform();
    void ClearPath();
    void SteerAlongPath(float dt);

    NavMeshSystem* system_ = nullptr;
    std::unique_ptr<dtPathCorridor> corridor_;
    unsigned long long polyRef_ = 0;
    uint64_t meshVersion_ = 0;
    Vector3 position_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    Vector3 destination_{0, 0, 0};
    Vector3 target_{0, 0, 0};  // destination snapped to the mesh
    bool hasPath_ = false;
    bool arrived_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    bool onLink_ = false;
    OffMeshLinkData linkData_;
    bool needsPlace_ = true;
    bool positionDirty_ = false;
};

}  // namespace engine::nav
