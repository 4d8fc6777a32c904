// Traffic lights on the shared clock: pairs, the phase walk, enabling late,
// a single colour and broken tables.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "vehicles/TrafficLight.h"

namespace {

using Game::Traffic::TrafficLight;
using Color = TrafficLight::TrafficLightColor;

// Each LightWorld brings its own TestWorld, so a test's lights share one clock and the absolute
// times passed to until() must ascend.
struct LightWorld {
  vg::TestWorld world;

  // Red 10, Yellow 2, Green 10 (the city's timings), one object per colour.
  TrafficLight* add(bool redFirst, std::vector<std::pair<Color, float>> entries = {
                                       {Color::Red, 10}, {Color::Yellow, 2}, {Color::Green, 10}}) {
    vg::SceneObject* o = world.create("Light");
    // The object stays off until the table is filled, so the light is first enabled with its
    // entries and RedFirst in place.
    o->setActive(false);
    auto* light = o->addComponent<TrafficLight>();
    light->RedFirst = redFirst;
    for (auto& [color, seconds] : entries) {
      TrafficLight::LightObjects e;
      e.TrafficLight = color;
      e.ActiveTime = seconds;
      e.Objects.push_back(world.create("Lamp", o));
      light->LightAndObjects.push_back(e);
    }
    o->setActive(true);
    return light;
  }
  // Runs until game time t (just past it).
  void until(float t) { world.seconds(t - vg::Time::time() + 0.01f, 0.02f); }
  // Looks at the entry's first lamp only, which is enough because add() gives each entry exactly
  // one.
  static bool lit(TrafficLight* l, int entry) { return l->LightAndObjects[entry].Objects[0]->activeSelf(); }
};

// Red first, at the middle of each phase of the first 30 s.
const std::pair<float, Color> kRedFirst[] = {{2.5f, Color::Red},     {6.0f, Color::Yellow}, {12.0f, Color::Green},
                                             {18.0f, Color::Yellow}, {24.0f, Color::Red},   {30.0f, Color::Yellow},
                                             {35.0f, Color::Green}};

// Yellow is its own opposite: it sits in the middle of the table, so lights walking from either
// end reach it together, from 5 to 7 s.
Color opposite(Color c) {
  return c == Color::Red ? Color::Green : c == Color::Green ? Color::Red : Color::Yellow;
}

TEST(TrafficLight, EqualTimingsFollowTheClockAndOppositeRedFirstShowsTheOppositePhase) {
  LightWorld w;
  TrafficLight* a = w.add(true);
  TrafficLight* same = w.add(true);
  TrafficLight* other = w.add(false);
  // The two end colours count half in one pass: 10/2 + 2 + 10/2 = 12. The next pass walks back, so
  // green runs from 7 to 17 s, across the boundary at 12.
  EXPECT_FLOAT_EQ(a->CycleTime(), 12.0f);
  for (auto& [t, color] : kRedFirst) {
    w.until(t);
    EXPECT_EQ(a->CurrentColor(), color) << t;
    EXPECT_EQ(same->CurrentColor(), color) << t;
    EXPECT_EQ(other->CurrentColor(), opposite(color)) << t;
    // Comparing the entry index with the colour's value needs the table in enum order, as the
    // default one is.
    for (int e = 0; e < 3; ++e) EXPECT_EQ(LightWorld::lit(a, e), e == static_cast<int>(color)) << t;
  }
}

TEST(TrafficLight, ALightSwitchedOnLateStaysOnTheClock) {
  LightWorld w;
  TrafficLight* early = w.add(true);
  w.until(8.0f);
  TrafficLight* late = w.add(true);
  EXPECT_EQ(late->CurrentColor(), Color::Green);
  EXPECT_NEAR(late->NextChangeTime(), 12.0f, 0.05f) << "green has 4 s left";
  // The end colour then stays its halved 5 s from the boundary: yellow at 17, not 16.
  for (float t : {16.5f, 18.0f, 20.0f, 28.0f, 40.0f, 53.0f, 64.0f}) {
    // The 53 s sample is the tightest: the fifth pass starts at 48 with 5 s of red, so it lands
    // just 0.01 s into yellow and a small drift would show.
    w.until(t);
    EXPECT_EQ(late->CurrentColor(), early->CurrentColor()) << t;
  }
}

TEST(TrafficLight, SwitchedOffAndOnAgainItResynchronises) {
  LightWorld w;
  TrafficLight* clock = w.add(true);
  TrafficLight* l = w.add(true);
  w.until(3.0f);
  // Goes off during red and comes back at 13 s, in green, so the lamp lit before is not the one
  // due now.
  l->object().setActive(false);
  w.until(13.0f);
  l->object().setActive(true);
  EXPECT_EQ(l->CurrentColor(), clock->CurrentColor());
  EXPECT_FALSE(LightWorld::lit(l, 0)) << "the colour shown before is switched off";
  w.until(25.0f);
  EXPECT_EQ(l->CurrentColor(), clock->CurrentColor());
}

TEST(TrafficLight, TheEndColourStaysLitThroughTheCycleBoundary) {
  LightWorld w;
  TrafficLight* l = w.add(true);
  w.until(10.0f);
  ASSERT_EQ(l->CurrentColor(), Color::Green);
  // Step across the boundary at 12 s and watch the green lamp every step.
  for (int i = 0; i < 150; ++i) {
    // The steps must end before green does at 17 s, or the assertion would fail on a correct
    // light.
    w.world.fixedSteps(1);
    ASSERT_TRUE(LightWorld::lit(l, 2)) << vg::Time::time();
  }
}

TEST(TrafficLight, ASingleEntryShowsForever) {
  LightWorld w;
  TrafficLight* l = w.add(true, {{Color::Red, 4}});
  for (float t : {1.0f, 5.0f, 33.0f}) {
    // 5 s is past the entry's own 4 s, and 33 s is many times over it.
    w.until(t);
    EXPECT_EQ(l->CurrentColor(), Color::Red);
    EXPECT_TRUE(LightWorld::lit(l, 0));
  }
}

TEST(TrafficLight, BrokenTablesAreErrorsAndShowTheFirstColour) {
  struct Case {
    const char* what;
    std::vector<std::pair<Color, float>> entries;
  } cases[] = {{"out of order", {{Color::Green, 10}, {Color::Yellow, 2}, {Color::Red, 10}}},
               {"all zero", {{Color::Red, 0}, {Color::Yellow, 0}, {Color::Green, 0}}}};
  for (const Case& c : cases) {
    LightWorld w;
    // The capture has to exist before add(), since the error is expected as soon as the light is
    // switched on.
    vg::LogCapture log;
    TrafficLight* l = w.add(true, c.entries);
    EXPECT_TRUE(l->IsFaulty()) << c.what;
    EXPECT_TRUE(log.containsAt(vg::LogLevel::Error, "TrafficLight 'Light'")) << c.what;
    // At 30 s a working 10-2-10 table would show yellow, so the first colour here proves that the
    // light is not walking.
    w.until(30.0f);
    EXPECT_EQ(l->CurrentColor(), c.entries[0].first) << c.what;
    EXPECT_TRUE(LightWorld::lit(l, 0)) << c.what;
  }
}

}  // namespace
