/*
 * Checks how anchors, pivot, position and size become a rectangle in screen pixels, how that
 * rectangle follows scaling, rotation, reparenting and direct moves, and when the canvas lays out
 * again. The placement tests write fields or the transform, run ensureLayout and then read
 * screenRect or screenCenter, in that order. Screen coordinates start at the bottom left, so the
 * centre of the default screen is {960, 540}.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

using namespace vg;

namespace {

struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedScreen;  // pixels, origin bottom left, on 1920 x 1080
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectOnTheScreen) {
  const LayoutCase& c = GetParam();
  uitest::UiFixture f;
  auto* r = f.element("E", nullptr, c.anchoredPosition, c.sizeDelta);
  // element() makes a centre-anchored rect, so the anchors and pivot of the case replace its own
  // before layout.
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  f.ui().ensureLayout();
  const Rect s = r->screenRect();
  EXPECT_NEAR(s.x, c.expectedScreen.x, 1e-3) << c.what;
  EXPECT_NEAR(s.y, c.expectedScreen.y, 1e-3) << c.what;
  EXPECT_NEAR(s.width, c.expectedScreen.width, 1e-3) << c.what;
  EXPECT_NEAR(s.height, c.expectedScreen.height, 1e-3) << c.what;
}

// The size is the span between the anchors plus sizeDelta: "stretched with insets" gives 1920 - 40
// = 1880 by 1080 - 20 = 1060. The pivot lands at the anchor plus anchoredPosition: for "top-right"
// that is 1920 - 5 = 1915, and as the pivot is the right edge, x is 1915 - 100 = 1815.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {860, 490, 200, 100}},
        LayoutCase{
            "bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        LayoutCase{"top-right, pivot top right",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-5, -5},
                   {100, 100},
                   {1815, 975, 100, 100}},
        LayoutCase{"stretched with insets",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -20},
                   {20, 10, 1880, 1060}},
        LayoutCase{"stretched horizontally at the top",
                   {0, 1},
                   {1, 1},
                   {0.5f, 1},
                   {0, 0},
                   {0, 80},
                   {0, 1000, 1920, 80}}));

TEST(RectTransform, CanvasScalesFromTheReferenceResolution) {
  uitest::UiFixture f;
  f.ui().setScreenSize({960, 540});
  auto* r = f.element("E", nullptr, {100, 0}, {200, 100});
  f.ui().ensureLayout();
  EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 0.5f);
  const Rect s = r->screenRect();
  // At half scale the centre is at 480, the offset of 100 becomes 50 and half the width of 200
  // becomes 50.
  EXPECT_NEAR(s.x, 480 + 50 - 50, 1e-3);
  EXPECT_NEAR(s.width, 100, 1e-3);
}

TEST(RectTransform, ChildRotatesAndScalesWithItsParent) {
  uitest::UiFixture f;
  auto* parent = f.element("P", nullptr, {0, 0}, {400, 400});
  parent->transform().setLocalEulerAngles({0, 0, 90});
  parent->transform().setLocalScale({2, 2, 1});
  auto* child = f.element("C", &parent->object(), {50, 0}, {10, 10});
  f.ui().ensureLayout();
  // 50 right in the parent, rotated a quarter turn and doubled: 100 up from the centre.
  const Vec2 c = child->screenCenter();
  EXPECT_NEAR(c.x, 960, 1e-3);
  EXPECT_NEAR(c.y, 640, 1e-3);
}

TEST(RectTransform, ReparentingKeepingTheWorldPositionKeepsTheScreenPlace) {
  uitest::UiFixture f;
  auto* a = f.element("A", nullptr, {-300, 0}, {400, 400});
  auto* b = f.element("B", nullptr, {300, 100}, {400, 400});
  auto* child = f.element("C", &a->object(), {20, 30}, {10, 10});
  f.ui().ensureLayout();
  const Vec2 before = child->screenCenter();
  // C is at {680, 570} on the screen and B's centre at {1260, 640}, so keeping its place needs an
  // anchored position of {-580, -70}; -580 is the 20 - 600 below.
  child->transform().setParent(&b->transform(), true);
  f.ui().ensureLayout();
  const Vec2 after = child->screenCenter();
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_NEAR(child->anchoredPosition.x, 20 - 600, 1e-3);
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
  uitest::UiFixture f;
  auto* r = f.element("E", nullptr, {0, 0}, {10, 10});
  f.ui().ensureLayout();
  r->transform().setPosition({100, 200, 0});  // screen pixels
  f.ui().ensureLayout();
  EXPECT_NEAR(r->screenCenter().x, 100, 1e-3);
  EXPECT_NEAR(r->screenCenter().y, 200, 1e-3);
  // The field is rewritten to match the move: x 100 on the screen is 860 left of the centre.
  EXPECT_NEAR(r->anchoredPosition.x, 100 - 960, 1e-3);
}

TEST(RectTransform, AFrameWithoutChangesDoesNoLayout) {
  uitest::UiFixture f;
  auto* r = f.element("E", nullptr, {0, 0}, {10, 10});
  // Lets the first layout settle, so the count taken next moves only with the edits below.
  f.world.frames(2);
  const int before = f.canvas->layoutCount();
  f.world.frames(5);
  EXPECT_EQ(f.canvas->layoutCount(), before);
  // Writing the field is enough, without markDirty: the next frame notices it and lays out once.
  r->sizeDelta = {20, 20};
  f.world.frames(1);
  EXPECT_EQ(f.canvas->layoutCount(), before + 1);
  // A child without a RectTransform still costs the canvas one layout.
  f.world.create("NewChild", &r->object());
  f.world.frames(1);
  EXPECT_EQ(f.canvas->layoutCount(), before + 2);
}

}  // namespace
