/*
 * Builds the UI draw list without a renderer and checks its vertices, commands and textures, then
 * checks text layout and font loading. Elements are placed from the canvas centre with y up, while
 * the draw list is in pixels from the top left with y down, so expected heights are flipped. The
 * draw list is built straight after the elements are set up, with no frame run first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using namespace vg;

namespace {

// Starts inverted, so the first vertex sets both ends of a range; with no vertices minX stays
// above maxX.
struct Span {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Span spanOf(const UiDrawList& l) {
  Span s;
  for (const UiVertex& v : l.vertices) {
    s.minX = std::min(s.minX, v.x);
    s.maxX = std::max(s.maxX, v.x);
    s.minY = std::min(s.minY, v.y);
    s.maxY = std::max(s.maxY, v.y);
  }
  return s;
}

TEST(UiDrawList, ImageIsAQuadInTopLeftPixelsWithGroupAlpha) {
  uitest::UiFixture f;
  f.image("Box", nullptr, {0, 390}, {200, 100});  // top edge 100 px below the screen top
  f.canvasObject->addComponent<CanvasGroup>()->alpha = 0.5f;
  UiDrawList list;
  f.ui().buildDrawList(list);
  ASSERT_EQ(list.vertices.size(), 4u);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].indexCount, 6u);
  const Span s = spanOf(list);
  EXPECT_FLOAT_EQ(s.minX, 860);
  EXPECT_FLOAT_EQ(s.maxX, 1060);
  // The centre is 540 + 390 = 930 from the bottom and the top edge 980, which is 1080 - 980 = 100
  // from the top.
  EXPECT_FLOAT_EQ(s.minY, 100);
  EXPECT_FLOAT_EQ(s.maxY, 200);
  // Alpha sits in the top byte: 0.5 * 255 = 127.5, rounded to 128.
  EXPECT_EQ(list.vertices[0].rgba >> 24, 128u);
}

struct FillCase {
  FillMethod method;
  FillOrigin origin;
  float amount;
  float expectMinX, expectMaxX;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversTheFilledPart) {
  const FillCase& c = GetParam();
  uitest::UiFixture f;
  auto* img = f.image("Bar", nullptr, {0, 0}, {400, 400});
  img->imageType = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->fillAmount = c.amount;
  UiDrawList list;
  f.ui().buildDrawList(list);
  const Span s = spanOf(list);
  EXPECT_NEAR(s.minX, c.expectMinX, 1e-2);
  EXPECT_NEAR(s.maxX, c.expectMaxX, 1e-2);
}

// The 400 px box spans x 760 to 1160, so a quarter is 100 px at one end or the other. Filling half
// of it vertically leaves the x range whole, and the radial quarter starts at the centre, x 960.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(FillCase{FillMethod::Horizontal, FillOrigin::Left, 0.25f, 760, 860},
                      FillCase{FillMethod::Horizontal, FillOrigin::Right, 0.25f, 1060, 1160},
                      FillCase{FillMethod::Vertical, FillOrigin::Bottom, 0.5f, 760, 1160},
                      // A clockwise quarter from the top covers the top-right quadrant.
                      FillCase{FillMethod::Radial360, FillOrigin::Top, 0.25f, 960, 1160}));

TEST(UiDrawList, NothingFilledDrawsNothing) {
  uitest::UiFixture f;
  auto* img = f.image("Bar", nullptr, {0, 0}, {400, 40});
  img->imageType = ImageType::Filled;
  img->fillAmount = 0.0f;
  UiDrawList list;
  f.ui().buildDrawList(list);
  EXPECT_TRUE(list.vertices.empty());
}

TEST(Text, CyrillicAndLatinGetGlyphsFromTheAtlas) {
  uitest::UiFixture f;
  auto* t = f.element("Label", nullptr, {0, 0}, {600, 100})->object().addComponent<Text>();
  t->text = "Привет, mir";
  t->fontSize = 40;
  UiDrawList list;
  f.ui().buildDrawList(list);
  // One quad per visible character (the space and comma-less blanks draw nothing).
  EXPECT_EQ(list.vertices.size(), 4u * 10u);
  ASSERT_FALSE(list.commands.empty());
  EXPECT_EQ(list.commands[0].texture, t->font().atlas());
  EXPECT_TRUE(t->font().hasGlyph(0x041F));  // П
}

TEST(Text, WrapsAtSpacesWithinTheWidth) {
  uitest::UiFixture f;
  auto* t = f.element("Label", nullptr, {0, 0}, {10, 100})->object().addComponent<Text>();
  t->text = "one two three";
  t->fontSize = 20;
  const auto cps = decodeUtf8(t->text);
  // The longest word, measured on its own, gives the wrap width; the pixel added below leaves room
  // for rounding.
  const float oneWidth = t->layoutLines(decodeUtf8("three"), 0)[0].width;
  const auto lines = t->layoutLines(cps, oneWidth + 1.0f);
  ASSERT_EQ(lines.size(), 3u);
  // The third line starts at code point 8, after "one " and "two " with four each.
  EXPECT_EQ(lines[2].begin, 8u);
  EXPECT_GT(t->preferredWidth(), oneWidth * 2);
}

TEST(Font, UnreadableFontIsRefusedAndTheBuiltInOneDraws) {
  std::string error;
  EXPECT_EQ(Font::loadFile("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  auto builtIn = Font::builtIn();
  EXPECT_GT(builtIn->advance('A', 20), 0.0f);
  EXPECT_FALSE(builtIn->glyph('A', 20).empty);
  // A byte that cannot occur in UTF-8 becomes the replacement character U+FFFD instead of being
  // dropped.
  EXPECT_EQ(decodeUtf8("\xff"), std::vector<uint32_t>{0xFFFD});
}

// A label keeps its decoded text and lines between frames; a new text, size
// or width lays it out again.
TEST(Text, ALabelFollowsChangesOfItsTextSizeAndWidth) {
  uitest::UiFixture f;
  RectTransform* rect = f.element("Label", nullptr, {0, 0}, {600, 100});
  auto* t = rect->object().addComponent<Text>();
  t->fontSize = 20;
  // Rebuilds the list and measures it: four vertices make a quad, the tallest quad gives the
  // height, and the number of distinct bottoms gives the lines. This works because the texts hold
  // only the letter x and spaces, so glyphs on one line share a bottom.
  auto draw = [&](size_t& quads, size_t& lines, float& height) {
    UiDrawList list;
    f.ui().buildDrawList(list);
    quads = list.vertices.size() / 4;
    std::vector<float> tops;
    height = 0.0f;
    for (size_t q = 0; q < quads; ++q) {
      float lo = 1e9f, hi = -1e9f;
      for (int k = 0; k < 4; ++k) {
        lo = std::min(lo, list.vertices[q * 4 + k].y);
        hi = std::max(hi, list.vertices[q * 4 + k].y);
      }
      height = std::max(height, hi - lo);
      // Baselines a line apart: count the distinct bottoms of same-height glyphs.
      bool seen = false;
      // y grows downwards, so hi is a glyph's bottom; bottoms less than 4 px apart count as one
      // line.
      for (float b : tops) seen |= std::fabs(b - hi) < 4.0f;
      if (!seen) tops.push_back(hi);
    }
    lines = tops.size();
  };
  size_t quads = 0, lines = 0;
  float height = 0.0f;
  t->text = "xx";
  draw(quads, lines, height);
  EXPECT_EQ(quads, 2u);
  t->text = "xxxx";  // the same capacity
  draw(quads, lines, height);
  EXPECT_EQ(quads, 4u);
  t->text = "xx xx xx";
  draw(quads, lines, height);
  EXPECT_EQ(quads, 6u);
  EXPECT_EQ(lines, 1u);
  const float small = height;
  t->fontSize = 40;
  draw(quads, lines, height);
  EXPECT_GT(height, small * 1.5f);
  // Room for one "xx" but not for two, so the three pairs wrap onto three lines.
  rect->sizeDelta = {t->layoutLines(decodeUtf8("xx"), 0)[0].width + 2.0f, 400};
  // No frame runs between this edit and the next draw, so the changed rect is marked by hand.
  UiSystem::markDirty(rect->object());
  draw(quads, lines, height);
  EXPECT_EQ(quads, 6u);
  EXPECT_EQ(lines, 3u);
}

}  // namespace
