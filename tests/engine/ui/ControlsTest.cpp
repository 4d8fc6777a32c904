/*
 * Drives buttons, toggles, a toggle group and sliders with touches on a headless 1920 x 1080
 * canvas and checks the state and callbacks that come out. An element placed at {0, 0} sits at the
 * canvas centre, so a touch at {960, 540} lands on it. The slider tests turn an x in pixels into a
 * value along the track, and the last test presses objects directly through UiSystem, without a
 * touch.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace vg;

namespace {

TEST(Button, TapRunsTheClickListOnlyWhileInteractable) {
  uitest::UiFixture f;
  auto* b = f.image("Play", nullptr, {0, 0}, {200, 80})->object().addComponent<Button>();
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  f.tap({960, 540});
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  f.tap({960, 540});
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  // The button's own flag is on again here, so the canvas group alone keeps the third tap from
  // counting.
  f.canvasObject->addComponent<CanvasGroup>()->interactable = false;
  f.tap({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST(Button, ColorTintFollowsTheState) {
  uitest::UiFixture f;
  auto* img = f.image("Play", nullptr, {0, 0}, {200, 80});
  auto* b = img->object().addComponent<Button>();
  // No Ended follows, so the button is still held when it is disabled: the disabled tint wins over
  // the pressed one.
  f.input().touchEvent(0, TouchPhase::Began, {960, 540});
  f.world.frames(1);
  EXPECT_EQ(img->stateTint, b->pressedColor);
  b->interactable = false;
  f.world.frames(1);
  EXPECT_EQ(img->stateTint, b->disabledColor);
}

TEST(Toggle, ClickFlipsAndReportsTheNewState) {
  uitest::UiFixture f;
  auto* t = f.image("Sound", nullptr, {0, 0}, {80, 80})->object().addComponent<Toggle>();
  auto* check = f.image("Check", &t->object(), {0, 0}, {40, 40});
  t->graphic = check;
  // A known starting state: the first tap turns it on and the second off, which makes two calls.
  t->setIsOnWithoutNotify(false);
  int calls = 0;
  t->onValueChanged.addListener([&] { ++calls; });
  f.tap({960, 540});
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->enabled());
  f.tap({960, 540});
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled());
  EXPECT_EQ(calls, 2);
}

TEST(ToggleGroup, TurningOneOnTurnsTheOthersOffAndTheLastStaysOn) {
  uitest::UiFixture f;
  auto* group = f.canvasObject->addComponent<ToggleGroup>();
  auto* a = f.image("A", nullptr, {-100, 0}, {80, 80})->object().addComponent<Toggle>();
  auto* b = f.image("B", nullptr, {100, 0}, {80, 80})->object().addComponent<Toggle>();
  for (Toggle* t : {a, b}) {
    // The group is set while the toggle is disabled, so it already has its group when it is
    // enabled.
    t->setEnabled(false);
    t->group = group;
    t->setEnabled(true);
  }
  a->setIsOn(true);
  b->setIsOn(true);
  EXPECT_FALSE(a->isOn());
  b->setIsOn(false);  // the only one on: stays on
  EXPECT_TRUE(b->isOn());
}

struct SliderCase {
  float min, max;
  bool whole;
  float pressX;  // fraction across the track
  float expected;
};

class SliderPress : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderPress, PressSetsTheValueFromThePointer) {
  const SliderCase& c = GetParam();
  uitest::UiFixture f;
  auto* s = f.image("Slider", nullptr, {0, 0}, {1000, 40})->object().addComponent<Slider>();
  s->minValue = c.min;
  s->maxValue = c.max;
  s->wholeNumbers = c.whole;
  float reported = -1;
  s->onValueChanged.addListener([&] { reported = s->value(); });
  f.ui().ensureLayout();
  // The 1000 px track is centred on x 960 and starts at 460, so pressX 0.25 touches x 710.
  f.tap({460 + 1000 * c.pressX, 540});
  EXPECT_NEAR(s->value(), c.expected, 1e-4);
  EXPECT_NEAR(reported, c.expected, 1e-4);
}

// Whole numbers round to the nearest: 0.34 of 0 to 10 is 3.4 and gives 3, 0.996 of 0 to 100 is
// 99.6 and gives 100. From -1 to 1, 0.75 gives -1 + 2 * 0.75 = 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, SliderPress,
                         ::testing::Values(SliderCase{0, 1, false, 0.25f, 0.25f},
                                           SliderCase{0, 10, true, 0.34f, 3.0f},
                                           SliderCase{-1, 1, false, 0.75f, 0.5f},
                                           SliderCase{0, 100, true, 0.996f, 100.0f}));

TEST(Slider, DragMovesTheValueAndTheFill) {
  uitest::UiFixture f;
  auto* s = f.image("Slider", nullptr, {0, 0}, {1000, 40})->object().addComponent<Slider>();
  auto* area = f.element("FillArea", &s->object(), {0, 0}, {0, 0});
  area->stretchToParent();
  auto* fill = f.element("Fill", &area->object(), {0, 0}, {0, 0});
  s->fillRect = fill;
  f.input().touchEvent(0, TouchPhase::Began, {460, 540});
  f.world.frames(1);
  // 500 px into a track that starts at 460, hence 0.5.
  f.input().touchEvent(0, TouchPhase::Moved, {960, 540});
  f.world.frames(1);
  EXPECT_NEAR(s->value(), 0.5f, 1e-4);
  EXPECT_NEAR(fill->anchorMax.x, 0.5f, 1e-4);
  // Past the track's end at 1460, so the value is clamped to the maximum.
  f.input().touchEvent(0, TouchPhase::Moved, {2000, 540});
  f.world.frames(1);
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

TEST(UiPress, PressByObjectPathClicksAndRefusesInactiveOrDeadObjects) {
  uitest::UiFixture f;
  auto* b = f.image("Play", nullptr, {0, 0}, {200, 80})->object().addComponent<Button>();
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  SceneObject* o = f.world.engine().find("Canvas/Play");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(f.ui().press(*o));
  EXPECT_EQ(clicks, 1);
  std::string why;
  auto* label = f.image("Label", nullptr, {0, 300}, {200, 80});
  // A plain image has nothing to press, so the call is refused and the reason goes into why.
  EXPECT_FALSE(f.ui().press(label->object(), &why));
  EXPECT_NE(why.find("takes a press"), std::string::npos);
  o->setActive(false);
  EXPECT_FALSE(f.ui().press(*o, &why));
}

}  // namespace
