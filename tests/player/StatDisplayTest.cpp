/*
 * Checks the two stat displays, a text label and a slider bar, as they show values, tint, blink
 * and report parts they lack. DisplayFixture assembles an inactive object with the chosen UI
 * parts; Wake then adds the display, lets the test configure it and activates it. Values reach the
 * display either through SetCurrent or through a CharacterStat whose StatDisplay points at it.
 * Failures are read from the world's log and the display's enabled flag.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/CharacterStat.h"
#include "player/StatBar.h"
#include "player/StatText.h"

namespace {

// Builds the object asleep so designer values are in place when it wakes.
template <class Display>
struct DisplayFixture {
  vg::TestWorld world;
  vg::SceneObject* object = world.create("Display");
  vg::Slider* slider = nullptr;
  vg::UiImage* fill = nullptr;

  explicit DisplayFixture(bool withSlider = true, bool withText = true) {
    object->setActive(false);
    object->addComponent<vg::RectTransform>();
    if (withSlider) {
      slider = object->addComponent<vg::Slider>();
      auto* fillObject = world.create("Fill", object);
      // The slider knows its fill only through this rect, and the bar's tint depends on it too:
      // with fillRect cleared, the colour cannot be set.
      slider->fillRect = fillObject->addComponent<vg::RectTransform>();
      fill = fillObject->addComponent<vg::UiImage>();
    }
    if (withText) object->addComponent<vg::Text>();
  }
  // Call once per fixture, since each call adds another display. The slider and label are already
  // on the object by then, so a missing part is one the constructor was told to leave out.
  Display* Wake(auto&& configure) {
    auto* d = object->addComponent<Display>();
    configure(*d);
    object->setActive(true);
    return d;
  }
};

TEST(StatText, ShowsTheValueAsAWholeNumber) {
  struct Case {
    float value;
    const char* text;
  };
  // The fraction is rounded, not cut off: 99.6 gives 100. A half goes up, so 0.5 gives 1, where
  // rounding to even would give 0.
  const Case cases[] = {{99.6f, "100"}, {99.4f, "99"}, {0.5f, "1"}, {0.2f, "0"}, {37.0f, "37"}};
  for (const auto& c : cases) {
    DisplayFixture<StatText> f(false);
    auto* label = f.Wake([](StatText&) {});
    label->SetCurrent(c.value);
    EXPECT_EQ(f.object->getComponent<vg::Text>()->text, c.text) << c.value;
  }
}

TEST(StatText, WithoutALabelItReportsAndStaysInert) {
  DisplayFixture<StatText> f(false, false);
  auto* label = f.Wake([](StatText&) {});
  EXPECT_TRUE(f.world.log().containsAt(vg::LogLevel::Error, "Can't find Text"));
  EXPECT_FALSE(label->enabled());
  label->SetCurrent(5.0f);  // no crash, nothing to show
}

TEST(StatBar, FillsTheSliderByTheStatsFraction) {
  struct Case {
    float percent, current, max, value;
  };
  // The expected value is percent * current / max, held to at most 1: 0.8 * 50 / 100 = 0.4, 30 /
  // 120 = 0.25, and 150 / 100 stops at 1.
  const Case cases[] = {
      {1.0f, 50, 100, 0.5f}, {0.8f, 50, 100, 0.4f}, {1.0f, 150, 100, 1.0f}, {1.0f, 30, 120, 0.25f}};
  for (const auto& c : cases) {
    DisplayFixture<StatBar> f;
    auto* bar = f.Wake([&](StatBar& b) {
      b.fillAmountPercent = c.percent;
      b.DoBlink = false;
    });
    CharacterStat stat;
    // The display is linked before Setup, because Setup is the only call here that can send the
    // values to the bar.
    stat.StatDisplay = bar;
    stat.Setup(c.current, c.max);
    EXPECT_FLOAT_EQ(f.slider->value(), c.value) << c.current << " of " << c.max;
  }
}

TEST(StatBar, TintsTheFillWithItsColour) {
  DisplayFixture<StatBar> f;
  f.Wake([](StatBar& b) {
    b.DoSetColor = true;
    b.BarColor = vg::Color::red();
    b.DoBlink = false;
  });
  EXPECT_EQ(f.fill->color, vg::Color::red());
}

TEST(StatBar, MissingPartsAreReported) {
  {
    DisplayFixture<StatBar> f(false);
    auto* bar = f.Wake([](StatBar&) {});
    EXPECT_TRUE(f.world.log().containsAt(vg::LogLevel::Error, "Can't find Slider"));
    EXPECT_FALSE(bar->enabled());
  }
  {
    DisplayFixture<StatBar> f;
    // DoBlink keeps its default here and no animator exists, so the blink error is expected. The
    // fill is intact, so the colour must raise none.
    f.Wake([](StatBar& b) { b.DoSetColor = true; });
    EXPECT_FALSE(f.world.log().contains("Can't set the color"));
    EXPECT_TRUE(f.world.log().containsAt(vg::LogLevel::Error, "Can't find blinkingAnimator"));
  }
  {
    DisplayFixture<StatBar> f;
    f.slider->fillRect.reset();
    f.Wake([](StatBar& b) {
      b.DoSetColor = true;
      b.DoBlink = false;
    });
    EXPECT_TRUE(f.world.log().containsAt(vg::LogLevel::Error,
                                         "Can't set the color because fillRect is null"));
    EXPECT_FALSE(f.world.log().contains("blinking"));
  }
}

TEST(StatBar, ABlinkTakesTheColourWithoutAlpha) {
  DisplayFixture<StatBar> f;
  auto* flash = f.world.create("Flash", f.object);
  flash->addComponent<vg::RectTransform>();
  auto* image = flash->addComponent<vg::UiImage>();
  // Only this child carries an animator, which makes its image the one that blinks; the slider's
  // own fill image has none.
  flash->addComponent<vg::Animator>();
  auto* bar = f.Wake([](StatBar& b) {
    b.DoSetColor = true;
    b.BarColor = vg::Color::yellow();
  });
  CharacterStat stat;
  stat.StatDisplay = bar;
  // A loss blinks in BarColor: yellow arrives as 1, 1, 0 with alpha 0. BlinkGreen then replaces
  // the colour, again with alpha 0.
  stat.Change(-1.0f);
  EXPECT_EQ(image->color, (vg::Color{1, 1, 0, 0}));
  bar->BlinkGreen();
  EXPECT_EQ(image->color, (vg::Color{0, 1, 0, 0}));
}

TEST(CharacterStatDisplay, ASlowUpdatingDisplayRedrawsOnItsOwn) {
  DisplayFixture<StatText> f(false);
  auto* label = f.Wake([](StatText& t) {
    t.DoSlowUpdate = true;
    t.SlowUpdateRate = 0.5f;
  });
  label->SetCurrent(12.0f);
  auto* text = f.object->getComponent<vg::Text>();
  // Spoils the label behind the display's back. With no further SetCurrent, only the 0.5 s slow
  // update can restore the 12 within the 0.6 s that follow.
  text->text = "stale";
  f.world.seconds(0.6f);
  EXPECT_EQ(text->text, "12");
}

}  // namespace
