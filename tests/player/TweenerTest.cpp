/*
 * Checks the shared tweener that moves and turns transforms over fixed physics steps. Each test
 * opens its own world, starts tweens through Tweener::Instance, advances an exact number of steps
 * and then compares the transform, the callbacks and the count of running tweens. Nothing moves
 * until a step runs, so the order of starting, destroying and stepping matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls_camera/CameraInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/testing/TestWorld.h"
#include "player/Tweener.h"

namespace {

// Rounds to the nearest step, because the float quotient can land just below a whole number and a
// plain cast would lose a step. With a 0.02 s step, 0.5 s gives 25.
int StepsFor(float seconds) {
  return static_cast<int>(std::lround(seconds / vg::Time::fixedDeltaTime()));
}

TEST(Tweener, MadeOnFirstUseUnderTheCameraRoot) {
  vg::TestWorld world;
  // Must come before Instance, which creates the tweener; Current only looks it up.
  EXPECT_EQ(Tweener::Current(), nullptr);
  Tweener& tweener = Tweener::Instance();
  EXPECT_EQ(tweener.object().name(), "Tweener");
  ASSERT_NE(tweener.transform().parent(), nullptr);
  EXPECT_EQ(tweener.transform().parent()->object().name(), "GameCamera");
  EXPECT_EQ(&Tweener::Instance(), &tweener);
  EXPECT_EQ(Tweener::Current(), &tweener);
}

TEST(Tweener, ZeroLengthTweenArrivesOnItsFirstStep) {
  vg::TestWorld world;
  auto* box = world.create("Box");
  int finished = 0;
  Tweener::Instance().MoveTo(box->transform(), {1.0f, 2.0f, 3.0f}, 0.0f, [&] { ++finished; });
  Tweener::Instance().RotateTo(box->transform(), vg::Quat::euler(0.0f, 90.0f, 0.0f), 0.0f);
  world.fixedSteps(1);
  EXPECT_EQ(box->transform().position(), vg::Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_LT(vg::Quat::angle(box->transform().rotation(), vg::Quat::euler(0.0f, 90.0f, 0.0f)),
            0.01f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Tweener::Instance().RunningCount(), 0);
  // Further steps show that a finished tween is gone and its callback does not run again.
  world.fixedSteps(3);
  EXPECT_EQ(finished, 1);
}

TEST(Tweener, TwoTweensOnOneTransformBothApply) {
  vg::TestWorld world;
  auto* box = world.create("Box");
  Tweener& tweener = Tweener::Instance();
  world.fixedSteps(1);
  int moved = 0, turned = 0;
  const vg::Quat target = vg::Quat::euler(0.0f, 90.0f, 0.0f);
  tweener.MoveTo(box->transform(), {10.0f, 0.0f, 0.0f}, 1.0f, [&] { ++moved; });
  tweener.RotateTo(box->transform(), target, 1.0f, [&] { ++turned; });
  EXPECT_EQ(tweener.RunningCount(), 2);

  world.fixedSteps(StepsFor(0.5f));
  EXPECT_NEAR(box->transform().position().x, 5.0f, 1e-3f);
  // Halfway through the 90 degree turn, 45 degrees are left to the target.
  EXPECT_NEAR(vg::Quat::angle(box->transform().rotation(), target), 45.0f, 0.05f);
  EXPECT_EQ(moved + turned, 0);

  // The extra step covers summed step times that fall just short of one second.
  world.fixedSteps(StepsFor(0.5f) + 1);
  EXPECT_NEAR(box->transform().position().x, 10.0f, 1e-4f);
  EXPECT_LT(vg::Quat::angle(box->transform().rotation(), target), 0.01f);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(tweener.RunningCount(), 0);
}

TEST(Tweener, ACallbackMayChainTheNextMoveAndAGoneObjectIsDropped) {
  vg::TestWorld world;
  auto* box = world.create("Box");
  auto* gone = world.create("Gone");
  Tweener& tweener = Tweener::Instance();
  bool goneFinished = false;
  tweener.MoveTo(gone->transform(), {5.0f, 0.0f, 0.0f}, 1.0f, [&] { goneFinished = true; });
  // This callback starts a tween while the tweener is still working through its step, so the list
  // of tweens must tolerate growing at that point.
  tweener.MoveTo(box->transform(), {1.0f, 0.0f, 0.0f}, 0.0f, [&] {
    tweener.MoveTo(box->transform(), {1.0f, 4.0f, 0.0f}, 0.0f);
  });
  world.engine().destroyImmediate(gone);

  world.fixedSteps(1);
  EXPECT_EQ(box->transform().position(),
            vg::Vec3(1.0f, 0.0f, 0.0f));  // the chained move waits a step
  // The one left is the chained move: the destroyed object's tween was dropped without calling its
  // callback.
  EXPECT_EQ(tweener.RunningCount(), 1);
  world.fixedSteps(1);
  EXPECT_EQ(box->transform().position(), vg::Vec3(1.0f, 4.0f, 0.0f));
  EXPECT_EQ(tweener.RunningCount(), 0);
  EXPECT_FALSE(goneFinished);
}

}  // namespace
