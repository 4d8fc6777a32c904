// The danger warning: shown with its message through the hero's interface,
// pulsing between its two alphas in game time, and hidden again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/IDangerIndicator.h"
#include "ui/DangerIndicator.h"

namespace {

// Sets up a warning panel with an image to pulse and a text below it. Duration is the time from
// one alpha limit to the other, so with 1 s here a whole pulse takes two.
struct Danger : ::testing::Test {
  vg::TestWorld world;
  DangerIndicator* danger = nullptr;
  vg::SceneObject* panel = nullptr;
  vg::UiImage* image = nullptr;
  vg::Text* text = nullptr;

  Danger() {
    panel = world.create("DangerPanel");
    panel->addComponent<vg::RectTransform>();
    image = panel->addComponent<vg::UiImage>();
    text = world.add<vg::Text>("Text", panel);
    vg::SceneObject* host = world.create("Host");
    host->setActive(false);  // fields first, then its creation runs
    danger = host->addComponent<DangerIndicator>();
    danger->Panel = panel;
    danger->Text = text;
    danger->Duration = 1.0f;
    host->setActive(true);
  }
};

TEST_F(Danger, TheHerosWarningShowsPulsesAndHides) {
  EXPECT_FALSE(panel->activeSelf());
  // The component registers itself as the current indicator on creation, so the hero's side can
  // use it through the interface without knowing the class.
  ASSERT_EQ(IDangerIndicator::Current(), danger);
  IDangerIndicator::Current()->Show("You are drowning.");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "You are drowning.");
  danger->Activate("You are too hight. Come down!");  // already showing: unchanged
  EXPECT_EQ(text->text, "You are drowning.");

  // From full alpha down to the minimum over one Duration, then back up.
  struct Sample {
    float at, alpha;
  } samples[] = {{0.5f, 0.5f}, {1.0f, 0.0f}, {1.5f, 0.5f}, {2.0f, 1.0f}, {2.5f, 0.5f}};
  // The samples give absolute times while world.seconds takes a step, so the time already run is
  // subtracted: the second sample, at 1.0, advances by only 0.5.
  float elapsed = 0.0f;
  for (const Sample& s : samples) {
    world.seconds(s.at - elapsed);
    elapsed = s.at;
    EXPECT_NEAR(danger->Alpha(), s.alpha, 0.05f) << s.at;
  }
  IDangerIndicator::Current()->Hide();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(danger->IsActive());
  // The pulse stands still while the warning is hidden, so half a second later the alpha must be
  // exactly the same and no tolerance is used.
  const float held = danger->Alpha();
  world.seconds(0.5f);
  EXPECT_EQ(danger->Alpha(), held);
}

// The panel lacks only the image, so the pulse has nothing to fade, but the message is independent
// of that and must still appear.
TEST(DangerBadInput, APanelWithoutAnImageIsReportedOnceAndTheTextStillShows) {
  vg::TestWorld world;
  vg::SceneObject* panel = world.create("Bare");
  vg::Text* text = world.add<vg::Text>("Text", panel);
  vg::SceneObject* host = world.create("Host");
  host->setActive(false);
  auto* danger = host->addComponent<DangerIndicator>();
  danger->Panel = panel;
  danger->Text = text;
  host->setActive(true);
  danger->Activate("You are drowning.");
  // A second of frames runs with the image missing. A report made on each frame would push the
  // count below far above one.
  world.seconds(1.0f);
  EXPECT_EQ(text->text, "You are drowning.");
  EXPECT_TRUE(panel->activeSelf());
  // Counts the entries containing this message and ignores the rest of the log, so unrelated
  // entries do not disturb the result.
  int errors = 0;
  for (const auto& e : world.log().entries())
    errors += e.message.find(
                  "Set panel for danger indicator and check that panel have "
                  "component 'Image'") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

}  // namespace
