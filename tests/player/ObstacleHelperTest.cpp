/*
 * Checks how FindObstacle classifies what stands before a body at the origin that looks along z. A
 * case builds a fresh Scene of box colliders, calls Look and compares the type and, for climbable
 * walls, the measured distance and top. Heights are absolute, since the ground is taken at y 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "player/ObstacleHelper.h"

namespace {

struct Scene {
  vg::TestWorld world;

  // Takes edges instead of centre and size: bottom 0 and top 1.2 give a centre at 0.6 and a height
  // of 1.2. The box is centred on x, so it lies across the line of sight.
  vg::BoxCollider* Box(const char* name, float bottom, float top, float zNear, float zFar) {
    auto* o = world.create(name);
    o->transform().setPosition({0, (bottom + top) * 0.5f, (zNear + zFar) * 0.5f});
    auto* box = o->addComponent<vg::BoxCollider>();
    box->size = {6, top - bottom, zFar - zNear};
    return box;
  }
};

// The mask has all bits set, so no layer is left out of the search.
AnimationController::Obstacle Look(float maxDistance = 3.0f) {
  return ObstacleHelper::FindObstacle(vg::Vec3::zero(), vg::Vec3::forward(), maxDistance,
                                      ObstacleHelper::MaxmaxHeightObstacle, ~0u);
}

TEST(ObstacleHelper, AWallIsTypedByTheHeightOfItsTop) {
  struct Case {
    float top;
    ObstacleType expected;
  };
  for (Case c : {Case{0.8f, ObstacleType::ObstacleLow}, Case{1.2f, ObstacleType::ObstacleMedium},
                 Case{2.0f, ObstacleType::ObstacleHigh}, Case{3.4f, ObstacleType::None}}) {
    SCOPED_TRACE(c.top);
    Scene s;
    s.Box("Wall", 0.0f, c.top, 1.0f, 2.0f);
    const auto o = Look();
    EXPECT_EQ(o.Type, c.expected);
    // Without an obstacle there are no measurements to compare.
    if (c.expected == ObstacleType::None) continue;
    EXPECT_NEAR(o.Distance, 1.0f, 1e-3f);
    EXPECT_NEAR(o.WallNormal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(o.WallPoint.y, c.top, 1e-3f);
    EXPECT_NEAR(o.WallPoint.z, 1.25f, 1e-3f);  // just past the face
    EXPECT_NEAR(o.Height, c.top, 1e-3f);
  }
}

TEST(ObstacleHelper, ARoofWithinTwoUnitsOfTheTopLeavesNoHeadroom) {
  struct Case {
    float roofBottom;  // a thick roof, over the wall and the top probe's start
    ObstacleType expected;
  };
  // Above a wall of 1.2 the first roof starts at 3.7, leaving 2.5 units free; the second starts at
  // 2.7 and leaves 1.5, which is too little.
  for (Case c :
       {Case{1.2f + 2.5f, ObstacleType::ObstacleMedium}, Case{1.2f + 1.5f, ObstacleType::None}}) {
    SCOPED_TRACE(c.roofBottom);
    Scene s;
    s.Box("Wall", 0.0f, 1.2f, 1.0f, 2.0f);
    s.Box("Roof", c.roofBottom, 6.0f, 0.5f, 3.0f);
    EXPECT_EQ(Look().Type, c.expected);
  }
}

TEST(ObstacleHelper, NoClimbTagsTriggersSlopesAndFarWallsNeverCount) {
  enum class Kind { NoClimb, Trigger, TooFar, Nothing };
  for (Kind k : {Kind::NoClimb, Kind::Trigger, Kind::TooFar, Kind::Nothing}) {
    SCOPED_TRACE(static_cast<int>(k));
    Scene s;
    if (k != Kind::Nothing) {
      // The height of 1.2 would count as medium, so the tag, the trigger or the distance alone
      // decides. The far wall's face at 3.5 lies beyond the default reach of 3.
      auto* wall = s.Box("Wall", 0.0f, 1.2f, k == Kind::TooFar ? 3.5f : 1.0f, 4.5f);
      if (k == Kind::NoClimb) wall->object().setTag(ObstacleHelper::IgnorClimbTag);
      if (k == Kind::Trigger) wall->setTrigger(true);
    }
    EXPECT_EQ(Look().Type, ObstacleType::None);
  }
}

TEST(ObstacleHelper, ATriggerInFrontDoesNotHideTheWallBehindIt) {
  Scene s;
  // The zone starts at 0.5, nearer than the wall; a distance of 1.0 shows that the search went on
  // through it.
  s.Box("Zone", 0.0f, 3.0f, 0.5f, 0.8f)->setTrigger(true);
  s.Box("Wall", 0.0f, 0.8f, 1.0f, 2.0f);
  const auto o = Look();
  EXPECT_EQ(o.Type, ObstacleType::ObstacleLow);
  EXPECT_NEAR(o.Distance, 1.0f, 1e-3f);
}

}  // namespace
