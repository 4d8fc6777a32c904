#pragma once
// Engine-internal: the navigation mesh's Recast/Detour state, shared by the
// mesh and its agents. Only nav sources include this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cstdint>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace vg {

struct NavMesh::Impl {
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
  std::vector<std::vector<uint8_t>> tileData;
  std::vector<bool> dirtyTiles;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> agents;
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
  float tileWorld() const { return settings.tileSize * settings.cellSize; }
  std::vector<uint8_t> buildTile(int tx, int tz);
  bool addTileData(int tx, int tz, const std::vector<uint8_t>& data);
  bool initMesh(const dtNavMeshParams& p);
  dtQueryFilter filterFor(int mask) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<uint16_t>(mask & 0xffff));
    f.setExcludeFlags(0);
    return f;
  }
};

}  // namespace vg
