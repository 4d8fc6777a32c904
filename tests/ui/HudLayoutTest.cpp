// The in-game HUD of the packaged "Game" scene keeps to the screen's corners
// and edges on a 16:9 screen and on a wide phone.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// Throws instead of returning an empty rectangle, so a renamed or moved HUD object fails the test
// with its path and does not slip through the comparisons as zeros.
vg::Rect screenRectOf(vg::Engine& engine, const std::string& path) {
  vg::SceneObject* o = engine.find(path);
  if (!o) throw std::runtime_error("no object " + path);
  auto* rect = o->getComponent<vg::RectTransform>();
  if (!rect) throw std::runtime_error("no rect on " + path);
  return rect->screenRect();
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlap(const vg::Rect& a, const vg::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(HudLayout, TheMenuButtonSitsInTheTopLeftCornerAndTheBarsAtTheTopEdge) {
  vg::log::setLevel(vg::LogLevel::Warning);
  vg::TestWorld world;
  BaseProfile::StoreValue(true, "PerformanceDetected");
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  world.frames(2);
  struct Size {
    int width, height;
  } sizes[] = {{1280, 720}, {2340, 1080}};
  // The limits below are fractions of the width or height, so the same checks serve both screens.
  for (const Size& s : sizes) {
    // The order matters: the new size is set, a frame lets the interface take it up, and
    // ensureLayout finishes the layout before any rectangle is read. Otherwise the values could
    // belong to the previous size.
    world.engine().platform().setScreenSize(s.width, s.height);
    world.frames(1);
    world.engine().service<vg::UiSystem>().ensureLayout();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);

    const vg::Rect menu = screenRectOf(world.engine(), "HUD/HudPanel/MenuButton");
    // A clear margin from the top and left edges, and no farther in than a corner button.
    EXPECT_GE(menu.xMin(), 0.01f * h) << at;
    // Screen y grows upward, so the top margin is the height minus yMax. On a 720 high screen it
    // must lie between 7.2 and 43.2 pixels.
    EXPECT_LE(h - menu.yMax(), 0.06f * h) << at;
    EXPECT_GE(h - menu.yMax(), 0.01f * h) << at;
    EXPECT_LE(menu.xMin(), 0.05f * w) << at;
    EXPECT_GT(menu.width, 0.1f * h) << at;

    const vg::Rect health = screenRectOf(world.engine(), "HUD/HudPanel/HealthBar");
    const vg::Rect stamina = screenRectOf(world.engine(), "HUD/HudPanel/StaminaBar");
    for (const vg::Rect& bar : {health, stamina}) {
      // Each bar is centred to within a pixel, so its middle is at 640 on the 1280 wide screen.
      // Its lower edge stays in the top fifth, at 576 or above for a height of 720.
      EXPECT_NEAR(bar.xMin() + bar.width * 0.5f, w * 0.5f, 1.0f) << at;
      EXPECT_LE(bar.yMax(), h - 0.01f * h) << at;
      EXPECT_GE(bar.yMin(), 0.8f * h) << at;
      EXPECT_FALSE(overlap(bar, menu)) << at;
    }
    EXPECT_FALSE(overlap(health, stamina)) << at;
    // Not overlapping would also hold with the bars swapped or side by side; this fixes health
    // above stamina.
    EXPECT_GT(health.yMin(), stamina.yMax() - 0.5f) << at;
  }
}

}  // namespace
