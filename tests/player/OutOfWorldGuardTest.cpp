/*
 * Lets a hero drop off the edge of a small ground and checks that OutOfWorldGuard puts him back
 * once, at the nearest street point or, without such points, at the nearest place over the sector
 * grid. Edge builds either variant, and the tests then run the simulation and read the position,
 * the rescue count and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SectorManager.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/OutOfWorldGuard.h"

namespace {

// A 100 m square of ground with nothing around it, and a body that walked off its edge.
struct Edge {
  vg::TestWorld world;
  vg::SceneObject* body = nullptr;
  OutOfWorldGuard* guard = nullptr;

  explicit Edge(bool streetPoints) {
    vg::SceneObject* ground = world.create("Ground");
    ground->setLayer(vg::layers::nameToLayer("Terrain"));
    // The box is one unit thick, so its top lies at y 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<vg::BoxCollider>()->setSize({100, 1, 100});
    if (streetPoints) {
      vg::SceneObject* city = world.create("City");
      vg::SceneObject* points = world.create("Points", city);
      world.create("Hospital", points)->transform().setPosition({30, 0.15f, 10});
      world.create("Station", points)->transform().setPosition({-40, 0.15f, -30});
    } else {
      auto* grid = world.add<SectorManager>("SectorManager");
      grid->SectorSize = 25;
      // Four sectors of 25 make 100, the side of the ground.
      grid->SectorLineCount = 4;  // the grid covers the ground
    }
    body = world.create("Hero");
    // The ground ends at x 50, so he starts over nothing and falls at once.
    body->transform().setPosition({60, 1, 5});
    body->addComponent<vg::BoxCollider>()->setSize({0.6f, 1.8f, 0.6f});
    body->addComponent<vg::Rigidbody>()->setFreezeRotation(true);
    guard = world.add<OutOfWorldGuard>("OutOfWorldGuard");
    guard->Target = body;
  }
};

TEST(OutOfWorldGuard, AHeroFallenOffTheEdgeIsBroughtBackOnceAndStaysOnTheGround) {
  struct Case {
    bool streetPoints;
    float x, z;  // where he is put down
  };
  // From (60, 5) the hospital at (30, 10) is about 30 away and the station over 100. In the grid
  // case he lands one unit inside the edge at 50, with z unchanged.
  for (Case c : {Case{true, 30, 10}, Case{false, 49, 5}}) {
    SCOPED_TRACE(c.streetPoints ? "nearest street point" : "nearest place over the grid");
    Edge e(c.streetPoints);
    float lowest = 1.0f;
    for (int i = 0; i < 5 * 60; ++i) {
      e.world.frames(1);
      // Sampled after each frame, since the rescue lifts him again and the final position would
      // hide how deep he fell.
      lowest = std::min(lowest, e.body->transform().position().y);
    }
    EXPECT_LT(lowest, e.guard->KillHeight + 1.0f) << "he never fell";
    EXPECT_GT(lowest, e.guard->KillHeight - 5.0f) << "brought back too late";
    EXPECT_EQ(e.guard->Rescues(), 1);
    const vg::Vec3 p = e.body->transform().position();
    EXPECT_NEAR(p.x, c.x, 0.3f);
    EXPECT_NEAR(p.z, c.z, 0.3f);
    // The body is 1.8 tall and kept upright, so its centre rests at 0.9.
    EXPECT_NEAR(p.y, 0.9f, 0.3f) << "not standing on the ground";
    int lines = 0;
    for (const vg::LogEntry& entry : e.world.log().entries())
      if (entry.message.find("fell out of the world") != std::string::npos) ++lines;
    // One rescue writes one line, not one for each frame below the limit.
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(e.world.log().contains("Out of sector net"));
  }
}

TEST(OutOfWorldGuard, ABodyOnTheGroundOrAboveTheKillHeightIsLeftAlone) {
  Edge e(true);
  e.body->transform().setPosition({45, 0.1f, 45});
  // The rigidbody is moved along with the transform, so that the physics does not go on from the
  // old place beyond the edge.
  e.body->getComponent<vg::Rigidbody>()->setPosition({45, 0.1f, 45});
  e.world.seconds(2.0f);
  EXPECT_EQ(e.guard->Rescues(), 0);
  EXPECT_NEAR(e.body->transform().position().x, 45.0f, 0.1f);
}

}  // namespace
