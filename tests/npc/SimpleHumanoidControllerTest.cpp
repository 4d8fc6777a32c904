#include <gtest/gtest.h>

#include <cmath>

#include "NpcWorld.h"
#include "engine/anim/Animator.h"
#include "npc/SimpleHumanoidController.h"

namespace {

using npc_test::NpcWorld;

class SimpleBrainTest : public ::testing::Test, protected NpcWorld {};

TEST(SimpleBrainTurning, TurnsTowardThePointAndStopsOnceFacingIt) {
  vg::TestWorld world;
  vg::SceneObject* o = world.create("Body");
  vg::Transform& t = o->transform();
  struct Case {
    vg::Vec3 point;
    float rotateSpeed, dt;
    float expectedYaw;  // degrees, after one step from facing +z
  };
  // Behind: misalignment 1, so one step turns rotateSpeed x dt of the way.
  for (const Case& c : {Case{{0, 0, -10}, 1.0f, 0.5f, 90.0f}, Case{{10, 0, 0}, 1.0f, 1.0f, 90.0f},
                        Case{{0, 5, 10}, 3.0f, 1.0f, 0.0f}}) {
    t.setRotation(vg::Quat::identity());
    SimpleHumanoidController::LerpLookToPoint(t, c.point, c.rotateSpeed, c.dt);
    const vg::Vec3 f = t.forward();
    const float yaw = std::fabs(std::atan2(f.x, f.z) * 180.0f / 3.14159265f);
    EXPECT_NEAR(yaw, c.expectedYaw, 0.5f) << c.point.x << "," << c.point.z;
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
  }
}

// No navigation mesh anywhere: the quiet brain turns in place toward its
// point and walks by its animation, and nothing is logged on the way.
TEST_F(SimpleBrainTest, WithoutANavigationMeshTheBodyTurnsToItsPointWithoutLogging) {
  HumanoidNPC* npc = spawn("NpcCivilian", {0, 0, 0});
  world.frames(2);
  world.log().clear();
  auto* brain = dynamic_cast<SimpleHumanoidController*>(npc->CurrentController());
  ASSERT_NE(brain, nullptr);
  EXPECT_FALSE(brain->IsMoving());
  EXPECT_FALSE(npc->NPCAnimator->getBool("Walk"));
  brain->SetMovePoint({0, 0, -20});
  world.seconds(2.0f);
  EXPECT_TRUE(brain->IsMoving());
  EXPECT_TRUE(npc->NPCAnimator->getBool("Walk"));
  EXPECT_LT(npc->transform().forward().z, -0.95f);
  EXPECT_LT(npc->transform().position().z, -0.5f);  // the walk's root motion carries it
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
  EXPECT_EQ(world.log().count(vg::LogLevel::Warning), 0);
}

}  // namespace
