#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace vg {

namespace {

// Search nodes per query: room for a walk across a large city (Detour hashes them in a quarter
// as many buckets).
constexpr int kMaxNodes = 8192;
constexpr int kMaxPath = 512;
constexpr int kMaxAgents = 512;

struct CachedMesh {
  dtNavMeshParams params{};
  std::vector<std::vector<uint8_t>> tiles;
};

// Meshes built in this process, by content key; files add persistence.
std::mutex gCacheMutex;
std::map<uint64_t, CachedMesh>& memoryCache() {
  static std::map<uint64_t, CachedMesh> c;
  return c;
}

uint64_t fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint16_t flagsFor(int area) {
  return static_cast<uint16_t>(1u << area);
}

}  // namespace

std::vector<uint8_t> NavMesh::Impl::buildTile(int tx, int tz) {
  const NavMeshBuildSettings& s = settings;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Long straight borders (a street along a row of blocks) are kept whole up to a tile's side:
  // split every 12 m they gave the city half again as many polygons, and every query more nodes.
  cfg.maxEdgeLen = s.tileSize;
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const float tw = tileWorld();
  cfg.bmin[0] = bmin[0] + tx * tw - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = bmin[1];
  cfg.bmin[2] = bmin[2] + tz * tw - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = bmin[0] + (tx + 1) * tw + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = bmax[1];
  cfg.bmax[2] = bmin[2] + (tz + 1) * tw + cfg.borderSize * cfg.cs;

  const std::vector<int>& ids = tileTris[tz * tilesX + tx];
  if (ids.empty()) return {};
  std::vector<int> local;
  local.reserve(ids.size() * 3);
  for (int id : ids) local.insert(local.end(), {tris[id * 3], tris[id * 3 + 1], tris[id * 3 + 2]});
  const int nt = static_cast<int>(ids.size());
  std::vector<unsigned char> triAreas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(),
                          static_cast<int>(verts.size() / 3), local.data(), nt, triAreas.data());
  // Recast keeps 0 for "no area": ours go in shifted by one.
  for (int i = 0; i < nt; ++i)
    if (triAreas[i]) triAreas[i] = static_cast<unsigned char>(areas[ids[i]] + 1);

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
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), local.data(),
                            triAreas.data(), nt, *g.hf, cfg.walkableClimb))
    return {};
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *g.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *g.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *g.hf);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *g.hf, *g.chf))
    return {};
  // Inside solid boxes: from below their bottom up to under their top (their roof stays).
  for (const Solid& box : solids) {
    if (box.hi[0] < cfg.bmin[0] || box.lo[0] > cfg.bmax[0] || box.hi[1] < cfg.bmin[2] ||
        box.lo[1] > cfg.bmax[2])
      continue;
    const float hmax = box.ymax - 2.0f * cfg.ch;
    if (hmax > box.ymin)
      rcMarkConvexPolyArea(&ctx, box.corners, 4, box.ymin - cfg.ch, hmax, RC_NULL_AREA, *g.chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *g.chf)) return {};
  for (NavMeshObstacle* o : obstacles) {
    if (!o->carving) continue;
    const Bounds b = o->carvedBounds();
    // Grown by the agent radius: the erosion above has already run.
    const Vec3 lo = b.min() - Vec3{s.agentRadius, 0, s.agentRadius};
    const Vec3 hi = b.max() + Vec3{s.agentRadius, 0, s.agentRadius};
    const float bl[3] = {lo.x, lo.y, lo.z}, bh[3] = {hi.x, hi.y, hi.z};
    rcMarkBoxArea(&ctx, bl, bh, RC_NULL_AREA, *g.chf);
  }
  if (!rcBuildRegionsMonotone(&ctx, *g.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return {};
  if (!rcBuildContours(&ctx, *g.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *g.cset))
    return {};
  if (g.cset->nconts == 0) return {};
  if (!rcBuildPolyMesh(&ctx, *g.cset, cfg.maxVertsPerPoly, *g.pmesh)) return {};
  if (!rcBuildPolyMeshDetail(&ctx, *g.pmesh, *g.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *g.dmesh))
    return {};
  if (g.pmesh->npolys == 0) return {};
  for (int i = 0; i < g.pmesh->npolys; ++i) {
    const int area = g.pmesh->areas[i] > 0 ? g.pmesh->areas[i] - 1 : 0;
    g.pmesh->areas[i] = static_cast<unsigned char>(area);
    g.pmesh->flags[i] = flagsFor(area);
  }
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
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, g.pmesh->bmin);
  rcVcopy(p.bmax, g.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  std::vector<uint8_t> out(data, data + size);
  dtFree(data);
  return out;
}

bool NavMesh::Impl::addTileData(int tx, int tz, const std::vector<uint8_t>& data) {
  if (dtTileRef old = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(old, nullptr, nullptr);
  if (data.empty()) return true;
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  std::memcpy(copy, data.data(), data.size());
  if (dtStatusFailed(
          mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(copy);
    return false;
  }
  return true;
}

bool NavMesh::Impl::initMesh(const dtNavMeshParams& p) {
  reset();
  mesh = dtAllocNavMesh();
  if (dtStatusFailed(mesh->init(&p))) return false;
  query = dtAllocNavMeshQuery();
  if (dtStatusFailed(query->init(mesh, kMaxNodes))) return false;
  crowd = dtAllocCrowd();
  if (!crowd->init(kMaxAgents, 3.0f, mesh)) return false;
  dtObstacleAvoidanceParams ap;
  std::memcpy(&ap, crowd->getObstacleAvoidanceParams(0), sizeof(ap));
  ap.velBias = 0.5f;
  ap.adaptiveDivs = 5;
  ap.adaptiveRings = 2;
  ap.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &ap);
  filter = filterFor(kAllAreas);
  return true;
}

NavMesh::NavMesh(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
  for (NavMeshAgent* a : impl_->agents) {
    a->nav_ = nullptr;
    a->index_ = -1;
  }
  for (NavMeshObstacle* o : impl_->obstacles) o->nav_ = nullptr;
}

int NavMesh::areaFromName(std::string_view name) {
  if (name == "Walkable") return kWalkable;
  if (name == "Not Walkable") return kNotWalkable;
  if (name == "Jump") return kJump;
  if (name == "Water") return kWater;
  return -1;
}

int NavMesh::areaMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (int a = areaFromName(n); a >= 0) mask |= 1 << a;
  return mask;
}

bool NavMesh::built() const {
  return impl_->mesh != nullptr;
}

int NavMesh::tileCount() const {
  if (!impl_->mesh) return 0;
  int n = 0;
  const dtNavMesh* m = impl_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
  return n;
}

void NavMesh::clear() {
  for (NavMeshAgent* a : impl_->agents) a->index_ = -1;
  impl_->reset();
}

void NavMesh::clearCache(Engine& engine) {
  {
    std::lock_guard lock(gCacheMutex);
    memoryCache().clear();
  }
  if (!engine.config().dataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(engine.config().dataDir) / "navcache", ec);
  }
}

namespace {

// A box standing upright (one of its axes vertical) as a solid; tilted ones (ramps) are left out.
void addSolid(std::vector<NavMesh::Impl::Solid>& out, Vec3 p, Quat r, Vec3 half) {
  const Vec3 ax[3] = {r * Vec3::right(), r * Vec3::up(), r * Vec3::forward()};
  int up = -1;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(ax[i].y) > 0.9999f) up = i;
  if (up < 0 || !std::isfinite(p.x + p.y + p.z)) return;
  const Vec3 a = ax[(up + 1) % 3] * half[(up + 1) % 3], b = ax[(up + 2) % 3] * half[(up + 2) % 3];
  const Vec3 corners[4] = {p + a + b, p + a - b, p - a - b, p - a + b};
  NavMesh::Impl::Solid s;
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
  const uint32_t base = static_cast<uint32_t>(v.size());
  for (int i = 0; i < 8; ++i)
    v.push_back(
        p + r * Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
  // Counter-clockwise seen from outside in Recast's frame (up = +y).
  static const uint32_t faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                        {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                        {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (auto& f : faces) idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
}

}  // namespace

bool NavMesh::build(const NavMeshBuildSettings& settings) {
  auto* physics = engine_.findService<PhysicsWorld>();
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  std::vector<uint8_t> areas;
  const int water = layers::nameToLayer("Water");
  std::vector<Impl::Solid> solids;
  if (physics) {
    physics->flush();
    std::vector<Collider*> statics;
    engine_.forEachLiveScene([&](Scene& s) {
      for (SceneObject* root : s.rootObjects())
        for (Collider* c : root->getComponentsInChildren<Collider>())
          if (c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody())
            statics.push_back(c);
    });
    std::sort(statics.begin(), statics.end(),
              [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
    for (Collider* c : statics) {
      const size_t before = idx.size();
      if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
        const uint32_t base = static_cast<uint32_t>(v.size());
        for (const Vec3& p : mesh->vertices()) v.push_back(c->transform().transformPoint(p));
        for (uint32_t i : mesh->indices()) idx.push_back(base + i);
      } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        const Vec3 ls = c->transform().lossyScale();
        const Vec3 half = scale(box->size, abs(ls)) * 0.5f;
        addBox(v, idx, c->shapePosition(), c->shapeRotation(), scale(box->size, ls) * 0.5f);
        addSolid(solids, c->shapePosition(), c->shapeRotation(), half);
      } else {
        // Round shapes are rare in static geometry: their bounds are close enough.
        const Bounds b = c->bounds();
        addBox(v, idx, b.center, Quat::identity(), b.extents);
        addSolid(solids, b.center, Quat::identity(), b.extents);
      }
      const uint8_t area = c->object().layer() == water ? kWater : kWalkable;
      areas.insert(areas.end(), (idx.size() - before) / 3, area);
    }
  }
  impl_->solids = std::move(solids);
  return buildMesh(v, idx, areas, settings);
}

bool NavMesh::buildFromTriangles(const std::vector<Vec3>& vertices,
                                 const std::vector<uint32_t>& indices,
                                 const std::vector<uint8_t>& areas,
                                 const NavMeshBuildSettings& settings) {
  impl_->solids.clear();  // bare triangles: nothing known to be solid
  return buildMesh(vertices, indices, areas, settings);
}

bool NavMesh::buildMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                        const std::vector<uint8_t>& areas, const NavMeshBuildSettings& settings) {
  Impl& m = *impl_;
  fromCache_ = false;
  m.settings = settings;
  m.settings.cellSize = std::max(0.05f, settings.cellSize);
  m.settings.cellHeight = std::max(0.05f, settings.cellHeight);
  m.settings.tileSize = std::clamp(settings.tileSize, 16, 1024);
  m.verts.clear();
  m.tris.clear();
  m.areas.clear();
  for (const Vec3& p : vertices) m.verts.insert(m.verts.end(), {p.x, p.y, p.z});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    if (!std::isfinite(vertices[a].x + vertices[b].x + vertices[c].x + vertices[a].y +
                       vertices[b].y + vertices[c].y + vertices[a].z + vertices[b].z +
                       vertices[c].z))
      continue;
    m.tris.insert(m.tris.end(), {int(a), int(b), int(c)});
    m.areas.push_back(i / 3 < areas.size() ? areas[i / 3] : uint8_t(kWalkable));
  }
  if (m.tris.empty()) {
    log::warning("Navigation mesh: no static geometry to build from");
    clear();
    return false;
  }
  const int nv = static_cast<int>(m.verts.size() / 3);
  rcCalcBounds(m.verts.data(), nv, m.bmin, m.bmax);
  const float tw = m.tileWorld();
  m.tilesX = std::max(1, static_cast<int>(std::ceil((m.bmax[0] - m.bmin[0]) / tw)));
  m.tilesZ = std::max(1, static_cast<int>(std::ceil((m.bmax[2] - m.bmin[2]) / tw)));

  // Content key: the input and the settings that shape the result, and the version of the recipe
  // (raise it when buildTile changes what it makes of the same input).
  constexpr uint32_t kRecipe = 2;
  uint64_t key = 1469598103934665603ull;
  key = fnv(key, &kRecipe, sizeof(kRecipe));
  key = fnv(key, m.solids.data(), m.solids.size() * sizeof(Impl::Solid));
  key = fnv(key, m.verts.data(), m.verts.size() * sizeof(float));
  key = fnv(key, m.tris.data(), m.tris.size() * sizeof(int));
  key = fnv(key, m.areas.data(), m.areas.size());
  key = fnv(key, &m.settings, sizeof(m.settings));

  // Triangles per tile (by bounds, border included) for builds and local rebuilds.
  m.tileTris.assign(size_t(m.tilesX) * m.tilesZ, {});
  const float border =
      (std::ceil(m.settings.agentRadius / m.settings.cellSize) + 3) * m.settings.cellSize;
  for (int t = 0; t < static_cast<int>(m.tris.size() / 3); ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* p = &m.verts[m.tris[t * 3 + k] * 3];
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    const int x0 = std::max(0, int(std::floor((lo[0] - border - m.bmin[0]) / tw)));
    const int x1 = std::min(m.tilesX - 1, int(std::floor((hi[0] + border - m.bmin[0]) / tw)));
    const int z0 = std::max(0, int(std::floor((lo[1] - border - m.bmin[2]) / tw)));
    const int z1 = std::min(m.tilesZ - 1, int(std::floor((hi[1] + border - m.bmin[2]) / tw)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) m.tileTris[z * m.tilesX + x].push_back(t);
  }

  dtNavMeshParams params{};
  rcVcopy(params.orig, m.bmin);
  params.tileWidth = tw;
  params.tileHeight = tw;
  const int tileBits =
      std::min(14, static_cast<int>(std::ceil(std::log2(std::max(1, m.tilesX * m.tilesZ)))));
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);

  const std::string dir =
      engine_.config().dataDir.empty() ? "" : engine_.config().dataDir + "/navcache";
  const std::string file = dir.empty() ? "" : dir + "/" + std::to_string(key) + ".bin";
  CachedMesh cached;
  bool hit = false;
  {
    std::lock_guard lock(gCacheMutex);
    auto it = memoryCache().find(key);
    if (it != memoryCache().end()) {
      cached = it->second;
      hit = true;
    }
  }
  if (!hit && !file.empty()) {
    std::ifstream in(file, std::ios::binary);
    uint32_t count = 0;
    if (in && in.read(reinterpret_cast<char*>(&cached.params), sizeof(cached.params)) &&
        in.read(reinterpret_cast<char*>(&count), sizeof(count)) &&
        count == uint32_t(m.tilesX * m.tilesZ)) {
      cached.tiles.resize(count);
      hit = true;
      for (auto& t : cached.tiles) {
        uint32_t n = 0;
        if (!in.read(reinterpret_cast<char*>(&n), sizeof(n))) hit = false;
        t.resize(n);
        if (n && !in.read(reinterpret_cast<char*>(t.data()), n)) hit = false;
        if (!hit) break;
      }
    }
  }
  if (!m.initMesh(hit ? cached.params : params)) {
    log::error("Navigation mesh: Detour could not be set up");
    clear();
    return false;
  }
  m.tileData.assign(size_t(m.tilesX) * m.tilesZ, {});
  m.dirtyTiles.assign(m.tileData.size(), false);
  if (hit) {
    fromCache_ = true;
    m.tileData = std::move(cached.tiles);
  } else {
    // The cache holds the uncut mesh; obstacles are cut in below.
    auto standing = std::move(m.obstacles);
    m.obstacles.clear();
    for (int z = 0; z < m.tilesZ; ++z)
      for (int x = 0; x < m.tilesX; ++x) m.tileData[z * m.tilesX + x] = m.buildTile(x, z);
    m.obstacles = std::move(standing);
  }
  for (int z = 0; z < m.tilesZ; ++z)
    for (int x = 0; x < m.tilesX; ++x) m.addTileData(x, z, m.tileData[z * m.tilesX + x]);
  if (!hit) {
    CachedMesh store{params, m.tileData};
    if (!file.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      std::ofstream out(file, std::ios::binary);
      const uint32_t count = static_cast<uint32_t>(store.tiles.size());
      out.write(reinterpret_cast<const char*>(&store.params), sizeof(store.params));
      out.write(reinterpret_cast<const char*>(&count), sizeof(count));
      for (auto& t : store.tiles) {
        const uint32_t n = static_cast<uint32_t>(t.size());
        out.write(reinterpret_cast<const char*>(&n), sizeof(n));
        out.write(reinterpret_cast<const char*>(t.data()), n);
      }
    }
    std::lock_guard lock(gCacheMutex);
    memoryCache()[key] = std::move(store);
  }
  // Obstacles already standing carve their tiles now.
  for (NavMeshObstacle* o : m.obstacles) obstacleChanged(o);
  rebuildDirtyTiles();
  for (NavMeshAgent* a : m.agents) {
    a->index_ = -1;
    a->pushParams();
  }
  return tileCount() > 0;
}

// ---- queries -------------------------------------------------------------

namespace {
const float kExtents[3] = {2.0f, 4.0f, 2.0f};
}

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
  if (!sr || !er) return false;
  dtPolyRef polys[kMaxPath];
  int n = 0;
  const dtStatus st = m.query->findPath(sr, er, sp, ep, &f, polys, &n, kMaxPath);
  if (dtStatusFailed(st) || n == 0) return false;
  float endPos[3];
  dtVcopy(endPos, ep);
  const bool partial = polys[n - 1] != er || dtStatusDetail(st, DT_PARTIAL_RESULT);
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
  if (distance(pos, source) > maxDistance) return false;
  unsigned char area = 0;
  m.mesh->getPolyArea(ref, &area);
  hit.position = pos;
  hit.normal = Vec3::up();
  hit.distance = distance(pos, source);
  hit.area = area;
  hit.hit = true;
  return true;
}

bool NavMesh::isOnMesh(Vec3 p, float tolerance) {
  NavMeshHit h;
  return samplePosition(p, h, tolerance, kAllAreas);
}

int NavMesh::areaAt(Vec3 p) {
  NavMeshHit h;
  return samplePosition(p, h, 0.5f, kAllAreas) ? h.area : -1;
}

bool NavMesh::raycast(Vec3 start, Vec3 end, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  Impl& m = *impl_;
  if (!m.query) return false;
  const dtQueryFilter f = m.filterFor(areaMask);
  const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  dtPolyRef sr = 0;
  float sp[3];
  m.query->findNearestPoly(s, kExtents, &f, &sr, sp);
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
  if (t > 1.0f) {  // reached the end
    hit.position = end;
    hit.distance = distance(a, end);
    return false;
  }
  hit.position = a + (end - a) * t;
  hit.normal = {normal[0], normal[1], normal[2]};
  hit.distance = distance(a, hit.position);
  hit.hit = true;
  return true;
}

bool NavMesh::findClosestEdge(Vec3 p, NavMeshHit& hit, int areaMask) {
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
  if (dtStatusFailed(m.query->findDistanceToWall(ref, np, 100.0f, &f, &d, hp, hn))) return false;
  hit.position = {hp[0], hp[1], hp[2]};
  hit.normal = {hn[0], hn[1], hn[2]};
  hit.distance = d;
  hit.hit = true;
  return true;
}

// ---- obstacles and agents ------------------------------------------------

void NavMesh::addObstacle(NavMeshObstacle* o) {
  o->nav_ = this;
  impl_->obstacles.push_back(o);
  obstacleChanged(o);
}

void NavMesh::removeObstacle(NavMeshObstacle* o) {
  obstacleChanged(o);  // marks the tiles it covered
  std::erase(impl_->obstacles, o);
  o->nav_ = nullptr;
  o->carved_ = Bounds();
}

void NavMesh::obstacleChanged(NavMeshObstacle* o) {
  Impl& m = *impl_;
  const Bounds now = o->worldBounds();
  if (!m.mesh) {
    o->carved_ = now;
    return;
  }
  const float tw = m.tileWorld();
  const float pad =
      m.settings.agentRadius +
      (std::ceil(m.settings.agentRadius / m.settings.cellSize) + 3) * m.settings.cellSize;
  auto mark = [&](const Bounds& b) {
    if (b.extents == Vec3::zero()) return;
    const int x0 = std::max(0, int(std::floor((b.min().x - pad - m.bmin[0]) / tw)));
    const int x1 = std::min(m.tilesX - 1, int(std::floor((b.max().x + pad - m.bmin[0]) / tw)));
    const int z0 = std::max(0, int(std::floor((b.min().z - pad - m.bmin[2]) / tw)));
    const int z1 = std::min(m.tilesZ - 1, int(std::floor((b.max().z + pad - m.bmin[2]) / tw)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) m.dirtyTiles[z * m.tilesX + x] = true;
  };
  mark(o->carved_);
  o->carved_ = now;
  mark(now);
}

void NavMesh::rebuildDirtyTiles() {
  Impl& m = *impl_;
  if (!m.mesh) return;
  for (int z = 0; z < m.tilesZ; ++z)
    for (int x = 0; x < m.tilesX; ++x) {
      const int i = z * m.tilesX + x;
      if (!m.dirtyTiles[i]) continue;
      m.dirtyTiles[i] = false;
      m.addTileData(x, z, m.buildTile(x, z));
      ++tilesRebuilt_;
    }
}

void NavMesh::addAgent(NavMeshAgent* a) {
  a->nav_ = this;
  impl_->agents.push_back(a);
  a->pushParams();
}

void NavMesh::removeAgent(NavMeshAgent* a) {
  if (impl_->crowd && a->index_ >= 0) impl_->crowd->removeAgent(a->index_);
  a->index_ = -1;
  std::erase(impl_->agents, a);
  a->nav_ = nullptr;
}

void NavMesh::afterUpdate(float dt) {
  rebuildDirtyTiles();
  Impl& m = *impl_;
  if (!m.crowd || m.agents.empty() || !(dt > 0)) return;
  for (NavMeshAgent* a : m.agents) a->beforeCrowd();
  m.crowd->update(dt, nullptr);
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(m.agents)) a->afterCrowd(dt);
}

}  // namespace vg
