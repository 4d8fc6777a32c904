/*
 * Checks the debug sphere pool: 25 requests leave 20 live spheres, and an expired slot serves a
 * later one.
 */
#include <gtest/gtest.h>

#include "controls_camera/CameraInstance.h"
#include "controls_camera/DebugDraw.h"
#include "engine/testing/TestWorld.h"

using Game::Character::Utils::CameraInstance;
using Game::Character::Utils::DebugDraw;

TEST(CameraDebugDraw, SpheresLiveTheirFramesInAPoolOfTwenty) {
  vg::TestWorld world;
  DebugDraw::Enabled = true;
  for (int i = 0; i < 25; ++i) DebugDraw::Sphere({float(i), 0, 0}, 0.5f, vg::Color::red(), 10 + i);
  auto* draw = CameraInstance::CreateInstance<DebugDraw>("DebugDraw");
  EXPECT_EQ(draw->object().name(), "DebugDraw");
  EXPECT_EQ(draw->ActiveCount(), 20);
  EXPECT_EQ(draw->transform().children().size(), 20u);

  // The pool is full, so this sphere takes over a used slot. The others had at least 10 frames to
  // live and outlast the two below.
  DebugDraw::Sphere({}, 1, vg::Color::green(), 1);
  world.frames(1);  // 1 -> 0: still shown
  world.frames(1);  // below 0: hidden, its slot reusable
  EXPECT_EQ(draw->ActiveCount(), 19);
  DebugDraw::Sphere({}, 1, vg::Color::green(), 5);
  EXPECT_EQ(draw->ActiveCount(), 20);
  EXPECT_EQ(draw->transform().children().size(), 20u);
}
