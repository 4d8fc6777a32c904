/*
 * Checks easing curves as plain functions, then tweens stepped by the frames of a test world. A
 * tween is started by a static call that returns a handle. The handle sets ease, delay, loops and
 * callbacks before the next frames run, and later tells whether the tween is still active. Most
 * expected values use linear easing, so they are simply the share of the duration that has passed.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
  // Walks the enum by number from 0 to OutElastic, so a curve added after OutElastic is covered
  // only if this bound moves with it.
  for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
    EXPECT_NEAR(ease(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
    EXPECT_NEAR(ease(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
  }
  struct Case {
    Ease e;
    // t is the input and v the expected output, as in InQuad: 0.5 * 0.5 = 0.25.
    float t, v;
  } cases[] = {{Ease::Linear, 0.3f, 0.3f},
               {Ease::InQuad, 0.5f, 0.25f},
               {Ease::OutQuad, 0.5f, 0.75f},
               {Ease::InOutCubic, 0.5f, 0.5f},
               {Ease::InCubic, 0.5f, 0.125f}};
  for (const auto& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.v, 1e-5f);
  EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST(TweenTest, MoveEasesToTheTargetThenCompletesOnce) {
  TestWorld world;
  SceneObject* o = world.create("Box");
  int done = 0;
  auto t = Tween::move(o->transform(), {0, 4, 0}, 1.0f);
  t->setEase(Ease::Linear).onComplete([&] { ++done; });
  world.frames(5, 0.1f);
  EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-4f);
  // Runs half a second past the end, to show that the box stays at 4 and the callback does not
  // fire again.
  world.frames(10, 0.1f);
  EXPECT_FLOAT_EQ(o->transform().position().y, 4.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->active());
}

TEST(TweenTest, DelayPauseAndKill) {
  TestWorld world;
  // The tween yields values from 0 to 10, so -1 can only mean that the setter has not been called
  // yet.
  float v = -1.0f;
  auto t = Tween::value(0.0f, 10.0f, 1.0f, [&](float x) { v = x; });
  t->setEase(Ease::Linear).setDelay(0.5f);
  world.frames(4, 0.1f);
  EXPECT_EQ(v, -1.0f) << "still in its delay";
  world.frames(3, 0.1f);
  // 0.7 s have passed, 0.5 of them as delay. The remaining 0.2 s of a 1 s tween from 0 to 10 give
  // 2.
  EXPECT_NEAR(v, 2.0f, 1e-3f);
  t->pause();
  world.frames(5, 0.1f);
  EXPECT_NEAR(v, 2.0f, 1e-3f);
  t->play();
  bool completed = false;
  t->onComplete([&] { completed = true; });
  // With true, the kill jumps to the end value and runs the completion callback, even though the
  // tween was only a fifth of the way.
  t->kill(true);
  EXPECT_FLOAT_EQ(v, 10.0f);
  EXPECT_TRUE(completed);
}

TEST(TweenTest, YoyoLoopsComeBackAndCountEachLoop) {
  TestWorld world;
  SceneObject* o = world.create("Pulse");
  int loops = 0;
  auto t = Tween::scale(o->transform(), {2, 2, 2}, 0.5f);
  t->setEase(Ease::Linear).setLoops(2, LoopType::Yoyo).onLoop([&] { ++loops; });
  world.frames(5, 0.1f);
  EXPECT_NEAR(o->transform().localScale().x, 2.0f, 1e-4f);
  world.frames(5, 0.1f);
  EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4f);
  // Two legs of 0.5 s take the scale from 1 to 2 and back. Only the turn between them counts as a
  // loop; the end of the last leg does not.
  EXPECT_EQ(loops, 1);
  EXPECT_FALSE(t->active());
}

TEST(TweenTest, PathVisitsItsPointsAtEvenSpeed) {
  TestWorld world;
  SceneObject* o = world.create("Walker");
  // The object's own position, the origin, is the start of the path, so the two listed points make
  // two legs of 2 m.
  auto t = Tween::path(o->transform(), {{0, 0, 2}, {2, 0, 2}}, 2.0f);
  t->setEase(Ease::Linear);
  world.frames(5, 0.2f);  // half way along 4 m: the corner
  EXPECT_LT((o->transform().position() - Vec3{0, 0, 2}).length(), 1e-3f);
  world.frames(5, 0.2f);
  EXPECT_LT((o->transform().position() - Vec3{2, 0, 2}).length(), 1e-3f);
}

TEST(TweenTest, UnscaledRunsWhilePausedAndDestroyedTargetsEndQuietly) {
  TestWorld world;
  SceneObject* a = world.create("A");
  SceneObject* b = world.create("B");
  Time::setTimeScale(0.0f);
  auto ui = Tween::moveLocal(a->transform(), {1, 0, 0}, 0.5f);
  ui->setUnscaled(true);
  auto game = Tween::moveLocal(b->transform(), {1, 0, 0}, 0.5f);
  // One second of unscaled time is enough for the 0.5 s tween, while the scaled one gets no time
  // at all.
  world.frames(10, 0.1f);
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(b->transform().localPosition().x, 0.0f);
  Time::setTimeScale(1.0f);
  world.engine().destroy(b);
  world.frames(3, 0.1f);
  EXPECT_FALSE(game->active());
  // Both are gone from the system by now: one finished, the other lost its target.
  EXPECT_EQ(world.engine().service<TweenSystem>().count(), 0u);
}

TEST(TweenTest, KillAllForOneObject) {
  TestWorld world;
  SceneObject* a = world.create("A");
  Tween::move(a->transform(), {1, 0, 0}, 1.0f);
  Tween::scale(a->transform(), {2, 2, 2}, 1.0f);
  // A delayed call belongs to no object, so it is neither counted nor ended by killing the tweens
  // of one.
  auto other = Tween::delayedCall(0.3f, [] {});
  EXPECT_EQ(Tween::killAll(*a), 2);
  EXPECT_TRUE(other->active());
}

}  // namespace
