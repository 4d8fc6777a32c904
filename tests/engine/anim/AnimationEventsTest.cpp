/*
 * Checks that clip events call a component's methods the right number of times. The clips carry
 * events as JSON text; as an animator is stepped past an event's time, it calls the method
 * registered under the event's function name on a component of the same object. A counting
 * component records those calls, and one test leaves it out to see what gets logged.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/core/Reflect.h"

using namespace vg;

namespace {

class EventCounter : public Component {
  VG_TYPE(EventCounter)
 public:
  void Smash() { ++smashes; }
  void ClimbStart(int n) { climbs.push_back(n); }
  int smashes = 0;
  std::vector<int> climbs;
};

}  // namespace

void EventCounter::describe(TypeBuilder<EventCounter>& b) {
  // Events find these methods by the strings given here. ClimbStart also receives the event's
  // "int", so the 4 in the clip below ends up in climbs.
  b.method("Smash", &EventCounter::Smash).method("ClimbStart", &EventCounter::ClimbStart);
}
VG_REGISTER(EventCounter, "TestEventCounter")

namespace {

struct EventWorld {
  explicit EventWorld(bool loop) {
    animtest::addClip(
        world, "EvClip", 1.0f, loop,
        R"("events": [{"time": 0.5, "function": "Smash"}, {"time": 0.0, "function": "ClimbStart", "int": 4}])");
    animtest::assets(world).addController(
        "Ev", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "EvClip"}]}]})");
    anim = animtest::figure(world, "Ev");
    counter = anim->object().addComponent<EventCounter>();
  }
  TestWorld world;
  Animator* anim = nullptr;
  EventCounter* counter = nullptr;
};

TEST(AnimationEventsTest, FiresOncePerCrossingWhateverTheStepSize) {
  struct Case {
    float dt;
    int frames;
    int smashes;  // crossings of 0.5 in frames * dt seconds of a 1 s loop
  } cases[] = {{0.01f, 99, 1}, {0.1f, 30, 3}, {0.25f, 8, 2}, {0.7f, 3, 2}, {2.5f, 1, 3}};
  // One step may span several cycles: a single 2.5 s advance crosses 0.5, 1.5 and 2.5 and must
  // call Smash three times, while three steps of 0.7 s end at 2.1 and cross two.
  for (const auto& c : cases) {
    EventWorld w(true);
    for (int i = 0; i < c.frames; ++i) w.anim->advance(c.dt);
    EXPECT_EQ(w.counter->smashes, c.smashes) << "dt " << c.dt;
  }
}

TEST(AnimationEventsTest, EventAtTheStartFiresOnEntryWithItsArgument) {
  EventWorld w(true);
  w.anim->advance(0.1f);
  ASSERT_EQ(w.counter->climbs.size(), 1u);
  EXPECT_EQ(w.counter->climbs[0], 4);
  w.anim->advance(0.1f);
  EXPECT_EQ(w.counter->climbs.size(), 1u);
  w.anim->advance(0.85f);  // wraps past 1.0: the start event again
  EXPECT_EQ(w.counter->climbs.size(), 2u);
}

TEST(AnimationEventsTest, OneShotClipFiresEachEventOnce) {
  EventWorld w(false);
  for (int i = 0; i < 40; ++i) w.anim->advance(0.1f);
  EXPECT_EQ(w.counter->smashes, 1);
  EXPECT_EQ(w.counter->climbs.size(), 1u);
}

TEST(AnimationEventsTest, EventWithoutReceiverLogsOnceWithTheNames) {
  TestWorld world;
  animtest::addClip(world, "Lonely", 0.2f, true,
                    R"("events": [{"time": 0.5, "function": "RopeAnimationsFinished"}])");
  animtest::assets(world).addController(
      "Lone", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Lonely"}]}]})");
  Animator* a = animtest::figure(world, "Lone");
  // 1.5 s over a looping 0.2 s clip brings the event round about seven times, yet only one line
  // may name it.
  world.frames(30, 0.05f);
  int lines = 0;
  for (const auto& e : world.log().entries())
    if (e.message.find("RopeAnimationsFinished") != std::string::npos) {
      ++lines;
      EXPECT_NE(e.message.find("Lonely"), std::string::npos);
    }
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(a->isInitialized());
}

}  // namespace
