#pragma once
// The navigation mesh (a service and a module): built with Recast from the
// scene's static colliders in square tiles, cached by the content of the
// input so a second load of the same scene only reads the tiles back, and
// queried with Detour. Agents (NavMeshAgent) move on it as one crowd.
//   auto& nav = vg::engine().service<vg::NavMesh>();
//   nav.build();
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Geometry.h"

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

class NavMesh : public EngineModule {
 public:
  static constexpr int kAllAreas = -1;
  // Built-in areas; colliders on the "Water" layer are marked Water.
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;
  static constexpr int kWater = 3;

  explicit NavMesh(Engine& engine);
  ~NavMesh() override;
  int order() const override { return 10; }
  void afterUpdate(float dt) override;

  // Area index by name ("Walkable", "Not Walkable", "Jump", "Water"); -1 when unknown.
  static int areaFromName(std::string_view name);
  static int areaMask(std::initializer_list<std::string_view> names);

  // Builds from the live static colliders (or reads the cache for the same input).
  // Returns false when there is nothing walkable. Box colliders are solid: the floor they
  // enclose (the ground inside a building block) is not walkable.
  bool build(const NavMeshBuildSettings& settings = {});
  // Builds from triangles given directly (tests, tools); areas per triangle, may be empty.
  bool buildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                          const std::vector<uint8_t>& areas,
                          const NavMeshBuildSettings& settings = {});
  bool built() const;
  bool lastBuildFromCache() const { return fromCache_; }
  int tileCount() const;
  void clear();
  // Drops every cached mesh (memory and files).
  static void clearCache(Engine& engine);

  // Queries. areaMask is a bit per area.
  bool calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
  bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);
  bool isOnMesh(Vec3 p, float tolerance = 0.5f);
  int areaAt(Vec3 p);  // -1 off the mesh
  // Walks the surface from start toward end; hit when an edge stops it.
  bool raycast(Vec3 start, Vec3 end, NavMeshHit& hit, int areaMask);
  bool findClosestEdge(Vec3 p, NavMeshHit& hit, int areaMask);

  // Carving obstacles rebuild only the tiles they touch.
  void addObstacle(NavMeshObstacle* o);
  void removeObstacle(NavMeshObstacle* o);
  void obstacleChanged(NavMeshObstacle* o);
  void addAgent(NavMeshAgent* a);
  void removeAgent(NavMeshAgent* a);
  int tilesRebuilt() const { return tilesRebuilt_; }

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void rebuildDirtyTiles();
  // buildFromTriangles, with the solids build() found already in the Impl.
  bool buildMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                 const std::vector<uint8_t>& areas, const NavMeshBuildSettings& settings);
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  bool fromCache_ = false;
  int tilesRebuilt_ = 0;
};

}  // namespace vg
