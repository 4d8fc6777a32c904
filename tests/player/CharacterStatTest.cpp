/*
 * Checks how a character stat clamps, regenerates, copies itself and reports to its display.
 * Arithmetic tests use a bare stat, while regeneration tests put one in a component so that the
 * world's fixed steps drive it. A recording display keeps the pushed values and the announced
 * changes in separate lists, which shows which operations trigger which notification.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "player/CharacterStat.h"
#include "player/CharacterStatDisplay.h"

namespace StatTest {
// Notes what a stat pushes into its display.
class Recorder : public CharacterStatDisplay {
  VG_TYPE(Recorder)
 public:
  // Stores the inherited current value as it stands at the moment of the refresh, so the list
  // keeps the order of the pushes.
  void UpdateDisplayValue() override { shown.push_back(current); }
  void OnChanged(float amount) override { changes.push_back(amount); }
  std::vector<float> shown;
  std::vector<float> changes;
};

// Regenerates one stat per physics step, as the stat's owners do.
class Regenerator : public vg::Component {
  VG_TYPE(Regenerator)
 public:
  void fixedUpdate() override { stat.DoFixedUpdate(); }
  CharacterStat stat{"Stamina", 100.0f, 0.0f};
};
}  // namespace StatTest

void StatTest::Recorder::describe(vg::TypeBuilder<Recorder>& b) {
  b.inherit<CharacterStatDisplay>();
}
VG_REGISTER(StatTest::Recorder, "Tests.StatRecorder")
void StatTest::Regenerator::describe(vg::TypeBuilder<Regenerator>&) {}
VG_REGISTER(StatTest::Regenerator, "Tests.StatRegenerator")

namespace {
using StatTest::Recorder;
using StatTest::Regenerator;

// Change and SetAmount must clamp alike: 50 + 80 = 130 is cut to 100, and 50 - 80 = -30 is raised
// to 0. Setup runs before each so both start from the same value; its zero maximum leaves Max at
// 100.
TEST(CharacterStat, EveryChangeStaysWithinZeroAndMax) {
  struct Case {
    float start, amount, after;
  };
  const Case cases[] = {{50, 20, 70}, {50, 80, 100}, {50, -80, 0}, {0, -1, 0}, {100, 0.5f, 100}};
  for (const auto& c : cases) {
    CharacterStat s{"Health", 100.0f, 0.0f};
    s.Setup(c.start, 0.0f);
    s.Change(c.amount);
    EXPECT_EQ(s.Current, c.after) << c.start << " + " << c.amount;
    s.Setup(c.start, 0.0f);
    s.SetAmount(c.amount);
    EXPECT_EQ(s.Current, c.after) << c.start << " + " << c.amount;
  }
  CharacterStat s;
  s.Set(250.0f);
  EXPECT_EQ(s.Current, 100.0f);
  s.Set(-3.0f);
  EXPECT_EQ(s.Current, 0.0f);
}

// A maximum of 0 is not taken, so 300 is capped at the existing 100. With 250 given, 40 fits as it
// is. Setup without arguments fills the stat to its maximum.
TEST(CharacterStat, SetupTakesAPositiveMaxAndCapsTheValue) {
  CharacterStat s;
  s.Setup(300.0f, 0.0f);
  EXPECT_EQ(s.Max, 100.0f);
  EXPECT_EQ(s.Current, 100.0f);
  s.Setup(40.0f, 250.0f);
  EXPECT_EQ(s.Max, 250.0f);
  EXPECT_EQ(s.Current, 40.0f);
  s.Setup();
  EXPECT_EQ(s.Current, 250.0f);
}

TEST(CharacterStat, OnlyChangeTellsTheDisplayOfTheChange) {
  vg::TestWorld world;
  auto* display = world.add<Recorder>("Bar");
  CharacterStat s;
  s.StatDisplay = display;
  s.Setup(60.0f, 120.0f);
  EXPECT_EQ(display->Max(), 120.0f);
  s.Change(-10.0f);
  s.SetAmount(5.0f);
  s.Set(20.0f);
  // One refresh for each call: Setup 60, Change to 50, SetAmount to 55, Set to 20. Only the -10
  // from Change is announced as a change.
  EXPECT_EQ(display->shown, (std::vector<float>{60, 50, 55, 20}));
  EXPECT_EQ(display->changes, std::vector<float>{-10.0f});
}

TEST(CharacterStat, RegenerationFollowsTheCurrentRate) {
  vg::TestWorld world;
  auto* r = world.add<Regenerator>("Hero");
  r->stat.Setup(0.0f, 0.0f);
  world.fixedSteps(50);  // 1 s without regeneration
  EXPECT_EQ(r->stat.Current, 0.0f);
  r->stat.RegenPerSecond = 5.0f;
  // Fifty steps make one second, so a step is 0.02 s. A rate of 5 adds 5, then a rate of 20 adds
  // 20 more, giving 25. The sums build up in floats, hence the tolerance.
  world.fixedSteps(50);
  EXPECT_NEAR(r->stat.Current, 5.0f, 1e-3f);
  r->stat.RegenPerSecond = 20.0f;  // an upgrade during the session
  world.fixedSteps(50);
  EXPECT_NEAR(r->stat.Current, 25.0f, 1e-3f);
  EXPECT_NEAR(r->stat.RegenModifier(), 20.0f * vg::Time::fixedDeltaTime(), 1e-6f);
}

TEST(CharacterStat, RegenerationStopsAtMaxWithoutOvershoot) {
  vg::TestWorld world;
  auto* r = world.add<Regenerator>("Hero");
  r->stat.RegenPerSecond = 30.0f;  // 0.6 a step
  r->stat.Setup(99.5f, 0.0f);
  // 99.5 + 0.6 would be 100.1, so this single step has to be cut to exactly 100.
  world.fixedSteps(1);
  EXPECT_EQ(r->stat.Current, 100.0f);
  world.fixedSteps(10);
  EXPECT_EQ(r->stat.Current, 100.0f);
}

TEST(CharacterStat, ARegeneratingStatRefreshesItsDisplayOnceASecond) {
  vg::TestWorld world;
  auto* display = world.add<Recorder>("Bar");
  auto* r = world.add<Regenerator>("Hero");
  r->stat.StatDisplay = display;
  r->stat.RegenPerSecond = 1.0f;
  r->stat.Setup(10.0f, 0.0f);
  // Drops the value pushed by Setup, so only refreshes caused by regeneration are counted.
  display->shown.clear();
  world.fixedSteps(151);  // 3 s and a step
  // Refreshes fall on steps 1, 51, 101 and 151. At 0.02 a step the first shows 10.02 and the last
  // 13.02.
  ASSERT_EQ(display->shown.size(), 4u);
  EXPECT_NEAR(display->shown[0], 10.02f, 1e-3f);
  EXPECT_NEAR(display->shown[3], 13.02f, 1e-3f);
}

TEST(CharacterStat, ACopyTakesTheValuesButNotTheTimer) {
  vg::TestWorld world;
  auto* r = world.add<Regenerator>("Hero");
  r->stat.RegenPerSecond = 2.0f;
  r->stat.Setup(10.0f, 50.0f);
  // Five steps at 2 per second move the value from 10 to about 10.2, so the copy must carry the
  // running value and not the one from Setup.
  world.fixedSteps(5);
  CharacterStat copy = r->stat;
  EXPECT_EQ(copy.Name, "Stamina");
  EXPECT_EQ(copy.Max, 50.0f);
  EXPECT_EQ(copy.Current, r->stat.Current);
  EXPECT_EQ(copy.RegenPerSecond, 2.0f);
}

}  // namespace
