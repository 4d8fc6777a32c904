// Touch layouts with members of the wrong type or unknown members are refused, naming the
// file, the control and the field, and the controls stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls_camera/Button.h"
#include "controls_camera/MobileControls.h"
#include "engine/testing/TestWorld.h"

using namespace Game::Character::Input::Mobile;

namespace {

// Each test starts with one known control, so that a refused layout can be told from one that was
// partly applied.
struct TouchLayout : ::testing::Test {
  vg::TestWorld world;
  MobileControls* set = world.add<MobileControls>("MobileControls");
  void SetUp() override { set->CreateButton("Old"); }
  // Needs both conditions: finding "Old" shows that nothing was cleared, and a count of one shows
  // that no control of the refused layout was added beside it.
  bool oldKept() const {
    BaseControl* found = nullptr;
    return set->TryGetControl("Old", found) && set->Controls().size() == 1;
  }
};

TEST_F(TouchLayout, AWrongTypedOrUnknownMemberRefusesTheLayoutWithControlAndField) {
  // The layouts are well-formed JSON, so it is their content that gets refused. The message holds
  // the control's key and, where InputKey0 can be read, its name in brackets. One bad control
  // refuses everything: in the second case control '0' is fine and still isn't made. The known
  // members depend on the type, so a stick's CircleSize is unknown to a button. 1e300 fits a
  // double but is too large for a float, hence the demand for a finite number.
  struct Case {
    const char* layout;
    const char* message;
  } cases[] = {
      {R"({"0": {"Type": 3, "InputKey0": "Jump", "Toggle": 1}})",
       "control '0' (Jump): field 'Toggle': expected true or false, found integer"},
      {R"({"0": {"Type": 3, "InputKey0": "Jump"}, "1": {"Type": 1, "InputKey0": "Horizontal", "InputKey1": 7}})",
       "control '1' (Horizontal): field 'InputKey1': expected a string, found integer"},
      {R"({"0": {"Type": 1, "Side": "Left"}})", "control '0': field 'Side': expected a side"},
      {R"({"0": {"Type": 2, "Side": 5}})", "control '0': field 'Side': expected a side"},
      {R"({"0": {"Type": 4, "Sensitivity": {}}})",
       "control '0': field 'Sensitivity': expected a number, found object"},
      {R"({"0": {"Type": 5, "PositionX": 1e300}})",
       "control '0': field 'PositionX': expected a finite number"},
      {R"({"0": {"Type": 6, "DoublePan": "yes"}})",
       "control '0': field 'DoublePan': expected true or false"},
      {R"({"0": {"Type": 3, "Priority": 1.5}})",
       "control '0': field 'Priority': expected an integer, found number"},
      {R"({"0": {"Type": 3, "HoldTimeout": [1]}})",
       "control '0': field 'HoldTimeout': expected a number, found array"},
      {R"({"0": {"Type": 3, "CircleSize": 1}})",
       "control '0': unknown member 'CircleSize'"},  // a stick's
      {R"({"0": {"Type": "3"}})", "control '0': field 'Type': expected an integer, found string"},
      {R"({"0": {"PositionX": 0.5}})", "control '0': has no \"Type\""},
      {R"({"0": 4})", "control '0': has no \"Type\""},
  };
  // The set is shared by the cases, so the old control has to survive each refusal in turn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    set->Deserialize(vg::Json::parse(c.layout));
    // The message is looked for inside the log text, so a case may give just the part that matters
    // to it.
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, c.message)) << c.message;
    EXPECT_TRUE(oldKept());
  }
}

TEST_F(TouchLayout, AControlGivenAWrongTypedMemberKeepsThatFieldAndTakesTheRest) {
  Button* b = set->CreateButton("Fire");
  // A single control is more lenient than a whole layout: each member is judged by itself. The
  // wrong PositionX and HideGUI keep the values the new button had, 0 and false, while PositionY
  // in between is taken.
  b->DeserializeJSON(vg::Json::parse(R"({"PositionX": "left", "PositionY": 0.25, "HideGUI": 2})"));
  EXPECT_FLOAT_EQ(b->Position.x, 0.0f);
  EXPECT_FLOAT_EQ(b->Position.y, 0.25f);
  EXPECT_FALSE(b->HideGUI);
  EXPECT_TRUE(world.log().containsAt(
      vg::LogLevel::Error,
      "touch control 'Fire': field 'PositionX': expected a number, found string"));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "touch control 'Fire': field 'HideGUI'"));
}

TEST(TouchLayoutFile, EveryShippedLayoutPassesTheChecks) {
  // Uses the resource directory given at build time, so the layout files themselves are tested and
  // not copies.
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto* set = world.add<MobileControls>("MobileControls");
  using L = MobileControls::Layout;
  // Empty is left out because it has no resource. The others are loaded one after another into the
  // same set, and the error count at the end covers them all.
  for (L layout : {L::FPS, L::Orbit, L::RPG, L::RTS, L::ThirdPerson}) {
    set->LoadLayout(layout);
    EXPECT_FALSE(set->Controls().empty()) << static_cast<int>(layout);
  }
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

TEST(TouchLayoutFile, ARefusedLayoutFileIsNamed) {
  namespace fs = std::filesystem;
  const fs::path res = fs::path(::testing::TempDir()) / "vigil_touch_layout_bad";
  // A run that was broken off may have left its directory behind, so it is cleared before use as
  // well as after.
  fs::remove_all(res);
  fs::create_directories(res / "Config" / "MobileLayouts");
  // The stream is a temporary and closes at the end of this statement, so the file is fully
  // written before the layout is loaded.
  std::ofstream(res / "Config" / "MobileLayouts" / "FPSLayout.json")
      << R"({"0": {"Type": 3, "InputKey0": "Jump", "Toggle": "on"}})";
  {
    // The inner block ends the world's life before the directory it reads from is removed.
    vg::TestWorld world(vg::TestWorld::shippedConfig(res.string()));
    auto* set = world.add<MobileControls>("MobileControls");
    set->CreateButton("Old");
    set->LoadLayout(MobileControls::Layout::FPS);
    // A layout loaded from a file has its resource path put in front of the message, which
    // Deserialize alone can't know.
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error,
                                       "Config/MobileLayouts/FPSLayout.json: control '0' (Jump): "
                                       "field 'Toggle': expected true or false"));
    BaseControl* found = nullptr;
    EXPECT_TRUE(set->TryGetControl("Old", found));
    EXPECT_FALSE(set->TryGetControl("Jump", found));
  }
  fs::remove_all(res);
}

}  // namespace
