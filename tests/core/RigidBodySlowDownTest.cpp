/*
 * Checks how RigidBodySlowDown keeps a child body near its main body, by setting velocities or
 * positions and calling update directly. Gravity is off on both bodies and no physics step runs
 * between a change and its check, so the component alone accounts for the result.
 */
#include <gtest/gtest.h>

#include "core/RigidBodySlowDown.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

class SlowDownTest : public ::testing::Test {
 protected:
  SlowDownTest() {
    parent = world.create("Parent");
    parent->addComponent<vg::SphereCollider>();
    mainBody = parent->addComponent<vg::Rigidbody>();
    mainBody->setUseGravity(false);
    child = world.create("Cape", parent);
    // Two metres behind the parent; this becomes the start distance that the limits are measured
    // from.
    child->transform().setLocalPosition({0, 0, -2});
    child->addComponent<vg::SphereCollider>();
    childBody = child->addComponent<vg::Rigidbody>();
    childBody->setUseGravity(false);
    slow = child->addComponent<RigidBodySlowDown>();
    slow->MainRigidbody = mainBody;
    world.frames(1);
  }
  vg::TestWorld world;
  vg::SceneObject *parent = nullptr, *child = nullptr;
  vg::Rigidbody *mainBody = nullptr, *childBody = nullptr;
  RigidBodySlowDown* slow = nullptr;
};

TEST_F(SlowDownTest, AChildRunningAwayFasterThanMaxSpeedTakesTheMainBodysVelocity) {
  mainBody->setVelocity({1, 0, 0});
  childBody->setVelocity({1, 0, 2.9f});  // 2.9 m/s relative: kept
  slow->update();
  EXPECT_FLOAT_EQ(childBody->velocity().z, 2.9f);
  childBody->setVelocity({1, 0, 3.1f});
  slow->update();
  EXPECT_FLOAT_EQ(childBody->velocity().z, 0.0f);
  EXPECT_FLOAT_EQ(childBody->velocity().x, 1.0f);
}

TEST_F(SlowDownTest, AChildFartherThanOneAndAHalfTimesItsStartDistanceIsPulledBackOntoTheLine) {
  EXPECT_NEAR(slow->StartDistance(), 2.0f, 1e-4f);
  childBody->setPosition({0, 0, -2.9f});  // 1.45 x: left alone
  slow->update();
  EXPECT_NEAR(child->transform().position().z, -2.9f, 1e-4f);
  // The length of (0, 3, -4) is 5, which is 2.5 times 2. The child returns to distance 2 in the
  // same direction, near (0, 1.2, -1.6), so y / z stays -0.75.
  childBody->setPosition({0, 3.0f, -4.0f});  // 2.5 x
  slow->update();
  const vg::Vec3 p = childBody->position();
  EXPECT_NEAR(p.length(), 2.0f, 1e-3f);
  EXPECT_NEAR(p.y / p.z, 3.0f / -4.0f, 1e-3f);
}

}  // namespace
