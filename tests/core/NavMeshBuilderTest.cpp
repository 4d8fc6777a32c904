#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/NavMeshBuilder.h"
#include "core/StashManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/testing/TestWorld.h"

namespace {

std::string dataDir(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("vigil-") + name + "-" + std::to_string(::getpid())))
      .string();
}

vg::EngineConfig shippedWithData(const std::string& dir) {
  vg::EngineConfig c = vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR);
  c.dataDir = dir;
  return c;
}

// Frames until the mesh is in and its file written; the workers take real time.
template <class FrameFn>
int framesUntilReady(vg::NavMesh& nav, FrameFn frame) {
  int frames = 0;
  for (; frames < 20000 && (!nav.ready() || nav.savingCache()); ++frames) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

// Street corners at the far ends of the city, put on the mesh.
bool pathAcross(vg::NavMesh& nav, vg::NavMeshPath& path) {
  vg::NavMeshHit a, b;
  if (!nav.samplePosition({-300, 0, -300}, a, 40.0f, vg::NavMesh::kAllAreas) ||
      !nav.samplePosition({300, 0, 250}, b, 40.0f, vg::NavMesh::kAllAreas))
    return false;
  return nav.calculatePath(a.position, b.position, vg::NavMesh::kAllAreas, path);
}

// The demo city with the camera at its south-west corner (the far sectors go to the stash) and
// a builder for it, built once from an empty data folder.
struct BuiltCity {
  std::string dir = dataDir("navbuilder-city");
  vg::TestWorld world{shippedWithData(dir)};
  vg::SceneObject* city = nullptr;
  NavMeshBuilder* builder = nullptr;
  vg::NavMesh* nav = nullptr;
  uint64_t keyAllShown = 0;
  int collidersAllShown = 0;
  bool readyAfterFirstFrame = true;
  bool buildingAfterFirstFrame = false;
  int framesToReady = 0;

  BuiltCity() {
    vg::log::setLevel(vg::LogLevel::Warning);
    std::filesystem::remove_all(dir);
    auto* camera = world.create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({-250, 2, -250});
    if (vg::SceneObject* prototype = world.engine().templates().get("City"))
      city = world.engine().instantiate(*prototype);
    nav = &world.engine().service<vg::NavMesh>();
    vg::NavMesh::clearMemoryCache();
    // Before the first frame nothing is stashed yet.
    const vg::NavMeshGeometry all = nav->gatherStaticGeometry({city}, true);
    keyAllShown = vg::NavMesh::cacheKey(all, {});
    collidersAllShown = all.colliders;
    builder = world.add<NavMeshBuilder>("NavMeshBuilder");
    builder->Focus = camera;
    world.frames(1);
    readyAfterFirstFrame = nav->ready();
    buildingAfterFirstFrame = nav->building();
    framesToReady = framesUntilReady(*nav, [&] { world.frames(1); });
  }
  ~BuiltCity() {
    vg::log::setLevel(vg::LogLevel::Info);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

class NavMeshBuilderCityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared = new BuiltCity(); }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }
  static BuiltCity* shared;
  BuiltCity& c = *shared;
};
BuiltCity* NavMeshBuilderCityTest::shared = nullptr;

TEST_F(NavMeshBuilderCityTest, TheFirstFrameDoesNotWaitForTheBuild) {
  EXPECT_FALSE(c.readyAfterFirstFrame);
  EXPECT_TRUE(c.buildingAfterFirstFrame);
  EXPECT_GT(c.framesToReady, 0);
  EXPECT_TRUE(c.nav->ready());
  EXPECT_TRUE(c.builder->IsReady());
  EXPECT_FALSE(c.nav->lastBuildFromCache());
}

// The stash has put most sectors away by now: the builder still takes their colliders (found
// from the stash's city root), so the key is the one of the city with everything shown.
TEST_F(NavMeshBuilderCityTest, TheGeometryIsTheSameWhateverTheStashHides) {
  ASSERT_NE(StashManager::Instance(), nullptr);
  const vg::NavMeshGeometry now = c.nav->gatherStaticGeometry({c.city}, true);
  EXPECT_EQ(now.colliders, c.collidersAllShown);
  EXPECT_EQ(vg::NavMesh::cacheKey(now, {}), c.keyAllShown);
  EXPECT_GT(c.collidersAllShown, 1000);
  // The live colliders alone are far fewer (this was the mesh's input before).
  EXPECT_LT(c.nav->gatherStaticGeometry({c.city}, false).colliders, c.collidersAllShown * 3 / 4);
}

TEST_F(NavMeshBuilderCityTest, APathCrossesTheCity) {
  vg::NavMeshPath path;
  ASSERT_TRUE(pathAcross(*c.nav, path));
  EXPECT_EQ(path.status, vg::NavMeshPathStatus::PathComplete);
  EXPECT_GT(path.corners.size(), 3u);
  // Through a stashed sector: a prop in the north-east is far from the camera.
  vg::NavMeshHit hit;
  EXPECT_TRUE(c.nav->samplePosition({300, 0, 250}, hit, 40.0f, vg::NavMesh::kAllAreas));
}

// A second start (the next run of the game) reads the file the first one wrote: ready in the
// builder's own call, with the same paths.
TEST_F(NavMeshBuilderCityTest, TheNextLoadReadsTheCacheFile) {
  vg::NavMeshPath built, loaded;
  ASSERT_TRUE(pathAcross(*c.nav, built));
  const std::string file = c.dir + "/navcache/" + c.world.scene().name() + ".nav";
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  vg::NavMesh::clearMemoryCache();
  c.builder->Build();
  EXPECT_TRUE(c.nav->ready());
  EXPECT_TRUE(c.nav->lastBuildFromCache());
  ASSERT_TRUE(pathAcross(*c.nav, loaded));
  ASSERT_EQ(loaded.corners.size(), built.corners.size());
  for (size_t i = 0; i < built.corners.size(); ++i)
    EXPECT_TRUE(vg::approxEqual(loaded.corners[i], built.corners[i], 1e-4f)) << i;
}

// The Game scene brings its builder: from an empty data folder the first frame comes back
// without the mesh, an agent asking the way waits quietly, and the mesh arrives while the game
// runs.
TEST(NavMeshBuilderGameTest, TheGameSceneBuildsTheMeshWhileItRuns) {
  const std::string dir = dataDir("navbuilder-game");
  std::filesystem::remove_all(dir);
  vg::log::setLevel(vg::LogLevel::Warning);
  vg::NavMesh::clearMemoryCache();
  {
    vg::LogCapture log;
    auto engine = std::make_unique<vg::Engine>(shippedWithData(dir));
    engine->scenes().loadScene("Game");
    engine->frame(1.0f / 60.0f);
    ASSERT_NE(engine->findObjectOfType<NavMeshBuilder>(), nullptr);
    vg::NavMesh& nav = engine->service<vg::NavMesh>();
    EXPECT_FALSE(nav.ready());
    EXPECT_TRUE(nav.building());
    vg::NavMeshPath path;
    EXPECT_FALSE(nav.calculatePath({3, 0, 20}, {3, 0, 60}, vg::NavMesh::kAllAreas, path));
    EXPECT_GT(framesUntilReady(nav, [&] { engine->frame(1.0f / 60.0f); }), 0);
    ASSERT_TRUE(nav.ready());
    EXPECT_TRUE(pathAcross(nav, path));
    EXPECT_TRUE(std::filesystem::exists(dir + "/navcache/Game.nav"));
    EXPECT_FALSE(log.contains("Navigation mesh: the cached tiles do not fit"));
  }
  vg::log::setLevel(vg::LogLevel::Info);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
