#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

float pathLength(const NavMeshPath& p) {
  float d = 0;
  for (size_t i = 1; i < p.corners.size(); ++i) d += distance(p.corners[i - 1], p.corners[i]);
  return d;
}

// A 40 m floor with a wall across the middle (a gap at +x), a pond, and an island.
struct Yard {
  TestWorld w;
  NavMesh* nav;
  explicit Yard(bool buildNow = true) {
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
