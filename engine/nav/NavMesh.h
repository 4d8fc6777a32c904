#pragma once
// The navigation mesh (a service and a module): built with Recast from the
// scene's static colliders in square tiles, cached by the content of the
// input so a second load of the same scene only reads the tiles back, and
// queried with Detour. Agents (NavMeshAgent) move on it as one crowd.
//   auto& nav = vg::engine().service<vg::NavMesh>();
//   nav.build();                                   // small scenes: at once
//   nav.buildAsync(nav.gatherStaticGeometry(), {}, "Game");  // a city: tiles on worker threads
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"

namespace vg {

class NavMeshAgent;
class NavMeshObstacle;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vec3> corners;
  void clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
  }
};

struct NavMeshHit {
  Vec3 position;
  Vec3 normal;
  float distance = 0.0f;
  int area = 0;
  bool hit = false;
};

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;  // degrees
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  int tileSize = 128;  // cells per tile side
};

// What a build reads: triangles with an area each, and the upright solid boxes whose enclosed
// floor is not walkable. Gathered from the scene on the main thread; the tiles are built from
// a copy of it.
struct NavMeshGeometry {
  struct Box {
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;
  };
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint8_t> areas;  // one per triangle
  std::vector<Box> solids;
  int colliders = 0;  // how many colliders it came from
};

class NavMesh : public EngineModule {
 public:
  static constexpr int kAllAreas = -1;
  // Built-in areas; colliders on the "Water" layer are marked Water.
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;
  static constexpr int kWater = 3;
  // Kerbside floor (marked with NavMeshArea): walkable, dear for a car's agent.
  static constexpr int kSidewalk = 4;

  explicit NavMesh(Engine& engine);
  ~NavMesh() override;
  int order() const override { return 10; }
  void afterUpdate(float dt) override;

  // Area index by name ("Walkable", "Not Walkable", "Jump", "Water", "Sidewalk"); -1 when unknown.
  static int areaFromName(std::string_view name);
  static int areaMask(std::initializer_list<std::string_view> names);

  // The static colliders under roots (every root of the live scenes when empty): enabled, solid
  // and not moving with an enabled rigidbody. With includeInactive those on inactive objects
  // count too (a stashed sector's), so the result, and the cache key, do not depend on what is
  // shown. Box colliders are solid: the floor they enclose is not walkable.
  NavMeshGeometry gatherStaticGeometry(const std::vector<SceneObject*>& roots = {},
                                       bool includeInactive = true);
  // The content key of a build: a hash of the geometry, the settings and the recipe.
  static uint64_t cacheKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

  // Builds from the live static colliders (or reads the cache for the same input), waiting for
  // the tiles (built on the workers and this thread). False when there is nothing walkable.
  bool build(const NavMeshBuildSettings& settings = {});
  bool build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
  // Builds from triangles given directly (tests, tools); areas per triangle, may be empty.
  bool buildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                          const std::vector<uint8_t>& areas,
                          const NavMeshBuildSettings& settings = {});
  // Reads the mesh from the cache at once (memory, then the file cacheName in the data folder's
  // navcache, the key's own name when empty), or else starts building the tiles on worker
  // threads, nearest focus first: afterUpdate adds the finished ones and the mesh is ready once
  // all are in (a missing, damaged or stale file is rebuilt and written again). Until then
  // queries find no path and agents wait off the mesh. False when there is nothing to build.
  bool buildAsync(NavMeshGeometry geometry, const NavMeshBuildSettings& settings = {},
                  std::string cacheName = {}, std::optional<Vec3> focus = {});
  // Ready to answer queries.
  bool ready() const;
  bool built() const { return ready(); }
  bool building() const { return job_ != nullptr; }
  // The last worker of a finished build is still writing the cache file.
  bool savingCache() const;
  // Tiles in over tiles to build, 1 when nothing is under way.
  float buildProgress() const;
  // Stops a build under way (its workers end after their current tile); the mesh stays empty.
  void cancelBuild();
  // Worker threads for a build; 0 (the default) takes the cores but one.
  void setWorkerThreads(int count) { workerThreads_ = count; }
  bool lastBuildFromCache() const { return fromCache_; }
  int tileCount() const;
  void clear();
  // Drops every cached mesh (memory and files).
  static void clearCache(Engine& engine);
  // Drops the meshes kept in memory only: the next load reads the file.
  static void clearMemoryCache();
  // The cache file a build with this name (or key, when the name is empty) reads and writes.
  std::string cacheFile(std::string_view cacheName, uint64_t key) const;

  // Queries. areaMask is a bit per area. Paths come within 1.35 times the shortest: the search
  // weighs its distance estimate, which spares it most of a street grid's equally short ways.
  bool calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
  bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);
  bool isOnMesh(Vec3 p, float tolerance = 0.5f);
  int areaAt(Vec3 p);  // -1 off the mesh
  // Walks the surface from start toward end; hit when an edge stops it.
  bool raycast(Vec3 start, Vec3 end, NavMeshHit& hit, int areaMask);
  // The nearest edge of the mesh (of the areas in areaMask) within maxDistance of the nearest
  // point on the mesh to p; normal points from the edge toward that point (zero on the edge).
  bool findClosestEdge(Vec3 p, NavMeshHit& hit, int areaMask, float maxDistance = 100.0f);

  // Carving obstacles rebuild only the tiles they touch.
  void addObstacle(NavMeshObstacle* o);
  void removeObstacle(NavMeshObstacle* o);
  void obstacleChanged(NavMeshObstacle* o);
  void addAgent(NavMeshAgent* a);
  void removeAgent(NavMeshAgent* a);
  int tilesRebuilt() const { return tilesRebuilt_; }

  struct Impl;
  struct TileJob;
  Impl& impl() { return *impl_; }

 private:
  void rebuildDirtyTiles();
  // Takes the tiles the workers finished; installs the mesh once all are in.
  void collectTiles();
  bool startBuild(NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
                  std::string cacheName, std::optional<Vec3> focus, bool wait);
  // The built mesh goes live: queries, the crowd, obstacles and agents.
  void install();
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<TileJob> job_;
  std::shared_ptr<TileJob> retired_;  // built; its last worker may still write the file
  bool fromCache_ = false;
  int tilesRebuilt_ = 0;
  int workerThreads_ = 0;
};

}  // namespace vg
