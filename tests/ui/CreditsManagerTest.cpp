// The rolling credits move by time, not by frames: at any frame rate a line
// fades out where it reaches the end position; the music used is listed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CreditsManager.h"

namespace {

// Holds a credits panel ready to roll: a start and an end position 600 units apart and a text
// sample to copy lines from. The host is inactive while its fields are set, because activating it
// extends CreditsLines with the music and shows the first line.
struct Credits {
  vg::TestWorld world;
  CreditsManager* credits = nullptr;
  vg::SceneObject* host = nullptr;

  Credits() {
    vg::SceneObject* lines = world.create("Lines");
    lines->addComponent<vg::RectTransform>();
    auto rectAt = [&](const char* name, float y) {
      auto* r = world.add<vg::RectTransform>(name, lines);
      r->anchoredPosition = {0.0f, y};
      r->sizeDelta = {800.0f, 60.0f};
      return r;
    };
    vg::RectTransform* start = rectAt("Start", -300.0f);
    vg::RectTransform* end = rectAt("End", 300.0f);
    vg::RectTransform* sample = rectAt("Sample", -300.0f);
    sample->object().addComponent<vg::Text>();
    sample->object().setActive(false);
    host = world.create("Credits");
    host->setActive(false);
    credits = host->addComponent<CreditsManager>();
    credits->CreditsLines = {"VIGIL", "The Vigil team"};
    credits->ScrollSpeed = 2.0f;
    credits->TextSample = sample->object().getComponent<vg::Text>();
    credits->StartTextPosition = start;
    credits->EndTextPosition = end;
    credits->CreditsPanel = lines;
    host->setActive(true);
  }
};

TEST(CreditsManager, TheMusicUsedIsListedAfterTheLines) {
  Credits c;
  // Five is the least possible count: the two given lines, an empty one, the heading and the
  // closing empty one, with the music entries in between.
  ASSERT_GE(c.credits->CreditsLines.size(), 5u);
  EXPECT_EQ(c.credits->CreditsLines[2], "");
  EXPECT_EQ(c.credits->CreditsLines[3], "Used music:");
  EXPECT_EQ(c.credits->CreditsLines.back(), "");
  // Opening shows just the first line; the others follow as the roll goes on.
  ASSERT_EQ(c.credits->ShownCount(), 1u);
  EXPECT_EQ(c.credits->ShownLine(0)->text, "VIGIL");
}

TEST(CreditsManager, ALineFadesOutAtTheEndPositionAtEveryFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    Credits c;
    // 600 units at 2 units per 0.02 s step: 6 s of life.
    EXPECT_NEAR(c.credits->TextLifeTime(), 6.0f, 1e-3f) << fps;
    vg::Text* first = c.credits->ShownLine(0);
    auto* rect = first->object().getComponent<vg::RectTransform>();
    // Running fps frames of 1/fps each makes one second at any rate. At 100 units per second the
    // line goes from -300 to -200, and the tolerance of 4 covers one frame at 30 fps, about 3.3
    // units.
    c.world.frames(static_cast<int>(fps), 1.0f / fps);  // one real second
    EXPECT_NEAR(rect->anchoredPosition.y, -200.0f, 4.0f) << fps;
    float lastY = rect->anchoredPosition.y;
    // The reference turns empty once the line is destroyed, so the raw rect pointer is read only
    // while it holds. The position is therefore taken before each frame, not after it.
    vg::Ref<vg::Text> watched = first;
    // The limit of 10 s, well past the 6 s of life, ends the loop if the line never disappears,
    // and the check after it then fails.
    while (watched && c.world.clock().unscaledTime < 10.0) {
      lastY = rect->anchoredPosition.y;
      c.world.frames(1, 1.0f / fps);
    }
    EXPECT_FALSE(watched) << fps;
    // Gone below 0.1 alpha: nine tenths of the way to the end.
    EXPECT_NEAR(lastY, -300.0f + 0.9f * 600.0f, 8.0f) << fps;
  }
}

TEST(CreditsManager, ClosingThePanelRemovesTheShownLines) {
  Credits c;
  // Enough frames for a second line to join the first, so closing has to remove more than one.
  c.world.frames(120);
  EXPECT_GT(c.credits->ShownCount(), 1u);
  vg::Ref<vg::Text> line = c.credits->ShownLine(0);
  c.host->setActive(false);
  c.world.frames(1);
  EXPECT_EQ(c.credits->ShownCount(), 0u);
  EXPECT_FALSE(line);
  // Reopening starts the roll again with a single line instead of resuming where it was closed.
  c.host->setActive(true);
  EXPECT_EQ(c.credits->ShownCount(), 1u);
}

}  // namespace
