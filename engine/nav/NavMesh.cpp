/*
 * Turns static colliders into a tiled Detour navigation mesh, then answers path and position
 * queries on it and moves a crowd of agents over it. A build goes from gathered geometry through
 * prepareInput, which also derives a content key, to startBuild, which takes tiles from memory or
 * a cache file or has a TileJob build them. Workers only produce tile bytes; collectTiles adds
 * them to the pending mesh on the calling thread, and install then creates the query and the
 * crowd. Obstacles mark tiles dirty, and those are rebuilt from the kept input with the obstacles
 * cut out. afterUpdate must run each frame for an asynchronous build to finish and for agents to
 * move.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshArea.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vg {

namespace {

// Search nodes per query: room for a walk across a large city (Detour hashes them in a quarter
// as many buckets).
constexpr int kMaxNodes = 8192;
// Caps both the polygon corridor and the straightened corners; a route needing more polygons is
// cut short and reported as partial.
constexpr int kMaxPath = 512;
constexpr int kMaxAgents = 512;

// Tiles of a mesh, shared by the memory cache and the worker writing the file.
using TileSet = std::vector<std::vector<uint8_t>>;

// Meshes built or read in this process, by content key; files add persistence.
std::mutex gCacheMutex;
// Callers hold gCacheMutex for as long as they use the returned map. The tile sets are shared
// pointers, so one taken out of the map outlives a clear.
std::map<uint64_t, std::shared_ptr<const TileSet>>& memoryCache() {
  static std::map<uint64_t, std::shared_ptr<const TileSet>> c;
  return c;
}

// FNV-1a step that takes the running hash, so several blocks can be chained by feeding the result
// back in.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Checksum of a cache file's payload: eight bytes a step, fast enough for megabytes at load.
uint64_t payloadHash(const uint8_t* p, size_t n) {
  // The length goes into the seed, so buffers that differ only in their count of trailing zero
  // bytes start from different values.
  uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // Copied instead of read through a cast because p + i need not be aligned for a 64-bit load.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    // Multiplication carries changes only towards the high bits; this folds them back down before
    // the next word.
    h ^= h >> 32;
  }
  // The last zero to seven bytes go one at a time.
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// One bit per area, so area 3 gives 8. The area must stay below 16 for its bit to survive the
// 16-bit result.
uint16_t flagsFor(int area) {
  return static_cast<uint16_t>(1u << area);
}

// Cache file: magic, format, Detour's data version, key, tile count, payload size and hash, then
// per tile its size and bytes. Anything that does not match is a miss, never a crash.
constexpr char kMagic[8] = {'V', 'G', 'N', 'A', 'V', 'M', 'S', 'H'};
// A file with another number is treated as a miss, so any change to the layout needs a new one.
constexpr uint32_t kFileFormat = 1;
// Written and read as raw bytes, so field order and sizes are part of the file format.
struct FileHeader {
  char magic[8];
  uint32_t format;
  uint32_t detourVersion;
  uint64_t key;
  uint32_t tiles;
  // Fills the gap that would otherwise be padding and puts payloadSize at offset 32; it is written
  // as zero.
  uint32_t reserved;
  uint64_t payloadSize;
  uint64_t payloadHash;
};

// Serialises the tiles in index order, empty ones included as a bare size, because the reader
// finds a tile by its position. Tiles of 100 and 0 bytes give a payload of 104 + 4 = 108 bytes.
bool writeCacheFile(const std::string& file, uint64_t key, const TileSet& tiles) {
  std::vector<uint8_t> payload;
  size_t total = 0;
  for (const auto& t : tiles) total += 4 + t.size();
  payload.reserve(total);
  for (const auto& t : tiles) {
    const uint32_t n = static_cast<uint32_t>(t.size());
    payload.insert(payload.end(), reinterpret_cast<const uint8_t*>(&n),
                   reinterpret_cast<const uint8_t*>(&n) + 4);
    payload.insert(payload.end(), t.begin(), t.end());
  }
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof(kMagic));
  h.format = kFileFormat;
  h.detourVersion = DT_NAVMESH_VERSION;
  h.key = key;
  h.tiles = static_cast<uint32_t>(tiles.size());
  h.payloadSize = payload.size();
  h.payloadHash = payloadHash(payload.data(), payload.size());
  std::error_code ec;
  // An error here is not tested: if the directory is absent the open below fails, and rename
  // overwrites ec.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Written aside and renamed over: a reader never sees half a file.
  const std::string tmp = file + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  // An empty payload is tested first because fwrite with size zero returns 0, which would look
  // like a failure.
  bool ok = std::fwrite(&h, sizeof(h), 1, f) == 1 &&
            (payload.empty() || std::fwrite(payload.data(), payload.size(), 1, f) == 1);
  // fclose stands first so that it runs even after a failed write; it can itself fail when the
  // last buffered bytes are flushed.
  ok = std::fclose(f) == 0 && ok;
  if (ok) std::filesystem::rename(tmp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// The tiles of the file when it holds this key's mesh intact; empty otherwise.
std::shared_ptr<TileSet> readCacheFile(const std::string& file, uint64_t key, int tileCount) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return nullptr;
  FileHeader h{};
  std::vector<uint8_t> payload;
  // The checks run in order and stop at the first mismatch. The size limit comes before the resize
  // below, so a damaged header cannot ask for 4 GiB or more.
  bool ok = std::fread(&h, sizeof(h), 1, f) == 1 &&
            std::memcmp(h.magic, kMagic, sizeof(kMagic)) == 0 && h.format == kFileFormat &&
            h.detourVersion == DT_NAVMESH_VERSION && h.key == key &&
            h.tiles == uint32_t(tileCount) && h.payloadSize < (uint64_t(1) << 32);
  if (ok) {
    payload.resize(h.payloadSize);
    ok = payload.empty() || std::fread(payload.data(), payload.size(), 1, f) == 1;
    ok = ok && std::fgetc(f) == EOF;  // nothing after it
  }
  std::fclose(f);
  // The hash is checked before any tile size in the payload is used.
  if (!ok || payloadHash(payload.data(), payload.size()) != h.payloadHash) return nullptr;
  auto tiles = std::make_shared<TileSet>(tileCount);
  size_t at = 0;
  for (auto& t : *tiles) {
    uint32_t n = 0;
    if (at + 4 > payload.size()) return nullptr;
    std::memcpy(&n, payload.data() + at, 4);
    at += 4;
    // Compared by subtraction, since at is already known to be within the payload; adding n to it
    // first could wrap where size_t is 32 bits.
    if (n > payload.size() - at) return nullptr;
    t.assign(payload.begin() + at, payload.begin() + at + n);
    at += n;
  }
  // Bytes left over after the last tile mean the sizes do not add up, so the whole file is
  // refused.
  if (at != payload.size()) return nullptr;
  return tiles;
}

// Whether data is a Detour tile of this mesh at (tx, tz) (or empty: no tile there).
bool tileFits(const std::vector<uint8_t>& data, int tx, int tz) {
  // An empty tile is a valid result of a build with nothing walkable there.
  if (data.empty()) return true;
  if (data.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  // The bytes are copied out because a vector of bytes promises no alignment for the header type.
  std::memcpy(&h, data.data(), sizeof(h));
  return h.magic == DT_NAVMESH_MAGIC && h.version == DT_NAVMESH_VERSION && h.x == tx && h.y == tz &&
         h.layer == 0;
}

// Replaces whatever stands at (tx, tz). Empty data therefore just removes the old tile and counts
// as success.
bool addTile(dtNavMesh* mesh, int tx, int tz, const std::vector<uint8_t>& data) {
  // Detour refuses a second tile at an occupied place, so the old one has to go first.
  if (dtTileRef old = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(old, nullptr, nullptr);
  if (data.empty()) return true;
  // Detour gets its own copy from its own allocator, because DT_TILE_FREE_DATA makes it release
  // the block itself. The caller's bytes stay intact for the cache.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  std::memcpy(copy, data.data(), data.size());
  if (dtStatusFailed(
          mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
    // A failed addTile has not taken ownership, so the copy is still ours to free.
    dtFree(copy);
    return false;
  }
  return true;
}

// The caller owns the result and frees it with dtFreeNavMesh; null means that allocation or setup
// failed.
dtNavMesh* newMesh(const dtNavMeshParams& p) {
  dtNavMesh* mesh = dtAllocNavMesh();
  if (mesh && dtStatusFailed(mesh->init(&p))) {
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  return mesh;
}

}  // namespace

// Runs the Recast pipeline for one tile and returns Detour's tile bytes. An empty result means
// either nothing walkable or a failed step; callers treat both as no tile. It only reads the
// input, so workers can share it, but each needs its own ctx.
std::vector<uint8_t> buildNavTile(const NavMeshInput& in, int tx, int tz,
                                  const std::vector<Bounds>& carve, rcContext& ctx) {
  const NavMeshBuildSettings& s = in.settings;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so the grid never promises room the agent
  // lacks. With 0.2 cells a radius of 0.5 is 2.5 cells and becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Long straight borders (a street along a row of blocks) are kept whole up to a tile's side:
  // split every 12 m they gave the city half again as many polygons, and every query more nodes.
  cfg.maxEdgeLen = s.tileSize;
  cfg.maxSimplificationError = 1.3f;
  // Both areas count grid cells: isolated regions under 64 are dropped, and those under 400 are
  // merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Six is the most vertices Detour accepts in a polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The margin lets erosion at the tile's edge see the neighbour's geometry, so adjoining tiles
  // meet. A radius of 3 cells gives a border of 6, and a 64-cell tile is then rasterized at 76
  // cells.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const float tw = in.tileWorld();
  // Bounds grow by the border in x and z only; the height range is that of the whole mesh, shared
  // by all tiles.
  cfg.bmin[0] = in.bmin[0] + tx * tw - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = in.bmin[1];
  cfg.bmin[2] = in.bmin[2] + tz * tw - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = in.bmin[0] + (tx + 1) * tw + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = in.bmax[1];
  cfg.bmax[2] = in.bmin[2] + (tz + 1) * tw + cfg.borderSize * cfg.cs;

  const std::vector<int>& all = in.tileTris[tz * in.tilesX + tx];
  if (all.empty()) return {};
  // A face turned straight down only matters as a ceiling over something under it: the
  // underside of the ground slab, with nothing below, is left out (it was a second layer of
  // spans under the whole city, a quarter of the build).
  std::vector<int> ids;
  ids.reserve(all.size());
  for (int id : all) {
    if (in.facesDown[id]) {
      const auto& d = in.triBounds[id];
      const bool under = std::any_of(all.begin(), all.end(), [&](int o) {
        // triBounds holds min x, min z, max x, max z and lowest y. The other triangle counts as
        // underneath when its lowest point is more than a cell lower and the two rectangles
        // overlap.
        const auto& b = in.triBounds[o];
        return o != id && b[4] < d[4] - cfg.ch && b[0] < d[2] && b[2] > d[0] && b[1] < d[3] &&
               b[3] > d[1];
      });
      if (!under) continue;
    }
    ids.push_back(id);
  }
  // Only the indices are narrowed to this tile; the vertex array is passed whole, so no
  // renumbering is needed.
  std::vector<int> local;
  local.reserve(ids.size() * 3);
  for (int id : ids)
    local.insert(local.end(), {in.tris[id * 3], in.tris[id * 3 + 1], in.tris[id * 3 + 2]});
  const int nt = static_cast<int>(ids.size());
  const int nv = static_cast<int>(in.verts.size() / 3);
  // Starts at zero because the marking call writes only the triangles that are flat enough to walk
  // on.
  std::vector<unsigned char> triAreas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv, local.data(), nt,
                          triAreas.data());
  // Recast keeps 0 for "no area": ours go in shifted by one.
  for (int i = 0; i < nt; ++i)
    if (triAreas[i]) triAreas[i] = static_cast<unsigned char>(in.areas[ids[i]] + 1);

  // Owns the intermediate Recast objects so that each early return below frees them.
  struct Guard {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~Guard() {
      rcFreeHeightField(hf);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pmesh);
      rcFreePolyMeshDetail(dmesh);
    }
  } g;
  if (!rcCreateHeightfield(&ctx, *g.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return {};
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, local.data(), triAreas.data(), nt, *g.hf,
                            cfg.walkableClimb))
    return {};
  // This filter can make spans walkable again, so it runs before the ledge and headroom filters
  // judge them.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *g.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *g.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *g.hf);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *g.hf, *g.chf))
    return {};
  // Inside solid boxes: from below their bottom up to under their top (their roof stays).
  for (const NavMeshInput::Solid& box : in.solids) {
    // Skips boxes whose footprint misses this tile; index 1 of lo and hi is z, matched against
    // index 2 of the bounds.
    if (box.hi[0] < cfg.bmin[0] || box.lo[0] > cfg.bmax[0] || box.hi[1] < cfg.bmin[2] ||
        box.lo[1] > cfg.bmax[2])
      continue;
    // Stopping two cells below the top leaves the roof walkable. A box thinner than that is
    // skipped: with 0.1 cells, one 0.15 high gives hmax below ymin.
    const float hmax = box.ymax - 2.0f * cfg.ch;
    if (hmax > box.ymin)
      rcMarkConvexPolyArea(&ctx, box.corners, 4, box.ymin - cfg.ch, hmax, RC_NULL_AREA, *g.chf);
  }
  // The solids are cleared before this step so that the agent radius is also kept clear around
  // their walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *g.chf)) return {};
  for (const Bounds& b : carve) {
    // Grown by the agent radius: the erosion above has already run.
    const Vec3 lo = b.min() - Vec3{s.agentRadius, 0, s.agentRadius};
    const Vec3 hi = b.max() + Vec3{s.agentRadius, 0, s.agentRadius};
    const float bl[3] = {lo.x, lo.y, lo.z}, bh[3] = {hi.x, hi.y, hi.z};
    rcMarkBoxArea(&ctx, bl, bh, RC_NULL_AREA, *g.chf);
  }
  // Monotone partitioning works without a distance field, which is why none is built first.
  if (!rcBuildRegionsMonotone(&ctx, *g.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return {};
  if (!rcBuildContours(&ctx, *g.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *g.cset))
    return {};
  // No contours means nothing walkable was left here, an ordinary outcome for a tile.
  if (g.cset->nconts == 0) return {};
  if (!rcBuildPolyMesh(&ctx, *g.cset, cfg.maxVertsPerPoly, *g.pmesh)) return {};
  if (!rcBuildPolyMeshDetail(&ctx, *g.pmesh, *g.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *g.dmesh))
    return {};
  if (g.pmesh->npolys == 0) return {};
  for (int i = 0; i < g.pmesh->npolys; ++i) {
    // Undoes the shift by one made before rasterizing: a stored 4 becomes area 3 and gets flag 8.
    const int area = g.pmesh->areas[i] > 0 ? g.pmesh->areas[i] - 1 : 0;
    g.pmesh->areas[i] = static_cast<unsigned char>(area);
    g.pmesh->flags[i] = flagsFor(area);
  }
  // Zeroed first, so the fields left unset below, such as off-mesh connections, mean none.
  dtNavMeshCreateParams p{};
  p.verts = g.pmesh->verts;
  p.vertCount = g.pmesh->nverts;
  p.polys = g.pmesh->polys;
  p.polyAreas = g.pmesh->areas;
  p.polyFlags = g.pmesh->flags;
  p.polyCount = g.pmesh->npolys;
  p.nvp = g.pmesh->nvp;
  p.detailMeshes = g.dmesh->meshes;
  p.detailVerts = g.dmesh->verts;
  p.detailVertsCount = g.dmesh->nverts;
  p.detailTris = g.dmesh->tris;
  p.detailTriCount = g.dmesh->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  // Detour's tile y is the row along world z.
  p.tileY = tz;
  p.tileLayer = 0;
  // The polygon mesh's own bounds already have the border taken off, unlike cfg.bmin and cfg.bmax.
  rcVcopy(p.bmin, g.pmesh->bmin);
  rcVcopy(p.bmax, g.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  // Copied into a vector so that the result no longer depends on Detour's allocator.
  std::vector<uint8_t> out(data, data + size);
  dtFree(data);
  return out;
}

// ---- the tile job ----------------------------------------------------------

NavMesh::TileJob::~TileJob() {
  // Threads must be gone before members are destroyed. Nothing here sets cancel, so dropping a job
  // that was not cancelled waits for all its tiles and for the file.
  join();
  // Null once collectTiles has handed the mesh over, so only an unfinished build frees it.
  if (pending) dtFreeNavMesh(pending);
}

void NavMesh::TileJob::join() {
  for (std::thread& t : threads)
    if (t.joinable()) t.join();
  threads.clear();
}

// Run by each worker, and by the calling thread in a waiting build. Each takes the next index from
// the shared counter until none are left, so slow tiles do not hold up the others. At the end
// fetch_sub returns the previous count, so exactly the thread that sees 1 is last and may write
// the file.
void NavMesh::TileJob::work() {
  // One context per thread, created with logging and timers off.
  rcContext ctx(false);
  const NavMeshInput& in = *input;
  const int n = static_cast<int>(order.size());
  for (;;) {
    if (cancel) break;
    const int i = next.fetch_add(1);
    if (i >= n) break;
    const int t = order[i];
    // Built with no obstacles to carve, because these bytes go into the cache; obstacles are cut
    // after installation.
    std::vector<uint8_t> data = buildNavTile(in, t % in.tilesX, t / in.tilesX, {}, ctx);
    // Taken only after the slow build. It covers the tile's bytes and its entry in finished
    // together, so a listed tile is complete.
    std::lock_guard lock(mutex);
    (*tiles)[t] = std::move(data);
    finished.push_back(t);
    ++built;
  }
  // The last one out writes the file, off the main thread. Nobody changes the tiles by now.
  if (running.fetch_sub(1) == 1 && !cancel && built == n && !file.empty())
    writeCacheFile(file, in.key, *tiles);
}

// ---- the mesh ------------------------------------------------------------

NavMesh::NavMesh(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// Agents and obstacles are not owned here and may outlive the mesh, so their back pointers are
// cleared.
NavMesh::~NavMesh() {
  cancelBuild();
  retired_.reset();  // waits for a file being written
  for (NavMeshAgent* a : impl_->agents) {
    a->nav_ = nullptr;
    a->index_ = -1;
  }
  for (NavMeshObstacle* o : impl_->obstacles) o->nav_ = nullptr;
}

// Exact, case-sensitive match; -1 means an unknown name.
int NavMesh::areaFromName(std::string_view name) {
  if (name == "Walkable") return kWalkable;
  if (name == "Not Walkable") return kNotWalkable;
  if (name == "Jump") return kJump;
  if (name == "Water") return kWater;
  if (name == "Sidewalk") return kSidewalk;
  return -1;
}

// Unknown names are skipped without notice, so a list of nothing but unknown names gives 0.
int NavMesh::areaMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (int a = areaFromName(n); a >= 0) mask |= 1 << a;
  return mask;
}

bool NavMesh::ready() const {
  return impl_->mesh != nullptr;
}

// The retired job has handed over its tiles, so a worker still running in it can only be finishing
// up or writing the file.
bool NavMesh::savingCache() const {
  return retired_ && retired_->running > 0;
}

// Counts tiles added to the pending mesh, not merely built, so it advances only with collectTiles:
// 30 of 120 gives 0.25. With no build under way it is 1.
float NavMesh::buildProgress() const {
  if (!job_ || job_->order.empty()) return 1.0f;
  return float(job_->added) / float(job_->order.size());
}

int NavMesh::tileCount() const {
  if (!impl_->mesh) return 0;
  int n = 0;
  // The const pointer is needed: Detour's public getTile is the const overload.
  const dtNavMesh* m = impl_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
  return n;
}

// Agents and obstacles stay registered for the next install; only the agents' crowd indices are
// dropped, since they refer to the crowd being discarded. A file still being written carries on.
void NavMesh::clear() {
  cancelBuild();
  for (NavMeshAgent* a : impl_->agents) a->index_ = -1;
  impl_->reset();
}

void NavMesh::cancelBuild() {
  if (job_) job_->cancel = true;
  job_.reset();  // joins its workers, each after its current tile
}

void NavMesh::clearMemoryCache() {
  std::lock_guard lock(gCacheMutex);
  memoryCache().clear();
}

void NavMesh::clearCache(Engine& engine) {
  clearMemoryCache();
  if (!engine.config().dataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(engine.config().dataDir) / "navcache", ec);
  }
}

// An empty result turns off both reading and writing. Without a name each key gets its own file;
// with one, a changed mesh overwrites the previous file, and the key in the header exposes a stale
// one.
std::string NavMesh::cacheFile(std::string_view cacheName, uint64_t key) const {
  if (engine_.config().dataDir.empty()) return {};
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(key));
  const std::string name = cacheName.empty() ? std::string(hex) : std::string(cacheName);
  return engine_.config().dataDir + "/navcache/" + name + ".nav";
}

namespace {

// A box standing upright (one of its axes vertical) as a solid; tilted ones (ramps) are left out.
void addSolid(std::vector<NavMeshInput::Solid>& out, Vec3 p, Quat r, Vec3 half) {
  // The box's axes in world space; whichever is vertical serves as up, so a box lying on its side
  // qualifies too.
  const Vec3 ax[3] = {r * Vec3::right(), r * Vec3::up(), r * Vec3::forward()};
  int up = -1;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(ax[i].y) > 0.9999f) up = i;
  // One sum tests all three coordinates, as any NaN or infinity makes it non-finite.
  if (up < 0 || !std::isfinite(p.x + p.y + p.z)) return;
  // The two horizontal half edges. With up = 1 they come from axes 2 and 0.
  const Vec3 a = ax[(up + 1) % 3] * half[(up + 1) % 3], b = ax[(up + 2) % 3] * half[(up + 2) % 3];
  // Listed around the outline, as the polygon marking in buildNavTile needs; crossing the middle
  // would give a bow tie.
  const Vec3 corners[4] = {p + a + b, p + a - b, p - a - b, p - a + b};
  NavMeshInput::Solid s;
  s.ymin = p.y - half[up];
  s.ymax = p.y + half[up];
  s.lo[0] = s.lo[1] = 1e30f;
  s.hi[0] = s.hi[1] = -1e30f;
  for (int k = 0; k < 4; ++k) {
    s.corners[k * 3] = corners[k].x;
    s.corners[k * 3 + 1] = p.y;
    s.corners[k * 3 + 2] = corners[k].z;
    s.lo[0] = std::min(s.lo[0], corners[k].x);
    s.hi[0] = std::max(s.hi[0], corners[k].x);
    s.lo[1] = std::min(s.lo[1], corners[k].z);
    s.hi[1] = std::max(s.hi[1], corners[k].z);
  }
  out.push_back(s);
}

// A box centred at p, turned by r, with half sizes half (signed: a mirrored box keeps its winding).
void addBox(std::vector<Vec3>& v, std::vector<uint32_t>& idx, Vec3 p, Quat r, Vec3 half) {
  // Indices are offset by the vertices already present, so many shapes can share the arrays.
  const uint32_t base = static_cast<uint32_t>(v.size());
  // The bits of i choose the signs for x, y and z: corner 5 is binary 101, so +x, -y, +z. The face
  // table below depends on this numbering.
  for (int i = 0; i < 8; ++i)
    v.push_back(
        p + r * Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
  // Counter-clockwise seen from outside in Recast's frame (up = +y).
  static const uint32_t faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                        {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                        {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (auto& f : faces) idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
}

// World bounds of a round shape, from its fields (an inactive collider has no physics shape).
Bounds roundBounds(const Collider& c) {
  const Vec3 s = abs(c.transform().lossyScale());
  Vec3 half = Vec3::zero();
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere stays round under uneven scale, taking the largest axis.
    const float r = sphere->radius * std::max({s.x, s.y, s.z});
    half = {r, r, r};
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = std::clamp(capsule->direction, 0, 2);
    const float r = capsule->radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    half = {r, r, r};
    // A capsule is never shorter than its two caps: radius 0.5 and height 0.6 give a half height
    // of 0.5, not 0.3.
    half[axis] = std::max(r, capsule->height * s[axis] * 0.5f);
  } else {
    return c.bounds();
  }
  // The turned box's axis-aligned hull.
  const Quat q = c.shapeRotation();
  const Vec3 ax[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
  Vec3 ext = Vec3::zero();
  // Each world axis gathers the absolute share of the three turned half edges; a unit half-size
  // cube turned 45 degrees about y reaches about 1.414 in x.
  for (int i = 0; i < 3; ++i) ext = ext + abs(ax[i]) * half[i];
  return Bounds(c.shapePosition(), ext * 2.0f);
}

// Whether the collider moves with an enabled rigidbody: its own, or the nearest one up the tree.
bool ridesOnBody(const Collider& c) {
  if (c.isActiveAndEnabled()) return c.attachedRigidbody() != nullptr;
  const TypeInfo& bodyType = Rigidbody::staticType();
  // The nearest body decides: a disabled one ends the search with false even if an enabled one
  // sits higher up.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (const Component* rb = t->object().getComponent(bodyType)) return rb->enabled();
  return false;
}

}  // namespace

// Collects world-space triangles, one area per triangle, and the boxes known to be solid. Empty
// roots mean all live scenes. Triggers, disabled colliders and those moving with a body are left
// out.
NavMeshGeometry NavMesh::gatherStaticGeometry(const std::vector<SceneObject*>& roots,
                                              bool includeInactive) {
  NavMeshGeometry g;
  if (auto* physics = engine_.findService<PhysicsWorld>()) physics->flush();
  std::vector<SceneObject*> from = roots;
  if (from.empty())
    engine_.forEachLiveScene(
        [&](Scene& s) { from.insert(from.end(), s.rootObjects().begin(), s.rootObjects().end()); });
  const int water = layers::nameToLayer("Water");
  // Tree order: the same whatever is shown, so the same key.
  for (SceneObject* root : from) {
    if (!root) continue;
    for (Collider* c : root->getComponentsInChildren<Collider>(includeInactive)) {
      if (!c->enabled() || c->isTrigger || ridesOnBody(*c)) continue;
      if (!includeInactive && !c->isActiveAndEnabled()) continue;
      const size_t before = g.indices.size();
      if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
        const uint32_t base = static_cast<uint32_t>(g.vertices.size());
        for (const Vec3& p : mesh->vertices())
          g.vertices.push_back(c->transform().transformPoint(p));
        for (uint32_t i : mesh->indices()) g.indices.push_back(base + i);
      } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // The signed scale shapes the triangles, while the solid takes its absolute value so that
        // its bottom stays below its top.
        const Vec3 ls = c->transform().lossyScale();
        addBox(g.vertices, g.indices, c->shapePosition(), c->shapeRotation(),
               scale(box->size, ls) * 0.5f);
        g.solids.push_back(
            {c->shapePosition(), c->shapeRotation(), scale(box->size, abs(ls)) * 0.5f});
      } else {
        // Round shapes are rare in static geometry: their bounds are close enough.
        const Bounds b = roundBounds(*c);
        addBox(g.vertices, g.indices, b.center, Quat::identity(), b.extents);
        g.solids.push_back({b.center, Quat::identity(), b.extents});
      }
      // The water layer wins: a NavMeshArea marker is consulted only for objects outside it, and a
      // negative area leaves the default.
      uint8_t area = c->object().layer() == water ? kWater : kWalkable;
      if (area == kWalkable)
        if (const NavMeshArea* marked = c->object().getComponent<NavMeshArea>(); marked && marked->enabled())
          if (const int a = marked->Area(); a >= 0) area = static_cast<uint8_t>(a);
      // One entry per triangle just added, 12 for a box. This stays aligned only if each collider
      // adds whole triangles.
      g.areas.insert(g.areas.end(), (g.indices.size() - before) / 3, area);
      ++g.colliders;
    }
  }
  return g;
}

namespace {

// The fixed input of a build: clean triangles, solids, tiles and the content key. Null when
// there is nothing to build from.
std::shared_ptr<NavMeshInput> prepareInput(const NavMeshGeometry& g,
                                           const NavMeshBuildSettings& settings) {
  auto in = std::make_shared<NavMeshInput>();
  NavMeshInput& m = *in;
  m.settings = settings;
  // The limits keep later divisions by cell size valid. They apply before hashing, so settings
  // that clamp to the same values share a key.
  m.settings.cellSize = std::max(0.05f, settings.cellSize);
  m.settings.cellHeight = std::max(0.05f, settings.cellHeight);
  m.settings.tileSize = std::clamp(settings.tileSize, 16, 1024);
  const std::vector<Vec3>& vertices = g.vertices;
  m.verts.reserve(vertices.size() * 3);
  for (const Vec3& p : vertices) m.verts.insert(m.verts.end(), {p.x, p.y, p.z});
  m.tris.reserve(g.indices.size());
  m.areas.reserve(g.indices.size() / 3);
  // One or two indices left over at the end do not form a triangle and are ignored.
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    if (!std::isfinite(vertices[a].x + vertices[b].x + vertices[c].x + vertices[a].y +
                       vertices[b].y + vertices[c].y + vertices[a].z + vertices[b].z +
                       vertices[c].z))
      continue;
    m.tris.insert(m.tris.end(), {int(a), int(b), int(c)});
    // Looked up by the original triangle number, so triangles skipped above do not shift the
    // areas. Missing entries count as walkable.
    m.areas.push_back(i / 3 < g.areas.size() ? g.areas[i / 3] : uint8_t(NavMesh::kWalkable));
  }
  if (m.tris.empty()) return nullptr;
  for (const NavMeshGeometry::Box& b : g.solids)
    addSolid(m.solids, b.center, b.rotation, b.halfExtents);
  const int nv = static_cast<int>(m.verts.size() / 3);
  rcCalcBounds(m.verts.data(), nv, m.bmin, m.bmax);
  const float tw = m.tileWorld();
  // At least one tile, even for geometry with no extent along an axis. A width of 100 with tiles
  // of 12.8 gives ceil(7.8) = 8.
  m.tilesX = std::max(1, static_cast<int>(std::ceil((m.bmax[0] - m.bmin[0]) / tw)));
  m.tilesZ = std::max(1, static_cast<int>(std::ceil((m.bmax[2] - m.bmin[2]) / tw)));

  // Content key: the input and the settings that shape the result, and the version of the recipe
  // (raise it when buildNavTile changes what it makes of the same input).
  constexpr uint32_t kRecipe = 3;
  const NavMeshBuildSettings& s = m.settings;
  // Gathered into a plain array so that no struct padding enters the hash.
  const float fs[6] = {s.agentRadius, s.agentHeight, s.agentClimb,
                       s.agentSlope,  s.cellSize,    s.cellHeight};
  uint64_t key = 1469598103934665603ull;
  key = fnv(key, &kRecipe, sizeof(kRecipe));
  key = fnv(key, fs, sizeof(fs));
  key = fnv(key, &s.tileSize, sizeof(s.tileSize));
  // Large arrays use the faster hash, folded into the key; the multiplication makes the order of
  // blocks matter.
  const auto hash = [&](const void* p, size_t n) {
    key ^= payloadHash(static_cast<const uint8_t*>(p), n);
    key *= 1099511628211ull;
  };
  hash(m.solids.data(), m.solids.size() * sizeof(NavMeshInput::Solid));
  hash(m.verts.data(), m.verts.size() * sizeof(float));
  hash(m.tris.data(), m.tris.size() * sizeof(int));
  hash(m.areas.data(), m.areas.size());
  m.key = key;

  // Triangles per tile (by bounds, border included) for builds and local rebuilds.
  m.tileTris.assign(size_t(m.tilesX) * m.tilesZ, {});
  // Must equal the border used in buildNavTile, or a tile would miss triangles that reach into its
  // margin. Radius 0.5 with 0.2 cells gives 6 cells, 1.2 units.
  const float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
  const int triCount = static_cast<int>(m.tris.size() / 3);
  m.triBounds.resize(triCount);
  m.facesDown.resize(triCount);
  for (int t = 0; t < triCount; ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f}, ylo = 1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* p = &m.verts[m.tris[t * 3 + k] * 3];
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
      ylo = std::min(ylo, p[1]);
    }
    m.triBounds[t] = {lo[0], lo[1], hi[0], hi[1], ylo};
    const float* a = &m.verts[m.tris[t * 3] * 3];
    const float* b = &m.verts[m.tris[t * 3 + 1] * 3];
    const float* c = &m.verts[m.tris[t * 3 + 2] * 3];
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    // True within about 2.6 degrees of straight down. Scaling by len avoids normalizing, and
    // triangles without area are excluded.
    m.facesDown[t] = len > 0 && n[1] < -0.999f * len;
    // A triangle joins each tile its widened bounds touch. With tiles of 12.8 and a border of 1.2,
    // one from 12 to 13 spans floor(0.84) to floor(1.11), so tiles 0 and 1.
    const int x0 = std::max(0, int(std::floor((lo[0] - border - m.bmin[0]) / tw)));
    const int x1 = std::min(m.tilesX - 1, int(std::floor((hi[0] + border - m.bmin[0]) / tw)));
    const int z0 = std::max(0, int(std::floor((lo[1] - border - m.bmin[2]) / tw)));
    const int z1 = std::min(m.tilesZ - 1, int(std::floor((hi[1] + border - m.bmin[2]) / tw)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) m.tileTris[z * m.tilesX + x].push_back(t);
  }

  // The same origin as in buildNavTile, so tile coordinates mean the same place in both.
  rcVcopy(m.params.orig, m.bmin);
  m.params.tileWidth = tw;
  m.params.tileHeight = tw;
  // Tile and polygon numbers share 22 bits of a Detour reference. For 100 tiles log2 is 6.6, so 7
  // bits: room for 128 tiles of 32768 polygons each. The cap of 14 bits allows 16384 tiles.
  const int tileBits =
      std::min(14, static_cast<int>(std::ceil(std::log2(std::max(1, m.tilesX * m.tilesZ)))));
  m.params.maxTiles = 1 << tileBits;
  m.params.maxPolys = 1 << (22 - tileBits);
  return in;
}

}  // namespace

// Runs the same preparation as a build, so it matches the build's key and costs as much as that
// step; 0 means there is nothing to build.
uint64_t NavMesh::cacheKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  auto in = prepareInput(geometry, settings);
  return in ? in->key : 0;
}

bool NavMesh::build(const NavMeshBuildSettings& settings) {
  return startBuild(gatherStaticGeometry({}, false), settings, {}, std::nullopt, true);
}

bool NavMesh::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  return startBuild(geometry, settings, {}, std::nullopt, true);
}

bool NavMesh::buildFromTriangles(const std::vector<Vec3>& vertices,
                                 const std::vector<uint32_t>& indices,
                                 const std::vector<uint8_t>& areas,
                                 const NavMeshBuildSettings& settings) {
  NavMeshGeometry g;  // bare triangles: nothing known to be solid
  g.vertices = vertices;
  g.indices = indices;
  g.areas = areas;
  return startBuild(std::move(g), settings, {}, std::nullopt, true);
}

// Returns while workers are still building, unless the cache had the mesh. True then means
// started; ready() tells when it can be used. With a focus, the nearest tiles are built first.
bool NavMesh::buildAsync(NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
                         std::string cacheName, std::optional<Vec3> focus) {
  return startBuild(std::move(geometry), settings, std::move(cacheName), focus, false);
}

// All builds come through here. It drops the old mesh, tries memory, then the file, and otherwise
// starts a job. With wait set, the job is finished and installed before returning.
bool NavMesh::startBuild(NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
                         std::string cacheName, std::optional<Vec3> focus, bool wait) {
  clear();
  retired_.reset();  // a file still being written is finished first: it may be the one we read
  fromCache_ = false;
  Impl& m = *impl_;
  std::shared_ptr<NavMeshInput> in = prepareInput(geometry, settings);
  if (!in) {
    log::warning("Navigation mesh: no static geometry to build from");
    m.input.reset();
    return false;
  }
  m.input = in;
  const int count = in->tileCount();
  const std::string file = cacheFile(cacheName, in->key);

  std::shared_ptr<const TileSet> cached;
  {
    std::lock_guard lock(gCacheMutex);
    auto it = memoryCache().find(in->key);
    if (it != memoryCache().end()) cached = it->second;
  }
  bool fromFile = false;
  if (!cached && !file.empty()) {
    cached = readCacheFile(file, in->key, count);
    fromFile = cached != nullptr;
  }
  if (cached) {
    dtNavMesh* mesh = newMesh(in->params);
    bool ok = mesh != nullptr;
    for (int t = 0; ok && t < count; ++t) {
      const int tx = t % in->tilesX, tz = t / in->tilesX;
      // The header is checked before Detour is given the bytes, and the loop stops at the first
      // tile that fails.
      ok = tileFits((*cached)[t], tx, tz) && addTile(mesh, tx, tz, (*cached)[t]);
    }
    if (ok) {
      // Tiles from a file enter the memory cache only after all of them have been accepted.
      if (fromFile) {
        std::lock_guard lock(gCacheMutex);
        memoryCache()[in->key] = cached;
      }
      m.mesh = mesh;
      fromCache_ = true;
      install();
      // False when the cached mesh loads but has no walkable tile.
      return tileCount() > 0;
    }
    // The partly filled mesh is thrown away and control falls through to a full build.
    if (mesh) dtFreeNavMesh(mesh);
    log::warning("Navigation mesh: the cached tiles do not fit, building them again");
  }

  auto job = std::make_shared<TileJob>();
  job->input = in;
  job->tiles = std::make_shared<TileSet>(count);
  job->file = file;
  // Created before any worker starts; workers never touch it, only collectTiles adds to it.
  job->pending = newMesh(in->params);
  if (!job->pending) {
    log::error("Navigation mesh: Detour could not be set up");
    return false;
  }
  job->order.resize(count);
  for (int t = 0; t < count; ++t) job->order[t] = t;
  if (focus) {
    const float tw = in->tileWorld();
    // Squared horizontal distance from the focus to the tile's centre; height plays no part.
    auto d2 = [&](int t) {
      const float dx = in->bmin[0] + (t % in->tilesX + 0.5f) * tw - focus->x;
      const float dz = in->bmin[2] + (t / in->tilesX + 0.5f) * tw - focus->z;
      return dx * dx + dz * dz;
    };
    // Stable, so tiles at equal distance keep their row order.
    std::stable_sort(job->order.begin(), job->order.end(),
                     [&](int a, int b) { return d2(a) < d2(b); });
  }
  // hardware_concurrency may report 0, which the max turns into one worker.
  int threads = workerThreads_ > 0
                    ? workerThreads_
                    : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  // Waiting, this thread works too.
  threads = std::min(threads, wait ? count - 1 : count);
  // Set before the first thread starts, or an early finisher could take itself for the last one
  // out.
  job->running = threads + (wait ? 1 : 0);
  for (int i = 0; i < threads; ++i) {
    try {
      // A raw pointer is enough because the job's destructor joins its threads before its members
      // go.
      job->threads.emplace_back([j = job.get()] { j->work(); });
    } catch (const std::system_error&) {
      // No more threads to be had: the ones running do it all (or this one, if none is).
      job->running -= threads - i;
      log::warning("Navigation mesh: " + std::to_string(i) + " of " + std::to_string(threads) +
                   " worker threads started");
      if (i == 0 && !wait) {
        // The count has just fallen to zero, so this thread is added for work() to recognise it as
        // the last one out.
        ++job->running;
        job->work();
      }
      break;
    }
  }
  job_ = job;
  if (wait) {
    job->work();
    job->join();  // every tile is built by now
    collectTiles();
    retired_.reset();
  }
  return wait ? tileCount() > 0 : true;
}

// Moves finished tiles into the pending mesh and, once all are in, installs it. It runs on the
// owner's thread, which spares Detour any locking.
void NavMesh::collectTiles() {
  if (!job_) return;
  TileJob& job = *job_;
  std::vector<int> taken;
  {
    std::lock_guard lock(job.mutex);
    // Swapped out so that workers wait only for an exchange of pointers and not for Detour.
    taken.swap(job.finished);
  }
  const NavMeshInput& in = *job.input;
  for (int t : taken) {
    // Read without the lock: a tile is complete before it is listed and is not written again.
    if (!addTile(job.pending, t % in.tilesX, t / in.tilesX, (*job.tiles)[t]))
      log::warning("Navigation mesh: tile " + std::to_string(t) + " could not be added");
    // A tile that Detour refuses still counts, or the build would never reach its end.
    ++job.added;
  }
  if (job.added < static_cast<int>(job.order.size())) return;
  impl_->mesh = job.pending;
  // Ownership has passed to impl_, so the job's destructor must not free the mesh.
  job.pending = nullptr;
  {
    std::lock_guard lock(gCacheMutex);
    memoryCache()[in.key] = job.tiles;
  }
  // The workers are done with their tiles; the last may still be writing the file.
  retired_ = std::move(job_);
  install();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - retired_->began)
                      .count();
  if (!retired_->threads.empty())
    log::info("Navigation mesh: " + std::to_string(tileCount()) + " tiles built in " +
              std::to_string(ms) + " ms on " + std::to_string(retired_->threads.size()) +
              " threads");
}

// Creates what depends on a finished mesh: query, crowd, filters and dirty flags. If Detour fails,
// the mesh is dropped as well and nothing stays half set up.
void NavMesh::install() {
  Impl& m = *impl_;
  m.query = dtAllocNavMeshQuery();
  m.crowd = dtAllocCrowd();
  if (dtStatusFailed(m.query->init(m.mesh, kMaxNodes)) ||
      !m.crowd->init(kMaxAgents, 3.0f, m.mesh)) {
    log::error("Navigation mesh: Detour could not be set up");
    m.reset();
    return;
  }
  dtObstacleAvoidanceParams ap;
  // Detour hands out its parameters as const, so a copy is edited and stored back.
  std::memcpy(&ap, m.crowd->getObstacleAvoidanceParams(0), sizeof(ap));
  ap.velBias = 0.5f;
  ap.adaptiveDivs = 5;
  ap.adaptiveRings = 2;
  ap.adaptiveDepth = 1;
  m.crowd->setObstacleAvoidanceParams(0, &ap);
  m.filter = m.filterFor(kAllAreas);
  *m.crowd->getEditableFilter(0) = m.filter;
  m.applyFilterSlots();
  // Sized before obstacleChanged runs, since that writes into it by tile index.
  m.dirtyTiles.assign(m.input->tileCount(), false);
  // Obstacles already standing carve their tiles now (the cache holds the uncut mesh).
  for (NavMeshObstacle* o : m.obstacles) obstacleChanged(o);
  // Cut at once, before the agents below are given to the crowd.
  rebuildDirtyTiles();
  for (NavMeshAgent* a : m.agents) {
    // An index from an earlier crowd means nothing in this one.
    a->index_ = -1;
    a->pushParams();
  }
}

// ---- queries -------------------------------------------------------------

namespace {
// Half sizes of the box searched for a polygon: 2 units to each side and 4 up and down.
const float kExtents[3] = {2.0f, 4.0f, 2.0f};
}

// Fills path with corners from the snapped start. A partial route returns false yet keeps its
// corners, so callers that accept one must look at path.status.
bool NavMesh::calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
  path.clear();
  Impl& m = *impl_;
  if (!m.query) return false;
  const dtQueryFilter f = m.filterFor(areaMask);
  const float s[3] = {from.x, from.y, from.z}, e[3] = {to.x, to.y, to.z};
  dtPolyRef sr = 0, er = 0;
  float sp[3], ep[3];
  m.query->findNearestPoly(s, kExtents, &f, &sr, sp);
  m.query->findNearestPoly(e, kExtents, &f, &er, ep);
  // No permitted polygon near one of the ends: there is no path, not even a partial one.
  if (!sr || !er) return false;
  dtPolyRef polys[kMaxPath];
  int n = 0;
  const dtStatus st = m.query->findPath(sr, er, sp, ep, &f, polys, &n, kMaxPath);
  if (dtStatusFailed(st) || n == 0) return false;
  float endPos[3];
  dtVcopy(endPos, ep);
  // If the goal cannot be reached, Detour returns the way to the closest polygon it found, so the
  // last one differs from er.
  const bool partial = polys[n - 1] != er || dtStatusDetail(st, DT_PARTIAL_RESULT);
  // The end moves onto the last polygon reached, because straightening needs an end point inside
  // the corridor.
  if (polys[n - 1] != er) m.query->closestPointOnPoly(polys[n - 1], ep, endPos, nullptr);
  float straight[kMaxPath * 3];
  int ns = 0;
  m.query->findStraightPath(sp, endPos, polys, n, straight, nullptr, nullptr, &ns, kMaxPath);
  for (int i = 0; i < ns; ++i)
    path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return !partial;
}

bool NavMesh::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  Impl& m = *impl_;
  // Written as a negation so that a NaN distance is refused too.
  if (!m.query || !(maxDistance > 0) || !std::isfinite(source.x + source.y + source.z))
    return false;
  const dtQueryFilter f = m.filterFor(areaMask);
  const float c[3] = {source.x, source.y, source.z};
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float p[3];
  m.query->findNearestPoly(c, ext, &f, &ref, p);
  if (!ref) return false;
  const Vec3 pos{p[0], p[1], p[2]};
  // The search covers a box, whose corners lie farther than maxDistance: for 1, a point off by
  // (0.9, 0.9, 0) is 1.27 away and is refused.
  if (distance(pos, source) > maxDistance) return false;
  unsigned char area = 0;
  m.mesh->getPolyArea(ref, &area);
  hit.position = pos;
  // A fixed up vector, not the slope of the polygon.
  hit.normal = Vec3::up();
  hit.distance = distance(pos, source);
  hit.area = area;
  hit.hit = true;
  return true;
}

// The tolerance is a 3D distance, so height above the mesh counts as well.
bool NavMesh::isOnMesh(Vec3 p, float tolerance) {
  NavMeshHit h;
  return samplePosition(p, h, tolerance, kAllAreas);
}

int NavMesh::areaAt(Vec3 p) {
  NavMeshHit h;
  return samplePosition(p, h, 0.5f, kAllAreas) ? h.area : -1;
}

// Returns true when something blocks the way. On false, hit.position is the requested end.
bool NavMesh::raycast(Vec3 start, Vec3 end, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  Impl& m = *impl_;
  if (!m.query) return false;
  const dtQueryFilter f = m.filterFor(areaMask);
  const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  dtPolyRef sr = 0;
  float sp[3];
  m.query->findNearestPoly(s, kExtents, &f, &sr, sp);
  // A start away from the mesh counts as blocked on the spot.
  if (!sr) {
    hit.position = start;
    hit.hit = true;
    return true;
  }
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef polys[kMaxPath];
  int n = 0;
  m.query->raycast(sr, sp, e, &f, &t, normal, polys, &n, kMaxPath);
  const Vec3 a{sp[0], sp[1], sp[2]};
  // Detour reports a very large t when no wall was met, so 1 itself still counts as a hit.
  if (t > 1.0f) {  // reached the end
    hit.position = end;
    hit.distance = distance(a, end);
    return false;
  }
  // t is a fraction from the snapped start: 0.3 of a 10-unit ray stops at 3. Height follows the
  // straight line, not the mesh surface.
  hit.position = a + (end - a) * t;
  hit.normal = {normal[0], normal[1], normal[2]};
  hit.distance = distance(a, hit.position);
  hit.hit = true;
  return true;
}

bool NavMesh::findClosestEdge(Vec3 p, NavMeshHit& hit, int areaMask, float maxDistance) {
  hit = NavMeshHit{};
  Impl& m = *impl_;
  if (!m.query) return false;
  const dtQueryFilter f = m.filterFor(areaMask);
  const float c[3] = {p.x, p.y, p.z};
  dtPolyRef ref = 0;
  float np[3];
  m.query->findNearestPoly(c, kExtents, &f, &ref, np);
  if (!ref) return false;
  float d = 0, hp[3], hn[3];
  // The distance is measured from np, the point on the mesh, and not from p. A zero or negative
  // maxDistance is raised to a small radius.
  if (dtStatusFailed(m.query->findDistanceToWall(ref, np, std::max(maxDistance, 0.01f), &f, &d, hp, hn)))
    return false;
  hit.position = {hp[0], hp[1], hp[2]};
  hit.normal = {hn[0], hn[1], hn[2]};
  // A point exactly on the edge has no direction away from it, and normalizing a zero vector gives
  // NaN.
  if (!std::isfinite(hit.normal.x + hit.normal.y + hit.normal.z)) hit.normal = Vec3::zero();
  hit.distance = d;
  hit.hit = true;
  return true;
}

// ---- obstacles and agents ------------------------------------------------

void NavMesh::addObstacle(NavMeshObstacle* o) {
  // The pointer is only borrowed; removeObstacle must be called before the obstacle goes away.
  o->nav_ = this;
  impl_->obstacles.push_back(o);
  obstacleChanged(o);
}

void NavMesh::removeObstacle(NavMeshObstacle* o) {
  obstacleChanged(o);  // marks the tiles it covered
  // Taken off the list before the next rebuildDirtyTiles, so the marked tiles come back without
  // it.
  std::erase(impl_->obstacles, o);
  o->nav_ = nullptr;
  o->carved_ = Bounds();
}

// Marks the tiles under both the old and the new place. The rebuild comes later, so several moves
// in one frame cost one rebuild per tile.
void NavMesh::obstacleChanged(NavMeshObstacle* o) {
  Impl& m = *impl_;
  const Bounds now = o->worldBounds();
  // With no mesh yet only the place is remembered; install() calls this again for each obstacle.
  if (!m.mesh || !m.input) {
    o->carved_ = now;
    return;
  }
  const NavMeshInput& in = *m.input;
  const NavMeshBuildSettings& s = in.settings;
  const float tw = in.tileWorld();
  // The carved box grows by the agent radius, and a tile also sees its border beyond its edge.
  // Radius 0.5 with 0.2 cells gives 0.5 + 1.2 = 1.7.
  const float pad = s.agentRadius + (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
  auto mark = [&](const Bounds& b) {
    if (b.extents == Vec3::zero()) return;
    const int x0 = std::max(0, int(std::floor((b.min().x - pad - in.bmin[0]) / tw)));
    const int x1 = std::min(in.tilesX - 1, int(std::floor((b.max().x + pad - in.bmin[0]) / tw)));
    const int z0 = std::max(0, int(std::floor((b.min().z - pad - in.bmin[2]) / tw)));
    const int z1 = std::min(in.tilesZ - 1, int(std::floor((b.max().z + pad - in.bmin[2]) / tw)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) m.dirtyTiles[z * in.tilesX + x] = true;
  };
  // The old place has to be marked before carved_ is overwritten, or its hole would stay in the
  // mesh.
  mark(o->carved_);
  o->carved_ = now;
  mark(now);
}

// Builds on the calling thread, so many dirty tiles lengthen that frame. The cached tiles stay
// uncut.
void NavMesh::rebuildDirtyTiles() {
  Impl& m = *impl_;
  if (!m.mesh || !m.input) return;
  const NavMeshInput& in = *m.input;
  std::vector<Bounds> carve;
  for (int i = 0; i < in.tileCount(); ++i) {
    if (!m.dirtyTiles[i]) continue;
    m.dirtyTiles[i] = false;
    // Collected at the first dirty tile, so frames without changes skip the obstacles.
    if (carve.empty())
      for (NavMeshObstacle* o : m.obstacles)
        if (o->carving) carve.push_back(o->carvedBounds());
    const int x = i % in.tilesX, z = i / in.tilesX;
    // If nothing walkable is left the data is empty, and the old tile is simply removed.
    addTile(m.mesh, x, z, buildNavTile(in, x, z, carve, m.ctx));
    ++tilesRebuilt_;
  }
}

void NavMesh::addAgent(NavMeshAgent* a) {
  a->nav_ = this;
  impl_->agents.push_back(a);
  a->pushParams();
}

void NavMesh::removeAgent(NavMeshAgent* a) {
  // A negative index means the agent has no place in the crowd to give back.
  if (impl_->crowd && a->index_ >= 0) impl_->crowd->removeAgent(a->index_);
  a->index_ = -1;
  std::erase(impl_->agents, a);
  a->nav_ = nullptr;
}

// The order matters: a finished build is installed first, dirty tiles are replaced next, and the
// crowd then moves over the current mesh.
void NavMesh::afterUpdate(float dt) {
  collectTiles();
  // Released only once no worker is running, so the join in its destructor does not hold up the
  // frame for a file.
  if (retired_ && retired_->running == 0) retired_.reset();
  rebuildDirtyTiles();
  Impl& m = *impl_;
  // Zero, negative and NaN time steps all skip the crowd, though the tile work above is already
  // done.
  if (!m.crowd || m.agents.empty() || !(dt > 0)) return;
  for (NavMeshAgent* a : m.agents) a->beforeCrowd();
  m.crowd->update(dt, nullptr);
  // A kept copy: the crowd's frames allocate nothing once it has grown.
  m.agentsAfterCrowd.assign(m.agents.begin(), m.agents.end());
  // Looping over the copy also lets afterCrowd change m.agents without upsetting the iteration.
  for (NavMeshAgent* a : m.agentsAfterCrowd) a->afterCrowd(dt);
}

}  // namespace vg
