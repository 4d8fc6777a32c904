/*
 * Feeds key, touch, mouse, scroll and focus events into a running engine and checks what game code
 * reads back. The usual order is to send events, run a frame on the TestWorld, then query, because
 * one-frame states such as key down are only meaningful relative to a frame. The axis table tests
 * call InputAxes directly, apart from one that starts a world on a folder holding a broken table.
 * The rest cover buttons set from code and the mapping between key names and key values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

// The world must stay declared before the reference, since members are initialized in declaration
// order and input is fetched from the engine that world owns. Each test builds its own fixture, so
// no held key or touch leaks into the next test.
struct InputFixture {
  TestWorld world;
  Input& input = world.engine().service<Input>();
};

TEST(Input, KeyDownAndUpLastOneFrameAndAQuickTapIsSeen) {
  InputFixture f;
  f.input.keyEvent(Key::W, true);
  f.world.frames(1);
  EXPECT_TRUE(f.input.getKeyDown(Key::W));
  EXPECT_TRUE(f.input.getKey(Key::W));
  // No event is sent before this frame, so the key stays held while its down state expires.
  f.world.frames(1);
  EXPECT_FALSE(f.input.getKeyDown(Key::W));
  EXPECT_TRUE(f.input.getKey(Key::W));
  f.input.keyEvent(Key::W, false);
  f.world.frames(1);
  EXPECT_TRUE(f.input.getKeyUp(Key::W));
  EXPECT_FALSE(f.input.getKey(Key::W));
  // Pressed and released between two frames: down and up, never held.
  f.input.keyEvent(Key::Space, true);
  f.input.keyEvent(Key::Space, false);
  f.world.frames(1);
  EXPECT_TRUE(f.input.getKeyDown(Key::Space));
  EXPECT_TRUE(f.input.getKeyUp(Key::Space));
  EXPECT_FALSE(f.input.getKey(Key::Space));
}

TEST(Input, TouchGoesThroughItsPhasesWithoutSkippingOne) {
  InputFixture f;
  std::vector<TouchPhase> seen;
  // Runs one frame and records the phase of the first touch. A frame without touches adds nothing,
  // so the list can be shorter than the number of steps.
  auto step = [&] {
    f.world.frames(1);
    if (f.input.touchCount() > 0) seen.push_back(f.input.getTouch(0).phase);
  };
  f.input.touchEvent(3, TouchPhase::Began, {100, 100});
  f.input.touchEvent(3, TouchPhase::Ended, {100, 100});  // same frame: the end waits a frame
  step();
  step();
  // The third step records nothing: Began and Ended took one frame each, and the finished touch is
  // gone by now.
  step();
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_EQ(f.input.touchCount(), 0);

  seen.clear();
  f.input.touchEvent(0, TouchPhase::Began, {10, 10});
  step();
  step();  // no event: stationary
  f.input.touchEvent(0, TouchPhase::Moved, {30, 15});
  step();
  // The delta is the new position minus the one of the frame before: {30, 15} - {10, 10} = {20,
  // 5}.
  EXPECT_EQ(f.input.getTouch(0).deltaPosition, (Vec2{20, 5}));
  EXPECT_GT(f.input.getTouch(0).deltaTime, 0.0f);
  f.input.touchEvent(0, TouchPhase::Canceled, {30, 15});
  step();
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                           TouchPhase::Moved, TouchPhase::Canceled}));
}

TEST(Input, QuickSecondTapNearTheFirstCountsUp) {
  InputFixture f;
  // Both taps land on the same point and take two frames each, so the second one begins soon after
  // the first has ended. The expected count is 1 in the first pass and 2 in the second.
  for (int i = 0; i < 2; ++i) {
    f.input.touchEvent(0, TouchPhase::Began, {50, 50});
    f.world.frames(1);
    EXPECT_EQ(f.input.getTouch(0).tapCount, i + 1);
    f.input.touchEvent(0, TouchPhase::Ended, {50, 50});
    f.world.frames(1);
  }
}

TEST(Input, LeftMouseButtonCanActAsFingerZero) {
  InputFixture f;
  // The switch has to be on before the button event, as the press is what starts the touch.
  f.input.mouseActsAsTouch = true;
  f.input.mouseMoveEvent({200, 300});
  f.input.mouseButtonEvent(0, true);
  f.world.frames(1);
  // An ASSERT rather than an EXPECT, because the lines below read touch 0 and need it to exist.
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.getTouch(0).fingerId, 0);
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Began);
  f.input.mouseMoveEvent({250, 300});
  f.world.frames(1);
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Moved);
  f.input.mouseButtonEvent(0, false);
  f.world.frames(1);
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Ended);
}

// One row of the table: holding the key must bring the named axis to raw, which is 1 or -1
// depending on the side the key is bound to.
struct AxisCase {
  const char* axis;
  Key key;
  float raw;
};

// Carries the parameter only. The world is built inside the test body, so each row starts with
// fresh input state.
class AxisTable : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTable, KeysDriveTheNamedAxis) {
  const AxisCase& c = GetParam();
  InputFixture f;
  f.input.keyEvent(c.key, true);
  f.world.frames(1);
  // The raw value has no ramp and reaches its full size in the first frame after the press.
  EXPECT_FLOAT_EQ(f.input.getAxisRaw(c.axis), c.raw) << c.axis;
  // The smoothed value ramps: partway after one frame, all the way after a second.
  const float early = f.input.getAxis(c.axis);
  // Taking the absolute value lets the same two bounds serve rows whose axis goes to -1.
  EXPECT_GT(std::fabs(early), 0.0f);
  EXPECT_LT(std::fabs(early), 1.0f);
  f.world.seconds(1.0f);
  EXPECT_FLOAT_EQ(f.input.getAxis(c.axis), c.raw);
  f.input.keyEvent(c.key, false);
  // One second also has to be enough for the way back. The comparison with 0 leaves practically no
  // slack, so the axis must settle on zero and not just come near it.
  f.world.seconds(1.0f);
  EXPECT_FLOAT_EQ(f.input.getAxis(c.axis), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Defaults, AxisTable,
                         ::testing::Values(AxisCase{"Horizontal", Key::D, 1},
                                           AxisCase{"Horizontal", Key::LeftArrow, -1},
                                           AxisCase{"Vertical", Key::W, 1},
                                           AxisCase{"Vertical", Key::DownArrow, -1},
                                           AxisCase{"Lean", Key::Q, -1}));

TEST(Input, ButtonsAndMouseAxesFromTheTable) {
  InputFixture f;
  f.input.keyEvent(Key::Space, true);
  // Gives the mouse a known position first, so the movement in the next frame can be worked out
  // from it.
  f.input.mouseMoveEvent({100, 100});
  f.world.frames(1);
  EXPECT_TRUE(f.input.getButtonDown("Jump"));
  EXPECT_TRUE(f.input.getButton("Jump"));
  f.input.mouseMoveEvent({130, 90});
  f.input.mouseButtonEvent(0, true);
  f.input.scrollEvent({0, 2});
  f.world.frames(1);
  // Space was never released, so the button is still held, but its down state belonged to the
  // previous frame.
  EXPECT_FALSE(f.input.getButtonDown("Jump"));
  // The mouse went from {100, 100} to {130, 90}, a movement of {30, -10}. The expected 3 and -1
  // mean a factor of 0.1, and the scroll of 2 becomes 0.2 in the same way.
  EXPECT_NEAR(f.input.getAxis("Mouse X"), 3.0f, 1e-5);
  EXPECT_NEAR(f.input.getAxis("Mouse Y"), -1.0f, 1e-5);
  EXPECT_NEAR(f.input.getAxis("Mouse ScrollWheel"), 0.2f, 1e-5);
  // Two button names answer to the same left mouse button.
  EXPECT_TRUE(f.input.getButton("Fire1"));
  EXPECT_TRUE(f.input.getButton("Fire"));
  // Unknown names read as a neutral 0 or false, so a query with a wrong name does not stop the
  // caller.
  EXPECT_FLOAT_EQ(f.input.getAxis("No Such Axis"), 0.0f);
  EXPECT_FALSE(f.input.getButton("No Such Button"));
}

TEST(Input, FocusLossLetsGoOfHeldKeys) {
  InputFixture f;
  bool lost = false;
  f.input.focusChanged.add([&](bool focused) { lost = !focused; });
  f.input.keyEvent(Key::W, true);
  f.world.frames(1);
  // No key-up event is ever sent for W, so the release checked below can only come from losing
  // focus.
  f.input.focusEvent(false);
  f.world.frames(2);
  EXPECT_TRUE(lost);
  EXPECT_FALSE(f.input.getKey(Key::W));
}

TEST(InputAxes, BadTableIsRefusedAndTheOldOneKept) {
  InputAxes axes;
  std::string error;
  EXPECT_FALSE(axes.load(R"({"axes": [{"name": "X", "source": "joystick"}]})", &error));
  EXPECT_NE(error.find("joystick"), std::string::npos);
  // A fresh InputAxes already holds a default table with "Horizontal" in it, and the refused load
  // must leave that in place.
  EXPECT_NE(axes.find("Horizontal"), nullptr);
  EXPECT_TRUE(axes.load(R"({"axes": [{"name": "Thrust", "positive": ["T"]}]})", &error));
  // A successful load replaces the whole table and does not merge: "Horizontal" is gone once
  // "Thrust" is in.
  EXPECT_EQ(axes.find("Horizontal"), nullptr);
  ASSERT_NE(axes.find("Thrust"), nullptr);
}

TEST(InputAxes, WrongTypedOrUnknownMembersAreRefusedWithTheAxisAndTheField) {
  // The entry is one axis object, pasted into the "axes" list below, and the message is the part
  // of the error that must appear. The value 1e300 fits a double but lies far beyond the float
  // range of about 3.4e38, hence the complaint about a finite number. The misspelled member in the
  // last row is intended.
  struct Case {
    const char* entry;
    const char* message;
  } cases[] = {
      {R"({"name": "Fire", "sensitivity": {}})",
       "'Fire': field 'sensitivity': expected a number, found object"},
      {R"({"name": "Fire", "gravity": "fast"})",
       "'Fire': field 'gravity': expected a number, found string"},
      {R"({"name": "Fire", "dead": 1e300})", "'Fire': field 'dead': expected a finite number"},
      {R"({"name": "Fire", "snap": 1})",
       "'Fire': field 'snap': expected true or false, found integer"},
      {R"({"name": "Fire", "invert": null})",
       "'Fire': field 'invert': expected true or false, found null"},
      {R"({"name": "Fire", "source": 3})",
       "'Fire': field 'source': expected a name, found integer"},
      {R"({"name": "Fire", "positive": "Space"})",
       "'Fire': field 'positive': expected a list of key names"},
      {R"({"name": "Fire", "negative": [32]})",
       "'Fire': field 'negative': expected key names, found integer"},
      {R"({"name": "Fire", "sensitivty": 2})", "'Fire': unknown member 'sensitivty'"},
  };
  for (const auto& c : cases) {
    // A new table for each row, so the check that the defaults survive does not depend on earlier
    // rows.
    InputAxes axes;
    std::string error;
    EXPECT_FALSE(axes.load(std::string(R"({"axes": [)") + c.entry + "]}", &error)) << c.entry;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(axes.find("Horizontal"), nullptr) << "the table before is kept";
  }
  InputAxes axes;
  std::string error;
  // Unknown members are refused at the top level too, not only inside an axis.
  EXPECT_FALSE(axes.load(R"({"axes": [], "axis": []})", &error));
  EXPECT_NE(error.find("unknown member 'axis'"), std::string::npos) << error;
}

TEST(InputAxes, ABrokenProjectTableIsReportedWithItsFileAndIgnored) {
  namespace fs = std::filesystem;
  const fs::path res = fs::path(::testing::TempDir()) / "vigil_axes_table";
  // Clears what an interrupted earlier run may have left behind, so the world sees only the file
  // written below.
  fs::remove_all(res);
  fs::create_directories(res / "Input");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the world opens it.
  std::ofstream(res / "Input" / "Axes.json")
      << R"({"axes": [{"name": "Fire", "sensitivity": {}}]})";
  {
    // The inner scope ends the world's life before its folder is deleted.
    TestWorld world(TestWorld::shippedConfig(res.string()));
    Input& input = world.engine().service<Input>();
    EXPECT_TRUE(world.log().containsAt(
        LogLevel::Error, "Input/Axes.json: input table: 'Fire': field 'sensitivity'"));
    EXPECT_NE(input.axes().find("Horizontal"), nullptr);
  }
  fs::remove_all(res);
}

TEST(VirtualInput, PressReadsDownInTheNextFrameOnly) {
  InputFixture f;
  VirtualInput& v = f.input.virtualInput();
  v.registerButton("Fire");
  f.world.frames(1);
  v.setButtonDown("Fire");
  // The held state can be read at once, while the down state is checked only after the next frame
  // has begun.
  EXPECT_TRUE(v.getButton("Fire"));
  f.world.frames(1);
  EXPECT_TRUE(v.getButtonDown("Fire"));
  f.world.frames(1);
  EXPECT_FALSE(v.getButtonDown("Fire"));
  // An axis set from code reads back without a frame in between and without a ramp.
  v.setAxis("Horizontal", 0.5f);
  EXPECT_FLOAT_EQ(v.getAxis("Horizontal"), 0.5f);
}

}  // namespace

namespace {
TEST(Keys, EveryKeyKeepsItsOwnNameInTheTableAndInDesignerFields) {
  // Single letters included: the X key once went missing from the table.
  for (const char* name : {"A", "K", "X", "LeftControl", "Alpha5", "Mouse2", "Tab"}) {
    vg::Key key = vg::Key::None;
    // Looks the key up by name and then asks for its name again, so an entry that is missing or
    // shares another key's name shows up.
    ASSERT_TRUE(vg::keyFromName(name, key)) << name;
    EXPECT_EQ(vg::keyName(key), name);
  }
  const auto& names = vg::EnumNames<vg::Key>::list();
  // The loop below indexes names up to kKeyCount, so a wrong size must stop the test here.
  ASSERT_EQ(static_cast<int>(names.size()), vg::kKeyCount);
  for (int i = 0; i < vg::kKeyCount; ++i) {
    // The list must be in enum order without gaps, with position i holding the key whose value is
    // i.
    EXPECT_EQ(static_cast<int>(names[i].second), i);
    EXPECT_EQ(names[i].first, vg::keyName(static_cast<vg::Key>(i)));
  }
}
}  // namespace
