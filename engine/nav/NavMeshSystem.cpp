/*
 * Bakes the world's navigation sources and links into one Detour mesh and moves the agents over it
 * each frame. A bake gathers triangles and links, makes a key of them, looks for a finished result
 * in memory and then on disk, and runs Recast when neither has one. Requests are only noted and
 * are carried out by the next frame or query that needs the mesh. The bake cache is shared between
 * worlds under a mutex, while the mesh, its query and the link list belong to one system and are
 * replaced together.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/OffMeshLink.h"

namespace engine::nav {

namespace {

// The query filter passes polygons that have at least one flag set, so a polygon left with flags 0
// cannot be walked on or found.
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned char kLinkArea = 2;

// Owns the intermediate Recast products of one bake.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Recast's free functions accept null, so a bake that stops at some stage releases just the
    // products it had made by then.
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The inputs of a bake, compared exactly.
struct BakeKey {
    std::vector<float> numbers;  // settings, source vertices, link ends and radii
    std::vector<int> tris;
    std::vector<unsigned char> bytes;  // triangle areas, link directions
    bool operator==(const BakeKey&) const = default;
};

// Mesh data of the last few distinct bakes of the process (an arena each), shared by the
// worlds of every thread.
constexpr size_t kBakesKept = 8;
std::mutex bakeCacheMutex;
std::vector<std::pair<BakeKey, std::vector<unsigned char>>> bakeCache;

// Returns a copy made under the lock, so an eviction by another thread cannot take the data away
// from the caller. An empty vector means that nothing was found.
std::vector<unsigned char> CachedBake(const BakeKey& key) {
    std::lock_guard lock(bakeCacheMutex);
    for (const auto& [k, data] : bakeCache)
        if (k == key) return data;
    return {};
}

// Entries leave in the order they came in, and a hit does not move one back: with eight kept, the
// ninth bake pushes out the first.
void RememberBake(BakeKey key, const std::vector<unsigned char>& data) {
    std::lock_guard lock(bakeCacheMutex);
    if (bakeCache.size() >= kBakesKept) bakeCache.erase(bakeCache.begin());
    bakeCache.emplace_back(std::move(key), data);
}

// ---- bakes kept on disk, so that a launch does not bake again what an earlier one baked

std::filesystem::path bakeDirectory;  // empty: none (set before any world runs)

// The array has no terminating zero, so sizeof is exactly the eight bytes that are written and
// compared.
constexpr char kBakeFileMagic[8] = {'W', 'O', 'B', 'N', 'A', 'V', '1', '\n'};

// Serves both as file name and as checksum. The multiplication wraps modulo 2^64, which is well
// defined for unsigned numbers, and zero bytes of input return h unchanged.
uint64_t Fnv1a(const unsigned char* p, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Writes a 64-bit element count followed by the raw elements in the machine's own byte order; two
// 4-byte ints take 8 + 8 = 16 bytes. T has to be trivially copyable.
template <class T>
void Put(std::vector<unsigned char>& out, const std::vector<T>& v) {
    const uint64_t n = v.size();
    const auto* np = reinterpret_cast<const unsigned char*>(&n);
    out.insert(out.end(), np, np + sizeof n);
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    out.insert(out.end(), p, p + v.size() * sizeof(T));
}

// Reads back what Put wrote and moves `at` past it. `at` must not lie beyond the end, since the
// subtraction is unsigned. After a refusal it may already stand behind the count, so the caller
// has to give up on the whole buffer.
template <class T>
bool Take(const std::vector<unsigned char>& in, size_t& at, std::vector<T>& v) {
    uint64_t n = 0;
    if (in.size() - at < sizeof n) return false;
    std::memcpy(&n, in.data() + at, sizeof n);
    at += sizeof n;
    // Dividing the remaining bytes avoids the overflow that n * sizeof(T) could have with a
    // damaged count: 20 bytes left hold 5 ints, so a count of 6 is refused before anything is
    // resized.
    if (n > (in.size() - at) / sizeof(T)) return false;
    v.resize(n);
    std::memcpy(v.data(), in.data() + at, n * sizeof(T));
    at += n * sizeof(T);
    return true;
}

// The key's whole content goes into the file and is compared on reading: the name (a hash)
// only finds the file, it never decides that a bake fits.
std::vector<unsigned char> KeyBytes(const BakeKey& key) {
    std::vector<unsigned char> out;
    Put(out, key.numbers);
    Put(out, key.tris);
    Put(out, key.bytes);
    return out;
}

std::filesystem::path BakeFile(const std::vector<unsigned char>& keyBytes) {
    static const char* hex = "0123456789abcdef";
    uint64_t h = Fnv1a(keyBytes.data(), keyBytes.size());
    std::string name = "navmesh-";
    // Goes from the highest four bits to the lowest, which keeps leading zeros and makes each name
    // 16 digits long.
    for (int i = 15; i >= 0; --i) name += hex[(h >> (i * 4)) & 0xf];
    return bakeDirectory / (name + ".bin");
}

// A file that is not exactly what this key baked (another key, cut short, damaged) is no bake:
// the mesh is baked again and the file written anew.
std::vector<unsigned char> StoredBake(const std::vector<unsigned char>& keyBytes) {
    std::ifstream in(BakeFile(keyBytes), std::ios::binary);
    if (!in) return {};
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    constexpr size_t kTail = sizeof(uint64_t);
    // The length is tested first, so that neither the comparison of the first bytes nor the
    // subtraction of the tail below can run outside the file.
    if (file.size() < sizeof kBakeFileMagic + kTail ||
        std::memcmp(file.data(), kBakeFileMagic, sizeof kBakeFileMagic) != 0)
        return {};
    uint64_t sum = 0;
    std::memcpy(&sum, file.data() + file.size() - kTail, kTail);
    if (Fnv1a(file.data(), file.size() - kTail) != sum) return {};
    const std::vector<unsigned char> body(file.begin() + sizeof kBakeFileMagic, file.end() - kTail);
    size_t at = 0;
    std::vector<unsigned char> storedKey, blob;
    // Both parts must use up the body exactly. A file with the same name but a different key fails
    // the comparison, so a hash collision costs a bake and does not yield a wrong mesh.
    if (!Take(body, at, storedKey) || storedKey != keyBytes || !Take(body, at, blob) || at != body.size())
        return {};
    return blob;
}

// Written beside and renamed into place, so that a reader (another game on the same profile, a
// run killed half-way) finds the old file or the whole new one.
void StoreBake(const std::vector<unsigned char>& keyBytes, const std::vector<unsigned char>& blob) {
    // The layout is magic, key, mesh data, checksum; StoredBake reads them in this order, so the
    // two functions have to change together.
    std::vector<unsigned char> file(kBakeFileMagic, kBakeFileMagic + sizeof kBakeFileMagic);
    Put(file, keyBytes);
    Put(file, blob);
    // Computed before it is appended, so it covers the same bytes that StoredBake hashes:
    // everything except the tail.
    const uint64_t sum = Fnv1a(file.data(), file.size());
    const auto* sp = reinterpret_cast<const unsigned char*>(&sum);
    file.insert(file.end(), sp, sp + sizeof sum);
    // The error_code overloads keep file system errors from being thrown. If the directory cannot
    // be made, opening the file below fails and the function returns.
    std::error_code ec;
    std::filesystem::create_directories(bakeDirectory, ec);
    const std::filesystem::path to = BakeFile(keyBytes);
    // A name of its own for each writer: other threads, other games on the same profile.
    std::filesystem::path tmp = to;
    tmp += ".part" +
           std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
                          static_cast<size_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return;  // a cache that cannot be kept only costs the next launch a bake
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // Flushing brings a failed write, such as a full disk, to light before the rename. The
        // stream is closed before removal because some platforms refuse to delete an open file.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    // The block above has ended, so the stream is closed by now. The rename replaces a file
    // already there under that name.
    std::filesystem::rename(tmp, to, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace

// An empty path turns the disk store off. Bake reads the path without taking this lock, so it has
// to be set before bakes begin.
void NavMeshSystem::KeepBakesIn(std::filesystem::path directory) {
    std::lock_guard lock(bakeCacheMutex);
    bakeDirectory = std::move(directory);
}

// Clears memory only: files already on disk stay, and the next bake may still be answered from
// them.
void NavMeshSystem::ForgetBakesOfThisProcess() {
    std::lock_guard lock(bakeCacheMutex);
    bakeCache.clear();
}

NavMeshSystem::NavMeshSystem(World& world) : world_(world), filter_(std::make_unique<dtQueryFilter>()) {
    // With all sixteen bits included, any non-zero flag is enough to pass.
    filter_->setIncludeFlags(0xffff);
    filter_->setExcludeFlags(0);
}

NavMeshSystem::~NavMeshSystem() {
    // The query holds a pointer to the mesh, so it is released first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
}

std::string NavMeshSystem::ArenaName() const {
    if (auto* s = world_.FindObjectOfType<NavMeshSurface>()) return s->gameObject().name;
    if (const auto* scene = world_.activeScene()) return scene->name;
    return "(unnamed arena)";
}

int NavMeshSystem::polygonCount() const {
    if (!navMesh_) return 0;
    // The pointer to const selects Detour's public getTile; the non-const overload is private and
    // would not compile here.
    const dtNavMesh* mesh = navMesh_;
    int count = 0;
    // Slots without a header hold no tile. The header's count also takes in the polygons Detour
    // makes for off-mesh links.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

// Returns true only with both mesh and query ready. The old mesh goes before the new one is built,
// so after a failure the world has none. The request is cleared first, which means a failed bake
// is not repeated every frame but waits for the next request.
bool NavMeshSystem::Bake() {
    bakeRequested_ = false;
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
    query_ = nullptr;
    navMesh_ = nullptr;
    links_.clear();
    // Raised before anything can fail, so that a holder of polygon references can tell they are
    // out of date even when no new mesh follows.
    ++version_;
    lastError_.clear();

    struct Settings {
        float agentRadius = 0.5f, agentHeight = 2.0f, agentMaxClimb = 0.4f, agentMaxSlope = 45.0f;
        float cellSize = 0.2f, cellHeight = 0.1f;
    } values;
    if (const NavMeshSurface* surface = world_.FindObjectOfType<NavMeshSurface>())
        values = {surface->agentRadius,   surface->agentHeight, surface->agentMaxClimb,
                  surface->agentMaxSlope, surface->cellSize,    surface->cellHeight};
    const Settings* settings = &values;
    agentRadius_ = settings->agentRadius;
    const std::string arena = ArenaName();
    // Emptying the link list keeps LinkOfUserId from handing out links for a mesh that does not
    // exist.
    auto fail = [&](const std::string& why) {
        lastError_ = "navigation bake of arena \"" + arena + "\": " + why;
        Log::Error(lastError_);
        links_.clear();
        return false;
    };

    // A scene without any navigation (the start-up scene, a menu between arenas) is not an error.
    const auto sources = world_.FindObjectsOfType<NavMeshSource>();
    if (sources.empty() && !world_.FindObjectOfType<NavMeshSurface>()) return false;

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (NavMeshSource* src : sources) {
        if (!src->enabled()) continue;
        // Checked here because CollectTriangles would leave out a bad triangle silently, whereas
        // this names the source and the index.
        for (size_t i = 0; i < src->indices.size(); ++i)
            if (src->indices[i] < 0 || src->indices[i] >= static_cast<int>(src->vertices.size()))
                return fail("source \"" + src->gameObject().name + "\": indices[" + std::to_string(i) +
                            "] is " + std::to_string(src->indices[i]) + ", expected a vertex index below " +
                            std::to_string(src->vertices.size()));
        if (src->indices.size() % 3 != 0)
            return fail("source \"" + src->gameObject().name + "\": indices: expected a multiple of three");
        // The number of triangles before this source: after one box it is 12, so this source's
        // indices start at tris[36] and its areas at areas[12].
        const int first = static_cast<int>(tris.size() / 3);
        const int added = src->CollectTriangles(verts, tris);
        // New triangles start as RC_NULL_AREA. Those of a source that is not walkable stay that
        // way, yet are still rasterised and so block the space they fill.
        areas.resize(static_cast<size_t>(first + added), RC_NULL_AREA);
        // Only this source's slice of triangles is marked, but the whole vertex array is passed
        // because the indices count from its beginning.
        if (src->walkable)
            rcMarkWalkableTriangles(nullptr, settings->agentMaxSlope, verts.data(),
                                    static_cast<int>(verts.size() / 3), tris.data() + first * 3, added,
                                    areas.data() + first);
    }
    // Also true for an empty list, so a world whose sources are all disabled ends here as well.
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        return fail("no walkable geometry (no enabled walkable NavMeshSource with a floor flatter than " +
                    std::to_string(static_cast<int>(settings->agentMaxSlope)) + " degrees)");

    // Off-mesh links from the link components.
    std::vector<float> linkVerts, linkRad;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDir;
    std::vector<unsigned int> linkIds;
    for (OffMeshLink* link : world_.FindObjectsOfType<OffMeshLink>()) {
        if (!link->enabled() || !link->activated) continue;
        if (!link->startTransform || !link->endTransform) {
            Log::Warn("navigation bake of arena \"" + arena + "\": link \"" + link->gameObject().name +
                      "\" has no start or end transform; skipped");
            continue;
        }
        const Vector3 a = link->startTransform->position();
        const Vector3 b = link->endTransform->position();
        linkVerts.insert(linkVerts.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
        linkRad.push_back(link->radius);
        linkFlags.push_back(kWalkFlag);
        linkAreas.push_back(kLinkArea);
        linkDir.push_back(link->biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
        // A link's id is its position in links_, so the id must be taken just before the link is
        // appended. If the second of three links is skipped, the other two get 0 and 1.
        linkIds.push_back(static_cast<unsigned>(links_.size()));
        links_.push_back(link);
    }

    // Every match bakes its arena anew from the same geometry: a bake of inputs seen before in
    // this process reuses the mesh data it made (Recast is deterministic, so it is the same).
    BakeKey key;
    // Whatever the world can change about the result has to be in the key, or two different arenas
    // would share a mesh. Link flags, areas and ids are left out because they follow from
    // constants and from the links' order.
    key.numbers = {settings->agentRadius,   settings->agentHeight, settings->agentMaxClimb,
                   settings->agentMaxSlope, settings->cellSize,    settings->cellHeight};
    key.numbers.insert(key.numbers.end(), verts.begin(), verts.end());
    key.numbers.insert(key.numbers.end(), linkVerts.begin(), linkVerts.end());
    key.numbers.insert(key.numbers.end(), linkRad.begin(), linkRad.end());
    key.tris = tris;
    // Vertices and links lie in one run of floats, so without these counts two different divisions
    // of the same numbers could compare equal. 24 vertex floats and 2 links give 6 + 24 + 12 + 2 =
    // 44 numbers.
    key.tris.push_back(static_cast<int>(verts.size()));  // where the vertices end and the links begin
    key.tris.push_back(static_cast<int>(linkRad.size()));
    key.bytes = areas;
    key.bytes.insert(key.bytes.end(), linkDir.begin(), linkDir.end());
    std::vector<unsigned char> blob = CachedBake(key);
    std::vector<unsigned char> keyBytes;
    // The key is turned into bytes only when there is a directory. StoreBake further down runs
    // under the same condition and relies on them.
    if (blob.empty() && !bakeDirectory.empty()) {
        keyBytes = KeyBytes(key);
        blob = StoredBake(keyBytes);
        if (!blob.empty()) RememberBake(key, blob);
    }
    if (blob.empty()) {
        rcConfig cfg{};
        cfg.cs = settings->cellSize;
        cfg.ch = settings->cellHeight;
        cfg.walkableSlopeAngle = settings->agentMaxSlope;
        // Recast wants whole cells. Height and radius round up and climb rounds down, so that the
        // mesh does not promise more than the agent can do. With the defaults, height is 2.0 / 0.1
        // = 20 cells, climb 0.4 / 0.1 = 4, and radius 0.5 / 0.2 = 2.5, which becomes 3.
        cfg.walkableHeight = static_cast<int>(std::ceil(settings->agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(settings->agentMaxClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(settings->agentRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        // This and the other fixed numbers here are not part of the key. After changing one, bakes
        // already on disk still match, so the file magic has to change with it.
        cfg.maxSimplificationError = 1.3f;
        // Counted in cells: at a cell size of 0.2, 64 cells are 2.56 square metres. Isolated
        // regions smaller than that are dropped, and regions below the merge size are joined to
        // neighbours where possible.
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        // Detour accepts at most six vertices per polygon.
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = cfg.cs * 6;
        cfg.detailSampleMaxError = cfg.ch;
        const int nverts = static_cast<int>(verts.size() / 3);
        const int ntris = static_cast<int>(tris.size() / 3);
        rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
        // One unit of margin on each side, with the agent's height added on top: geometry from y =
        // 0 to 3 and an agent of height 2 give a range from -1 to 6.
        for (int k = 0; k < 3; ++k) {
            cfg.bmin[k] -= 1;
            cfg.bmax[k] += 1;
        }
        cfg.bmax[1] += settings->agentHeight;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        rcContext ctx(false);
        RecastScratch s;
        s.solid = rcAllocHeightfield();
        if (!s.solid ||
            !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return fail("cannot allocate the height field");
        if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *s.solid,
                                  cfg.walkableClimb))
            return fail("rasterisation failed");
        // The order matters: this filter can make low obstacles walkable, while the next two take
        // walkable spans away. Run after them, it could bring back spans they had ruled out.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
        s.chf = rcAllocCompactHeightfield();
        if (!s.chf ||
            !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf))
            return fail("cannot build the compact height field");
        // Takes the agent's radius off the edges of the floor, so that the agent can be treated as
        // a point on the mesh and still keep its body clear of walls.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf)) return fail("erosion failed");
        // The region builder works from this distance field, so it has to exist first.
        if (!rcBuildDistanceField(&ctx, *s.chf)) return fail("distance field failed");
        if (!rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return fail("regions failed");
        s.cset = rcAllocContourSet();
        if (!s.cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset))
            return fail("contours failed");
        s.pmesh = rcAllocPolyMesh();
        if (!s.pmesh || !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh))
            return fail("polygon mesh failed");
        s.dmesh = rcAllocPolyMeshDetail();
        if (!s.dmesh || !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *s.dmesh))
            return fail("detail mesh failed");
        // The earlier test only saw slopes. This one catches floors that vanished through erosion,
        // low ceilings or the minimum region size.
        if (s.pmesh->npolys == 0)
            return fail("no walkable geometry (the floors are smaller than an agent of radius " +
                        std::to_string(settings->agentRadius) + " or lack head room)");
        // Without a flag the filter would turn down each ground polygon, and queries would find
        // nothing.
        for (int i = 0; i < s.pmesh->npolys; ++i)
            s.pmesh->flags[i] = s.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

        dtNavMeshCreateParams params{};
        params.verts = s.pmesh->verts;
        params.vertCount = s.pmesh->nverts;
        params.polys = s.pmesh->polys;
        params.polyAreas = s.pmesh->areas;
        params.polyFlags = s.pmesh->flags;
        params.polyCount = s.pmesh->npolys;
        params.nvp = s.pmesh->nvp;
        params.detailMeshes = s.dmesh->meshes;
        params.detailVerts = s.dmesh->verts;
        params.detailVertsCount = s.dmesh->nverts;
        params.detailTris = s.dmesh->tris;
        params.detailTriCount = s.dmesh->ntris;
        // Detour reads these arrays during the call below, with six floats for each link: start,
        // then end. They all have to hold one entry per link in the same order.
        params.offMeshConVerts = linkVerts.data();
        params.offMeshConRad = linkRad.data();
        params.offMeshConFlags = linkFlags.data();
        params.offMeshConAreas = linkAreas.data();
        params.offMeshConDir = linkDir.data();
        params.offMeshConUserID = linkIds.data();
        params.offMeshConCount = static_cast<int>(links_.size());
        // World units here, unlike the cell counts given to Recast above.
        params.walkableHeight = settings->agentHeight;
        params.walkableRadius = settings->agentRadius;
        params.walkableClimb = settings->agentMaxClimb;
        rcVcopy(params.bmin, s.pmesh->bmin);
        rcVcopy(params.bmax, s.pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;

        unsigned char* made = nullptr;
        int madeSize = 0;
        if (!dtCreateNavMeshData(&params, &made, &madeSize))
            return fail("cannot create the navigation mesh data");
        // Copied out so that the cache and the file can keep it; Detour's own buffer has to go
        // back through dtFree.
        blob.assign(made, made + madeSize);
        dtFree(made);
        if (!bakeDirectory.empty()) StoreBake(keyBytes, blob);
        RememberBake(std::move(key), blob);
    }
    const int dataSize = static_cast<int>(blob.size());
    // Detour writes into a tile's data when it links the polygons and later releases it with
    // dtFree. Each world therefore needs its own copy, allocated with dtAlloc.
    auto* data = static_cast<unsigned char*>(dtAlloc(blob.size(), DT_ALLOC_PERM));
    if (!data) return fail("cannot allocate the navigation mesh data");
    std::copy(blob.begin(), blob.end(), data);
    navMesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA gives the buffer to the mesh once init succeeds; after a failure it still
    // belongs to this function and is freed here.
    if (!navMesh_ || dtStatusFailed(navMesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(navMesh_);
        navMesh_ = nullptr;
        return fail("cannot initialise the navigation mesh");
    }
    query_ = dtAllocNavMeshQuery();
    // 4096 is the size of the search node pool. A path search that runs out of nodes ends with a
    // partial result.
    if (!query_ || dtStatusFailed(query_->init(navMesh_, 4096))) {
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
        dtFreeNavMesh(navMesh_);
        navMesh_ = nullptr;
        return fail("cannot initialise the navigation queries");
    }
    return true;
}

// Several requests made since the last call end in a single bake, because only a flag is kept.
bool NavMeshSystem::EnsureBaked() {
    if (bakeRequested_) Bake();
    return navMesh_ != nullptr;
}

void NavMeshSystem::Input() {
    EnsureBaked();
    const float dt = world_.deltaTime();
    // Agents added while stepping are appended and start next frame; removed ones are nulled.
    const size_t n = agents_.size();
    // Goes by index up to the count taken before the loop: a Step that adds an agent may
    // reallocate the vector, which would invalidate iterators.
    for (size_t i = 0; i < n; ++i)
        if (NavMeshAgent* a = agents_[i]; a && a->isActiveAndEnabled()) a->Step(dt);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
    Separate(dt);
}

// Without it agents walk through each other and the ones after one target end up in one
// spot, one body inside the other. A push each frame, capped so that agents placed on top of
// each other part in a moment rather than jump apart.
void NavMeshSystem::Separate(float dt) {
    if (dt <= 0 || !navMesh_) return;
    constexpr float kPartSpeed = 3.0f;  // m/s
    std::vector<NavMeshAgent*> movers;
    for (NavMeshAgent* a : agents_)
        if (a && a->isActiveAndEnabled() && a->updatePosition && !a->isOnOffMeshLink()) movers.push_back(a);
    // Pushes are summed over all pairs before anyone moves, so each pair is measured from the same
    // starting positions.
    std::vector<Vector3> push(movers.size(), Vector3(0, 0, 0));
    for (size_t i = 0; i < movers.size(); ++i) {
        for (size_t j = i + 1; j < movers.size(); ++j) {
            const Vector3 pi = movers[i]->nextPosition(), pj = movers[j]->nextPosition();
            // Agents further apart in height than the shorter of the two is tall are taken to be
            // on different floors.
            if (std::abs(pi.y - pj.y) > std::min(movers[i]->height, movers[j]->height)) continue;
            Vector3 d(pi.x - pj.x, 0, pi.z - pj.z);
            const float gap = movers[i]->radius + movers[j]->radius;
            const float dist = math::Magnitude(d);
            if (dist >= gap) continue;
            // On the very same spot: part them along a direction fixed by their order.
            d = dist > 1e-4f
                    ? d / dist
                    : Vector3(std::cos(static_cast<float>(i + j)), 0, std::sin(static_cast<float>(i + j)));
            // Each of the pair takes half the overlap: radii of 0.5 and 0.5 at a distance of 0.6
            // overlap by 0.4, so each is pushed 0.2.
            push[i] += d * ((gap - dist) * 0.5f);
            push[j] -= d * ((gap - dist) * 0.5f);
        }
    }
    // At 0.02 seconds a frame the limit is 0.06 m, so a push of 0.2 is cut to 0.06 and the rest of
    // the overlap is left to later frames.
    const float most = kPartSpeed * dt;
    for (size_t i = 0; i < movers.size(); ++i) {
        const float len = math::Magnitude(push[i]);
        // Skips agents nobody touches.
        if (len < 1e-4f) continue;
        // Move keeps the agent on the mesh, so a push cannot send it through a wall.
        movers[i]->Move(len > most ? push[i] * (most / len) : push[i]);
    }
}

// An agent already listed is not added again, otherwise it would be stepped twice a frame.
void NavMeshSystem::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

// The slot is nulled and not erased because this may run while Input walks the list; erasing would
// shift the next agent into a place already passed. Input drops the empty slots after the loop.
void NavMeshSystem::Remove(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) *it = nullptr;
}

// Turns the id stored in the mesh back into its link, or an empty reference when out of range. Ids
// hold for the current bake only, since the next one numbers the links afresh.
Ref<OffMeshLink> NavMeshSystem::LinkOfUserId(unsigned id) const {
    return id < links_.size() ? links_[id] : Ref<OffMeshLink>();
}

// May run a pending bake first, so a query made before the first frame already sees the mesh. The
// hit is reset at the start and counts only if its `hit` is true.
bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    if (!EnsureBaked()) return false;
    const float center[3] = {source.x, source.y, source.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when no polygon lies in the box, and then leaves the reference
    // at 0.
    if (dtStatusFailed(query_->findNearestPoly(center, ext, filter_.get(), &ref, nearest)) || !ref)
        return false;
    hit.position = {nearest[0], nearest[1], nearest[2]};
    hit.distance = math::Distance(source, hit.position);
    // The search box is a cube, whose corners lie further away than maxDistance. With a limit of
    // 1, a point 0.8 away on both x and z is inside the box but about 1.13 distant, and is refused
    // here.
    if (hit.distance > maxDistance) return false;
    hit.hit = true;
    return true;
}

}  // namespace engine::nav
