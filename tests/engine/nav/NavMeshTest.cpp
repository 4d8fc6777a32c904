#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshArea.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

float pathLength(const NavMeshPath& p) {
  float d = 0;
  for (size_t i = 1; i < p.corners.size(); ++i) d += distance(p.corners[i - 1], p.corners[i]);
  return d;
}

// A data folder of its own, removed at the end.
struct TempDataDir {
  std::string path;
  explicit TempDataDir(const std::string& name)
      : path((std::filesystem::temp_directory_path() /
              ("vigil-" + name + "-" + std::to_string(::getpid())))
                 .string()) {
    std::filesystem::remove_all(path);
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  EngineConfig config() const {
    EngineConfig c = TestWorld::defaultConfig();
    c.dataDir = path;
    return c;
  }
};

// A 40 m floor with a wall across the middle (a gap at +x), a pond, and an island.
struct Yard {
  TestWorld w;
  NavMesh* nav;
  explicit Yard(bool buildNow = true, EngineConfig config = TestWorld::defaultConfig())
      : w(std::move(config)) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {-4, 1, 0}, {32, 2, 1});
    box("Island", {0, -0.5f, 40}, {6, 1, 6});
    auto* pond = box("Pond", {14, -0.45f, -12}, {6, 1, 6});
    pond->object().setLayer(layers::nameToLayer("Water"));
    nav = &w.engine().service<NavMesh>();
    NavMesh::clearCache(w.engine());
    if (buildNow) {
      EXPECT_TRUE(nav->build());
    }
  }
  BoxCollider* box(const char* name, Vec3 pos, Vec3 size) {
    auto* b = w.add<BoxCollider>(name);
    b->size = size;
    b->transform().setPosition(pos);
    return b;
  }
};

}  // namespace

TEST(NavMeshQuery, PathGoesAroundTheWallAndReportsItsStatus) {
  Yard y;
  NavMeshPath path;
  EXPECT_TRUE(y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_GT(pathLength(path), 40.0f);  // round the end of the wall at x = 12
  EXPECT_NEAR(path.corners.back().z, 8.0f, 0.3f);
  // The island cannot be reached: partial, ending on our side.
  EXPECT_FALSE(y.nav->calculatePath({0, 0, -8}, {0, 0, 40}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().z, 21.0f);
  // Off the mesh altogether: invalid.
  EXPECT_FALSE(y.nav->calculatePath({0, 0, -8}, {200, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST(NavMeshQuery, SampleAreaAndRaycast) {
  Yard y;
  NavMeshHit hit;
  EXPECT_TRUE(y.nav->samplePosition({3, 1.5f, 3}, hit, 2.0f, NavMesh::kAllAreas));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
  EXPECT_FALSE(y.nav->samplePosition({3, 10, 3}, hit, 2.0f, NavMesh::kAllAreas));
  EXPECT_TRUE(y.nav->isOnMesh({5, 0, -5}));
  EXPECT_EQ(y.nav->areaAt({14, 0.05f, -12}), NavMesh::areaFromName("Water"));
  EXPECT_EQ(y.nav->areaAt({5, 0, -5}), NavMesh::areaFromName("Walkable"));
  EXPECT_FALSE(y.nav->samplePosition({14, 0.05f, -12}, hit, 0.5f, NavMesh::areaMask({"Walkable"})));
  EXPECT_TRUE(y.nav->raycast({-10, 0, -8}, {-10, 0, 8}, hit, NavMesh::kAllAreas));
  EXPECT_NEAR(hit.position.z, -1.0f, 0.4f);  // the wall's face less the agent radius
  EXPECT_FALSE(y.nav->raycast({-10, 0, -8}, {-2, 0, -8}, hit, NavMesh::kAllAreas));
}

TEST(NavMeshQuery, SecondBuildOfTheSameSceneComesFromTheCache) {
  Yard y;
  EXPECT_FALSE(y.nav->lastBuildFromCache());
  const int tiles = y.nav->tileCount();
  EXPECT_TRUE(y.nav->build());
  EXPECT_TRUE(y.nav->lastBuildFromCache());
  EXPECT_EQ(y.nav->tileCount(), tiles);
  // Different content, different key.
  y.box("Crate", {5, 0.5f, 5}, {2, 1, 2});
  EXPECT_TRUE(y.nav->build());
  EXPECT_FALSE(y.nav->lastBuildFromCache());
}

TEST(NavMeshQuery, CarvingObstacleCutsThePathLocally) {
  Yard y;
  NavMeshPath path;
  y.nav->calculatePath({8, 0, -8}, {8, 0, 8}, NavMesh::kAllAreas, path);
  const float before = pathLength(path);
  auto* truck = y.w.add<NavMeshObstacle>("Truck");
  truck->size = {8, 3, 3};
  truck->transform().setPosition({16, 1, 0});  // parks in the gap
  y.w.frames(2);  // seen moved at the end of one frame, cut at the next
  EXPECT_GT(y.nav->tilesRebuilt(), 0);
  EXPECT_FALSE(y.nav->calculatePath({8, 0, -8}, {8, 0, 8}, NavMesh::kAllAreas, path));
  truck->setEnabled(false);
  y.w.frames(1);
  EXPECT_TRUE(y.nav->calculatePath({8, 0, -8}, {8, 0, 8}, NavMesh::kAllAreas, path));
  EXPECT_NEAR(pathLength(path), before, 0.5f);
}

TEST(NavMeshAgentTest, AgentWalksAroundTheWallToItsDestination) {
  Yard y;
  auto* agent = y.w.add<NavMeshAgent>("Walker");
  agent->warp({-10, 0, -8});
  agent->speed = 5;
  ASSERT_TRUE(agent->setDestination({-10, 0, 8}));
  y.w.frames(2);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 30.0f);
  EXPECT_GT(agent->desiredVelocity().length(), 0.1f);
  y.w.seconds(20);
  EXPECT_LT(distance(agent->transform().position(), {-10, 0, 8}), 0.5f);
  EXPECT_LT(agent->remainingDistance(), 0.5f);
  // Never through the wall: it went round by the gap.
  EXPECT_FALSE(agent->setDestination({std::nanf(""), 0, 0}));
}

TEST(NavMeshAgentTest, BodyDrivenAgentOnlySteers) {
  Yard y;
  auto* agent = y.w.add<NavMeshAgent>("Hero");
  agent->updatePosition = false;
  agent->warp({-10, 0, -8});
  agent->setDestination({-10, 0, -2});
  y.w.frames(3);
  const Vec3 steer = agent->desiredVelocity();
  EXPECT_GT(steer.z, 0.5f);
  EXPECT_TRUE(
      approxEqual(agent->transform().position(), {-10, 0, -8}, 1e-4f));  // nothing moved the body
  // The body walks; the agent follows it.
  for (int i = 0; i < 60; ++i) {
    agent->transform().setPosition(agent->transform().position() +
                                   agent->desiredVelocity().normalized() * 0.08f);
    y.w.frames(1);
  }
  EXPECT_LT(distance(agent->nextPosition(), agent->transform().position()), 0.3f);
  EXPECT_LT(agent->remainingDistance(), 2.0f);
}

TEST(NavMeshQuery, NothingToBuildFromIsRefused) {
  TestWorld w;
  auto& nav = w.engine().service<NavMesh>();
  EXPECT_FALSE(nav.build());
  NavMeshPath path;
  EXPECT_FALSE(nav.calculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::kAllAreas, path));
  EXPECT_TRUE(w.log().contains("no static geometry"));
}

// Box colliders are solid: the ground a block stands on is not walkable inside it (it once was,
// sealed off by the walls, and a query ending near a block searched the whole mesh before
// settling for a partial path), while its roof still is.
TEST(NavMeshQuery, NothingWalkableInsideASolidBlock) {
  TestWorld w;
  auto box = [&](const char* name, Vec3 pos, Vec3 size, Quat rot = Quat::identity()) {
    auto* b = w.add<BoxCollider>(name);
    b->size = size;
    b->transform().setPositionAndRotation(pos, rot);
    return b;
  };
  box("Floor", {0, -0.5f, 0}, {60, 1, 60});
  box("Block", {0, 6, 0}, {10, 12, 10});
  box("Turned", {-18, 4, 16}, {8, 8, 8}, Quat::angleAxis(30, Vec3::up()));
  auto& nav = w.engine().service<NavMesh>();
  NavMesh::clearCache(w.engine());
  ASSERT_TRUE(nav.build());
  NavMeshHit hit;
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, hit, 1.0f, NavMesh::kAllAreas));
  EXPECT_FALSE(nav.samplePosition({-18, 0, 16}, hit, 1.0f, NavMesh::kAllAreas));
  EXPECT_TRUE(nav.samplePosition({0, 12, 0}, hit, 1.0f, NavMesh::kAllAreas));  // the roof
  EXPECT_NEAR(hit.position.y, 12.0f, 0.3f);
  EXPECT_TRUE(nav.samplePosition({8, 0, 0}, hit, 1.0f, NavMesh::kAllAreas));  // the street
  // A goal just inside the wall snaps to the street outside it: a complete path.
  NavMeshPath path;
  EXPECT_TRUE(nav.calculatePath({-15, 0, 0}, {4.6f, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_GT(path.corners.back().x, 5.0f);
}

// ---- geometry gathered for a build, the cache and the build on worker threads -------------

namespace {

// Runs frames until the mesh is in and its file written (the workers take real time), at most
// a few seconds.
bool framesUntilReady(TestWorld& w, NavMesh& nav) {
  for (int i = 0; i < 3000 && (!nav.ready() || nav.savingCache()); ++i) {
    w.frames(1);
    if (!nav.ready() || nav.savingCache())
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return nav.ready() && !nav.savingCache();
}

bool samePath(const NavMeshPath& a, const NavMeshPath& b) {
  if (a.status != b.status || a.corners.size() != b.corners.size()) return false;
  for (size_t i = 0; i < a.corners.size(); ++i)
    if (!approxEqual(a.corners[i], b.corners[i], 1e-4f)) return false;
  return true;
}

}  // namespace

// A stash switches far sectors off: the static colliders on inactive objects still count, so
// the geometry, and the cache key, are the same whichever sectors are shown. Moving bodies,
// triggers and disabled colliders never count, shown or not.
TEST(NavMeshGeometryTest, InactiveStaticCollidersCountAndTheKeyDoesNotChangeWithThem) {
  Yard y(false);
  SceneObject* sector = y.w.create("FarSector");
  auto* house = y.w.add<BoxCollider>("House", sector);
  house->size = {4, 6, 4};
  house->transform().setPosition({-12, 3, -12});
  auto* tree = y.w.add<SphereCollider>("Tree", sector);
  tree->radius = 1.5f;
  tree->transform().setPosition({12, 1.5f, 12});
  auto* crate = y.w.add<BoxCollider>("Crate", sector);  // knocked about: not static
  crate->object().addComponent<Rigidbody>();
  auto* zone = y.w.add<BoxCollider>("Zone", sector);
  zone->isTrigger = true;
  auto* off = y.w.add<BoxCollider>("Switched off", sector);
  off->setEnabled(false);
  y.w.frames(1);

  const NavMeshGeometry shown = y.nav->gatherStaticGeometry();
  EXPECT_EQ(shown.colliders, 6);  // four of the yard, the house and the tree
  sector->setActive(false);
  y.w.frames(1);
  const NavMeshGeometry stashed = y.nav->gatherStaticGeometry();
  EXPECT_EQ(stashed.colliders, 6);
  EXPECT_EQ(stashed.vertices.size(), shown.vertices.size());
  EXPECT_EQ(NavMesh::cacheKey(stashed, {}), NavMesh::cacheKey(shown, {}));
  // Live colliders only (the synchronous build's input) lose the stashed sector.
  EXPECT_EQ(y.nav->gatherStaticGeometry({}, false).colliders, 4);
  // Under a root: only its tree.
  EXPECT_EQ(y.nav->gatherStaticGeometry({sector}).colliders, 2);
  // The stashed house still blocks the way.
  ASSERT_TRUE(y.nav->build(stashed));
  NavMeshHit hit;
  EXPECT_FALSE(y.nav->samplePosition({-12, 0, -12}, hit, 1.0f, NavMesh::kAllAreas));
  EXPECT_FALSE(y.nav->samplePosition({12, 0, 12}, hit, 0.8f, NavMesh::kAllAreas));
  // Other settings, other key.
  NavMeshBuildSettings wide;
  wide.agentRadius = 0.8f;
  EXPECT_NE(NavMesh::cacheKey(stashed, wide), NavMesh::cacheKey(stashed, {}));
}

// Built once, written to the data folder; a new process (nothing in memory) reads the file and
// answers the same paths without building.
TEST(NavMeshCacheTest, TheCacheFileRoundTripsToTheSamePaths) {
  TempDataDir dir("navcache-roundtrip");
  Yard y(false, dir.config());
  const NavMeshGeometry g = y.nav->gatherStaticGeometry();
  ASSERT_TRUE(y.nav->buildAsync(g, {}, "Yard"));
  ASSERT_TRUE(framesUntilReady(y.w, *y.nav));
  EXPECT_FALSE(y.nav->lastBuildFromCache());
  NavMeshPath built, loaded;
  EXPECT_TRUE(y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, built));
  const int tiles = y.nav->tileCount();
  const std::string file = y.nav->cacheFile("Yard", NavMesh::cacheKey(g, {}));
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  NavMesh::clearMemoryCache();
  ASSERT_TRUE(y.nav->buildAsync(g, {}, "Yard"));
  EXPECT_TRUE(y.nav->ready());  // at once, in the call
  EXPECT_TRUE(y.nav->lastBuildFromCache());
  EXPECT_EQ(y.nav->tileCount(), tiles);
  EXPECT_TRUE(y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, loaded));
  EXPECT_TRUE(samePath(built, loaded));
}

// Whatever happened to the file, the load never trusts it: it builds again, answers as a fresh
// build does, and writes a good file for the next time.
TEST(NavMeshCacheTest, ADamagedOrStaleCacheFileIsBuiltAgain) {
  TempDataDir dir("navcache-damaged");
  Yard y(false, dir.config());
  const NavMeshGeometry g = y.nav->gatherStaticGeometry();
  const std::string file = y.nav->cacheFile("Yard", NavMesh::cacheKey(g, {}));
  NavMeshPath fresh;
  ASSERT_TRUE(y.nav->build(g));
  y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, fresh);

  // A good file of this geometry, as bytes.
  auto goodFile = [&] {
    NavMesh::clearCache(y.w.engine());
    y.nav->buildAsync(g, {}, "Yard");
    framesUntilReady(y.w, *y.nav);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string good = goodFile();
  ASSERT_GT(good.size(), 100u);

  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"header only", [](std::string s) { return s.substr(0, 48); }},
      {"a byte flipped in a tile",
       [](std::string s) {
         s[s.size() / 2] ^= 0x5a;
         return s;
       }},
      {"a tile size grown",
       [](std::string s) {
         s.replace(48, 1, 1, char(0xff));
         s.replace(51, 1, 1, char(0x7f));
         return s;
       }},
      {"bytes after the end", [](std::string s) { return s + "xyz"; }},
      {"another format",
       [](std::string s) {
         s[8] = 9;
         return s;
       }},
      {"garbage", [](std::string s) { return std::string(s.size(), '\x41'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMesh::clearMemoryCache();
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(good); }
    ASSERT_TRUE(y.nav->buildAsync(g, {}, "Yard"));
    EXPECT_FALSE(y.nav->lastBuildFromCache());
    ASSERT_TRUE(framesUntilReady(y.w, *y.nav));
    NavMeshPath path;
    y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, path);
    EXPECT_TRUE(samePath(path, fresh));
    NavMesh::clearMemoryCache();
    y.nav->buildAsync(g, {}, "Yard");  // written again: loads
    EXPECT_TRUE(y.nav->lastBuildFromCache());
  }

  // Stale: the file under the same name holds another city's mesh.
  y.box("NewKiosk", {5, 1, -8}, {3, 2, 3});
  const NavMeshGeometry changed = y.nav->gatherStaticGeometry();
  NavMesh::clearMemoryCache();
  ASSERT_TRUE(y.nav->buildAsync(changed, {}, "Yard"));
  EXPECT_FALSE(y.nav->lastBuildFromCache());
  ASSERT_TRUE(framesUntilReady(y.w, *y.nav));
  NavMeshHit hit;
  EXPECT_FALSE(y.nav->samplePosition({5, 0, -8}, hit, 1.0f, NavMesh::kAllAreas));
}

// The build runs on worker threads: the call returns at once, queries and agents find no mesh
// (quietly) until every tile is in, then the agent that asked in the meantime sets off.
TEST(NavMeshAsyncTest, UntilTheTilesAreInThereIsNoPathThenAgentsSetOff) {
  Yard y(false);
  y.nav->setWorkerThreads(2);
  auto* agent = y.w.add<NavMeshAgent>("Walker");
  agent->transform().setPosition({-10, 0, -8});
  agent->speed = 5;
  EXPECT_FALSE(agent->setDestination({-10, 0, 8}));  // no mesh yet: kept for later
  ASSERT_TRUE(y.nav->buildAsync(y.nav->gatherStaticGeometry(), {}, {}, Vec3{-10, 0, -8}));
  EXPECT_TRUE(y.nav->building());
  EXPECT_FALSE(y.nav->ready());
  NavMeshPath path;
  EXPECT_FALSE(y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  NavMeshHit hit;
  EXPECT_FALSE(y.nav->samplePosition({3, 0, 3}, hit, 2.0f, NavMesh::kAllAreas));
  EXPECT_FALSE(agent->hasPath());
  ASSERT_TRUE(framesUntilReady(y.w, *y.nav));
  EXPECT_FALSE(y.nav->building());
  EXPECT_FLOAT_EQ(y.nav->buildProgress(), 1.0f);
  EXPECT_TRUE(y.nav->calculatePath({-10, 0, -8}, {-10, 0, 8}, NavMesh::kAllAreas, path));
  y.w.seconds(20);
  EXPECT_LT(distance(agent->transform().position(), {-10, 0, 8}), 0.5f);
  EXPECT_EQ(y.w.log().count(LogLevel::Warning), 0);
}

// Dropped half way (the scene went): the workers stop, nothing is installed, nothing written.
TEST(NavMeshAsyncTest, ACancelledBuildLeavesNoMeshAndNoFile) {
  TempDataDir dir("navcache-cancel");
  Yard y(false, dir.config());
  y.nav->setWorkerThreads(1);
  y.box("Field", {0, -0.5f, 140}, {200, 1, 200});  // thousands of small tiles: far from done
  const NavMeshGeometry g = y.nav->gatherStaticGeometry();
  NavMeshBuildSettings fine;
  fine.tileSize = 16;
  ASSERT_TRUE(y.nav->buildAsync(g, fine, "Yard"));
  y.nav->cancelBuild();
  EXPECT_FALSE(y.nav->building());
  y.w.frames(3);
  EXPECT_FALSE(y.nav->ready());
  EXPECT_FALSE(std::filesystem::exists(y.nav->cacheFile("Yard", NavMesh::cacheKey(g, fine))));
  // A new build after it goes through.
  y.nav->setWorkerThreads(0);
  ASSERT_TRUE(y.nav->buildAsync(g, fine, "Yard"));
  EXPECT_TRUE(framesUntilReady(y.w, *y.nav));
}

// A crowd with no room left says so once, not every frame the agent tries again.
TEST(NavMeshAgentTest, AFullCrowdWarnsOncePerAgent) {
  Yard y;
  for (int i = 0; i < 513; ++i) {  // one more than the crowd holds
    auto* a = y.w.add<NavMeshAgent>("Npc");
    a->warp({-18.0f + (i % 36), 0, -18.0f + (i / 36) * 0.5f});
  }
  y.w.frames(10);
  int lines = 0;
  for (const LogEntry& e : y.w.log().entries())
    if (e.message.find("could not join the crowd") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// A floor with a marked kerbside pad in the middle: an agent to whom the pad is dear walks round
// it, a plain one straight over it; a cost below 1 counts as 1, an unknown area name stays walkable.
TEST(NavMeshAgentTest, AnAreaMadeDearIsWalkedRoundByThatAgentOnly) {
  TestWorld w;
  auto box = [&](const char* name, Vec3 pos, Vec3 size) {
    auto* b = w.add<BoxCollider>(name);
    b->size = size;
    b->transform().setPosition(pos);
    return b;
  };
  box("Floor", {0, -0.5f, 0}, {40, 1, 30});
  box("Pad", {0, 0.075f, 0}, {10, 0.15f, 10})->object().addComponent<NavMeshArea>();
  auto* odd = box("Odd", {0, 0.075f, 12}, {4, 0.15f, 4})->object().addComponent<NavMeshArea>();
  odd->area = "Lawn";
  auto& nav = w.engine().service<NavMesh>();
  NavMesh::clearCache(w.engine());
  {
    LogCapture log;
    ASSERT_TRUE(nav.build());
    int said = 0;
    for (const LogEntry& e : log.entries()) said += e.message.find("Lawn") != std::string::npos;
    EXPECT_EQ(said, 1);
  }
  EXPECT_EQ(nav.areaAt({0, 0.15f, 0}), NavMesh::kSidewalk);
  EXPECT_EQ(nav.areaAt({0, 0.15f, 12}), NavMesh::kWalkable);

  struct Case {
    float cost;
    bool round;
  } cases[] = {{1.0f, false}, {0.2f, false}, {10.0f, true}};
  for (const Case& c : cases) {
    auto* agent = w.add<NavMeshAgent>("Walker");
    agent->setAreaCost(NavMesh::kSidewalk, c.cost);
    agent->speed = 6;
    agent->warp({-14, 0, 0});
    ASSERT_TRUE(agent->setDestination({14, 0, 0}));
    float widest = 0.0f;
    for (int i = 0; i < 80; ++i) {
      w.seconds(0.1f);
      const Vec3 p = agent->transform().position();
      if (std::fabs(p.x) < 3.0f) widest = std::max(widest, std::fabs(p.z));
    }
    EXPECT_LT(distance(agent->transform().position(), {14, 0, 0}), 1.0f) << c.cost;
    if (c.round)
      EXPECT_GT(widest, 5.0f) << "round the pad at cost " << c.cost;
    else
      EXPECT_LT(widest, 1.0f) << "over the pad at cost " << c.cost;
    EXPECT_EQ(agent->areaCost(NavMesh::kSidewalk), std::max(c.cost, 1.0f));
    w.engine().destroyImmediate(&agent->object());
  }
}
