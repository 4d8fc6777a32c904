#pragma once
// Engine-internal: the navigation mesh's Recast/Detour state, shared by the
// mesh and its agents. Only nav sources include this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace vg {

// The input of a build, fixed once made: worker threads read it while the main thread goes on.
struct NavMeshInput {
  NavMeshBuildSettings settings;
  std::vector<float> verts;  // input triangles
  std::vector<int> tris;
  std::vector<uint8_t> areas;  // our area per triangle
  float bmin[3]{}, bmax[3]{};
  // Upright solid boxes (static box colliders, and the bounds boxes of round ones): the floor
  // they enclose is sealed off by their walls, so it is cleared before the regions are built.
  // Left walkable, every block of a city held an unreachable island, and a query ending near
  // one searched the whole mesh before giving up with a partial path.
  struct Solid {
    float corners[12];  // footprint, x y z four times, in order round the box
    float ymin, ymax;
    float lo[2], hi[2];  // footprint bounds, x and z
  };
  std::vector<Solid> solids;
  int tilesX = 0, tilesZ = 0;
  std::vector<std::vector<int>> tileTris;  // triangle ids touching each tile (border included)
  // Per triangle: bounds (x, z low, x, z high, y low) and whether it faces straight down.
  std::vector<std::array<float, 5>> triBounds;
  std::vector<uint8_t> facesDown;
  dtNavMeshParams params{};
  uint64_t key = 0;

  float tileWorld() const { return settings.tileSize * settings.cellSize; }
  int tileCount() const { return tilesX * tilesZ; }
};

// Detour data of one tile from the input; carve holds the obstacles' boxes cut out of it.
std::vector<uint8_t> buildNavTile(const NavMeshInput& in, int tx, int tz,
                                  const std::vector<Bounds>& carve, rcContext& ctx);

struct NavMesh::Impl {
  std::shared_ptr<const NavMeshInput> input;  // of the mesh installed or under way
  std::vector<bool> dirtyTiles;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> agents;
  std::vector<NavMeshAgent*> agentsAfterCrowd;  // the frame's copy (an agent may leave meanwhile)
  std::vector<NavMeshObstacle*> obstacles;
  rcContext ctx{false};

  ~Impl() { reset(); }
  void reset() {
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
  }
  // Every area costs the same, a little under its length: Detour's distance heuristic then
  // weighs 1.35 times the cost so far, and a search across a street grid (a great many equally
  // short ways) goes for the goal instead of opening every block between. Paths stay within that
  // factor of the shortest; across the demo city 3% longer, and searched in a tenth of the time.
  static constexpr float kHeuristicWeight = 1.35f;
  dtQueryFilter filterFor(int mask, const std::vector<float>& costs = {}) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<uint16_t>(mask & 0xffff));
    f.setExcludeFlags(0);
    for (int a = 0; a < DT_MAX_AREAS; ++a) {
      const float c = a < static_cast<int>(costs.size()) ? costs[a] : 1.0f;
      // A cost below 1 would make the distance estimate overshoot: 1 at least.
      f.setAreaCost(a, (std::isfinite(c) ? std::max(c, 1.0f) : 1.0f) / kHeuristicWeight);
    }
    return f;
  }
  // The crowd's filter slot for an area mask and per-area costs: slot 0 takes every area at the
  // plain cost; every other pair gets a slot of its own while slots last (the last slot is shared
  // after that: the last pair set wins it).
  struct FilterKey {
    int mask;
    std::vector<float> costs;
  };
  std::vector<FilterKey> filterKeys;  // slots 1.. in order
  static bool plainCosts(const std::vector<float>& costs) {
    for (float c : costs)
      if (!(c <= 1.0f)) return false;
    return true;
  }
  int filterSlot(int mask, const std::vector<float>& costs) {
    if (mask == -1 && plainCosts(costs)) return 0;
    for (size_t i = 0; i < filterKeys.size(); ++i)
      if (filterKeys[i].mask == mask && filterKeys[i].costs == costs) return static_cast<int>(i) + 1;
    const int last = DT_CROWD_MAX_QUERY_FILTER_TYPE - 1;
    int slot = static_cast<int>(filterKeys.size()) + 1;
    if (slot > last) {
      slot = last;
      filterKeys[static_cast<size_t>(last - 1)] = {mask, costs};
    } else {
      filterKeys.push_back({mask, costs});
    }
    if (crowd) *crowd->getEditableFilter(slot) = filterFor(mask, costs);
    return slot;
  }
  // A new crowd takes the slots handed out so far.
  void applyFilterSlots() {
    if (!crowd) return;
    for (size_t i = 0; i < filterKeys.size(); ++i)
      *crowd->getEditableFilter(static_cast<int>(i) + 1) = filterFor(filterKeys[i].mask, filterKeys[i].costs);
  }
};

// A build under way: workers take tiles in order and hand them to the main thread, which alone
// touches the Detour mesh (its tiles go in as they come; queries see it once all are in).
struct NavMesh::TileJob {
  std::shared_ptr<const NavMeshInput> input;
  std::vector<int> order;  // tile indices, nearest the focus first
  // Each slot written once by a worker, then only read (main thread, file writer, memory cache).
  std::shared_ptr<std::vector<std::vector<uint8_t>>> tiles;
  std::atomic<int> next{0};
  std::atomic<int> built{0};
  std::atomic<int> running{0};
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::vector<int> finished;  // built, not taken by the main thread yet
  std::vector<std::thread> threads;
  std::string file;              // the cache file the last worker writes, or empty
  dtNavMesh* pending = nullptr;  // main thread only
  int added = 0;
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();

  ~TileJob();
  void join();
  void work();
};

}  // namespace vg
