#pragma once
// The world's navigation mesh (Recast bake, Detour queries) and the agents walking on it.
// The mesh is baked when a scene or an arena with navigation sources loads (on the first
// frame after, or at once when an agent asks for a path), or on request with Bake(). A scene
// whose first frame switches to another arena (the level set-up) is so baked only once.
// Agents move once a frame before Update, on scaled time, and then keep apart: two agents
// closer than their radii together are eased away from each other along the mesh.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {
class World;
}

namespace engine::nav {

class NavMeshAgent;
class OffMeshLink;

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

class NavMeshSystem : public System {
public:
    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;
    int Order() const override { return 100; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Navigation; }
    void Input() override;

    // Bakes from every enabled NavMeshSource and OffMeshLink of the world. Without walkable
    // geometry it logs an error naming the arena, leaves the world without a mesh and
    // returns false. A world with neither sources nor a surface simply has no mesh.
    bool Bake();
    // Bakes are also kept as files in `directory` (empty: none, the default), and a later
    // process finds a bake of the same inputs there instead of baking again. Set it before any
    // world runs; it holds for every world of the process.
    static void KeepBakesIn(std::filesystem::path directory);
    // Drops the bakes this process keeps in memory (tests of the files above).
    static void ForgetBakesOfThisProcess();
    void RequestBake() { bakeRequested_ = true; }
    // Bakes now if a bake is due; true when a mesh exists afterwards.
    bool EnsureBaked();
    bool hasNavMesh() const { return navMesh_ != nullptr; }
    // Bumped by every bake, so that agents re-attach to the new mesh.
    uint64_t version() const { return version_; }
    const std::string& lastBakeError() const { return lastError_; }
    int polygonCount() const;
    int offMeshLinkCount() const { return static_cast<int>(links_.size()); }

    // Nearest point of the mesh within maxDistance of `source`.
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

    // For agents.
    dtNavMeshQuery* query() { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }
    Ref<OffMeshLink> LinkOfUserId(unsigned id) const;
    float agentRadius() const { return agentRadius_; }

private:
    std::string ArenaName() const;
    void Separate(float dt);

    World& world_;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<Ref<OffMeshLink>> links_;
    std::vector<NavMeshAgent*> agents_;
    bool bakeRequested_ = false;
    uint64_t version_ = 0;
    std::string lastError_;
    float agentRadius_ = 0.5f;
};

}  // namespace engine::nav
