// Parameter sets, their blend and the JSON override format.
#include <gtest/gtest.h>

#include "controls_camera/Config.h"
#include "engine/core/Reflect.h"
#include "engine/render/DebugGui.h"
#include "engine/testing/TestWorld.h"

namespace {

using Game::Character::Config::Config;

// Two sets that differ in every kind.
class BlendConfig : public Config {
  VG_TYPE(BlendConfig)
 public:
  void LoadDefault() override {
    ParamSet def;
    def.Range("Dist", 4, 0, 10)
        .Bool("Flag", false)
        .String("Name", "a")
        .Vector3("Off", {0, 0, 0})
        .Vector2("DZ", {0, 0})
        .Selection("Algo", 0, {"Simple", "Spherical"});
    // Starting from a copy gives Aim every name that Default has. DZ is not changed below, so it
    // is equal in both sets.
    ParamSet aim = def;
    aim.Range("Dist", 8, 2, 20)
        .Bool("Flag", true)
        .String("Name", "b")
        .Vector3("Off", {1, 2, 3})
        .Selection("Algo", 1, {"Simple", "Spherical"});
    // Default comes first, and tests below rely on that order.
    ApplyDefaults({{"Default", def}, {"Aim", aim}});
  }
};

// The camera mode's role: one blend step per frame.
class ConfigDriver : public vg::Component {
  VG_TYPE(ConfigDriver)
 public:
  Config* config = nullptr;
  void update() override {
    // The pointer is null until SetUp assigns it, which happens only after the component has been
    // added.
    if (config) config->Update();
  }
};

}  // namespace

void BlendConfig::describe(vg::TypeBuilder<BlendConfig>& b) {
  b.inherit<Config>();
}
VG_REGISTER(BlendConfig, "Tests.BlendConfig")
void ConfigDriver::describe(vg::TypeBuilder<ConfigDriver>&) {}
VG_REGISTER(ConfigDriver, "Tests.ConfigDriver")

namespace {

struct ConfigFixture : ::testing::Test {
  vg::TestWorld world;
  BlendConfig* config = nullptr;
  void SetUp() override {
    config = world.add<BlendConfig>("Mode");
    config->object().addComponent<ConfigDriver>()->config = config;
  }
  // One world frame, and so one blend step of dt seconds through ConfigDriver.
  void frame(float dt) { world.frames(1, dt); }
};

TEST_F(ConfigFixture, StartsOnDefaultWithItsValues) {
  EXPECT_EQ(config->GetCurrentMode(), "Default");
  EXPECT_FLOAT_EQ(config->GetFloat("Dist"), 4);
  EXPECT_EQ(config->Params.begin()->first, "Default");
}

TEST_F(ConfigFixture, SwitchToCurrentOrUnknownSetIsRefusedAndLeavesTheBlend) {
  ASSERT_TRUE(config->SetCameraMode("Aim"));
  // Half of the 0.25 second default transition.
  frame(0.125f);
  const float mid = config->GetFloat("Dist");
  EXPECT_FALSE(config->SetCameraMode("Aim"));
  EXPECT_FALSE(config->SetCameraMode("Nope"));
  EXPECT_EQ(config->GetCurrentMode(), "Aim");
  frame(0.0625f);  // the blend keeps its clock: t = 0.75
  EXPECT_GT(config->GetFloat("Dist"), mid);
  // The value is a fraction of the transition, not seconds: (0.125 + 0.0625) / 0.25 = 0.75. Had a
  // refused switch restarted the blend, it would be 0.25.
  EXPECT_NEAR(config->GetTransitionTime("Aim"), 0.75f, 1e-5f);
}

TEST_F(ConfigFixture, RangeMovesAlongTheEaseOutCurve) {
  config->SetCameraMode("Aim");
  frame(0.125f);  // t = 0.5: w = 0.5 + 0.25 - 0.125
  EXPECT_NEAR(config->GetFloat("Dist"), 4 + 0.625f * 4, 1e-4f);
  EXPECT_NEAR(config->GetVector3("Off").z, 0.625f * 3, 1e-4f);
  frame(0.125f);
  // The end of the blend has to give the target itself, and the long frame after it must not
  // overshoot.
  EXPECT_FLOAT_EQ(config->GetFloat("Dist"), 8);
  frame(0.5f);
  EXPECT_FLOAT_EQ(config->GetFloat("Dist"), 8);
}

TEST_F(ConfigFixture, SwitchBackMidBlendStartsFromTheValuesReached) {
  config->SetCameraMode("Aim");
  frame(0.125f);  // 6.5
  config->SetCameraMode("Default");
  frame(0.125f);
  // Blends from 6.5 towards 4 and gives 4.9375. Starting from Aim's full value of 8 would give 5.5
  // instead.
  EXPECT_NEAR(config->GetFloat("Dist"), 6.5f + 0.625f * (4 - 6.5f), 1e-4f);
}

TEST_F(ConfigFixture, FlagsTextsAndChoicesSwitchInTheFirstFrame) {
  int starts = 0;
  config->TransitionStartCallback.add([&](const std::string& from, const std::string& to) {
    EXPECT_EQ(from, "Default");
    EXPECT_EQ(to, "Aim");
    ++starts;
  });
  config->SetCameraMode("Aim");
  // Only 4 percent into the blend. These kinds have no values in between, so they take the
  // target's value at once instead of waiting for the middle or the end.
  frame(0.01f);
  EXPECT_TRUE(config->GetBool("Flag"));
  EXPECT_EQ(config->GetString("Name"), "b");
  EXPECT_EQ(config->GetSelection("Algo"), "Spherical");
  EXPECT_EQ(starts, 1);
}

TEST_F(ConfigFixture, TransitCallbackReportsOnlyInsideTheBlend) {
  std::vector<float> ts;
  config->TransitCallback.add([&](const std::string&, float t) { ts.push_back(t); });
  config->SetCameraMode("Aim");
  for (int i = 0; i < 4; ++i) frame(0.1f);
  // Frames of 0.1 put the blend at 0.4 and 0.8, and the third would be at 1.2, past the end, so
  // just two reports arrive. The assertion also protects the ts[0] access below.
  ASSERT_EQ(ts.size(), 2u);
  EXPECT_NEAR(ts[0], 0.4f, 1e-4f);
}

TEST_F(ConfigFixture, EditsOfTheCurrentSetReachTheCurrentValuesNextFrame) {
  frame(0.3f);  // past the start-up blend from the defaults to the defaults
  // Writes to the stored set. The current value follows with the next update, which is why a frame
  // runs before it is read.
  config->SetFloat("Default", "Dist", 7);
  config->SetFloat("Default", "Missing", 7);        // ignored
  EXPECT_FLOAT_EQ(config->GetFloatMin("Dist"), 0);  // bounds stay
  frame(0.01f);
  EXPECT_FLOAT_EQ(config->GetFloat("Dist"), 7);
  config->SetSelection("Default", "Algo", std::string_view("Spherical"));
  // Read without a frame in between, unlike the float above.
  EXPECT_EQ(config->GetSelection("Algo"), "Spherical");
  config->SetSelection("Default", "Algo", std::string_view("Unknown"));
  // A text that is not among the options leaves the earlier choice in place.
  EXPECT_EQ(config->GetSelection("Algo"), "Spherical");
}

TEST_F(ConfigFixture, ModeReadersGiveNeutralValuesForAbsentNames) {
  // With two names the set comes first. A missing set and a missing parameter are treated alike:
  // -1 for numbers, zero vectors, false for flags and an empty optional for text.
  EXPECT_EQ(config->GetFloat("Nope", "Dist"), -1);
  EXPECT_EQ(config->GetFloat("Aim", "Nope"), -1);
  EXPECT_EQ(config->GetFloatMax("Nope", "Dist"), -1);
  EXPECT_FLOAT_EQ(config->GetFloat("Aim", "Dist"), 8);
  EXPECT_EQ(config->GetVector3("Nope", "Off"), vg::Vec3{});
  EXPECT_EQ(config->GetVector2("Aim", "Nope"), vg::Vec2{});
  EXPECT_FALSE(config->GetString("Aim", "Nope").has_value());
  EXPECT_FALSE(config->GetBool("Aim", "Nope"));
  EXPECT_FALSE(config->IsBool("Nope"));
}

struct JsonCase {
  const char* name;
  const char* text;
  // The result DeserializeText must return for the text.
  bool accepted;
};

// Each case gets its own world and config from the fixture, so no case sees the overrides of
// another.
class ConfigJson : public ConfigFixture, public ::testing::WithParamInterface<JsonCase> {};

TEST_P(ConfigJson, AcceptsWholeOrRefusesWhole) {
  const JsonCase& c = GetParam();
  // Snapshot of all sets, compared after a refusal to show that no part of the text was applied.
  const std::string before = config->SerializeText();
  EXPECT_EQ(config->DeserializeText(c.text), c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(config->SerializeText(), before) << "a refused text changes nothing";
    EXPECT_GE(world.log().count(vg::LogLevel::Error), 1);
  } else {
    EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
  }
}

// Some cases are wrong only in a later or deeper place. ValueNotArray has a valid Dist before the
// bad Flag, so a reader that applied entries as it went would leave Dist at 9 and fail the
// snapshot. KindDiffersFromDefault is well formed, but Dist is a Range in Default.
// OtherMembersSkipped shows that top-level members that are not objects do no harm. The names
// become part of the test names, so they must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigJson,
    ::testing::Values(
        JsonCase{"OnlyTransitions", R"({"Transitions": {"Aim": 0.5}})", true},
        JsonCase{"NewSet", R"({"Zoom": {"Dist": ["Range", 1, 0, 2]}})", true},
        JsonCase{"OtherMembersSkipped",
                 R"({"$type": "x", "Version": 3, "Aim": {"Dist": ["Range", 9, 0, 10]}})", true},
        JsonCase{"EmptySelection", R"({"Aim": {"Algo": ["Selection", 0]}})", true},
        JsonCase{"ZeroTransition", R"({"Transitions": {"Aim": 0}})", false},
        JsonCase{"NegativeTransition", R"({"Transitions": {"Aim": -1}})", false},
        JsonCase{"TextTransition", R"({"Transitions": {"Aim": "fast"}})", false},
        JsonCase{"ValueNotArray", R"({"Aim": {"Dist": ["Range", 9, 0, 10], "Flag": true}})", false},
        JsonCase{"UnknownKind", R"({"Aim": {"Dist": ["Float", 9]}})", false},
        JsonCase{"WrongArity", R"({"Aim": {"Dist": ["Range", 9, 0]}})", false},
        JsonCase{"WrongValueType", R"({"Aim": {"Off": ["Vector3", 1, "2", 3]}})", false},
        JsonCase{"KindDiffersFromDefault", R"({"Aim": {"Dist": ["Bool", true]}})", false},
        JsonCase{"NotJson", R"({"Aim": )", false}, JsonCase{"NotAnObject", R"([1, 2])", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFixture, NewSetIsAppendedCompletedFromDefaultWithTheDefaultTransition) {
  ASSERT_TRUE(config->DeserializeText(R"({"Zoom": {"Dist": ["Range", 1, 0, 2]}})"));
  std::vector<std::string> order;
  for (const auto& [name, set] : config->Params) order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"Default", "Aim", "Zoom"}));
  // The text gave only Dist; equal sizes show that the other parameters were filled in.
  EXPECT_EQ(config->Params.Find("Zoom")->Size(), config->Params.Find("Default")->Size());
  EXPECT_FLOAT_EQ(*config->Transitions.Find("Zoom"), Config::DefaultTransition);
  // And the blend into it works.
  config->SetCameraMode("Zoom");
  // Longer than the 0.25 second transition, so the blend is finished and the target values can be
  // compared directly.
  frame(0.3f);
  EXPECT_FLOAT_EQ(config->GetFloat("Dist"), 1);
  // Never mentioned in the text, so this is Default's value.
  EXPECT_EQ(config->GetString("Name"), "a");
}

TEST_F(ConfigFixture, OnlyTransitionsChangesOnlyTransitionTimes) {
  ASSERT_TRUE(config->DeserializeText(R"({"Transitions": {"Aim": 0.5}})"));
  EXPECT_FLOAT_EQ(*config->Transitions.Find("Aim"), 0.5f);
  EXPECT_FLOAT_EQ(config->GetFloat("Aim", "Dist"), 8);
  EXPECT_EQ(config->Params.Size(), 2u);
}

TEST_F(ConfigFixture, SerializedTextReadsBackToTheSameValues) {
  // 0.1 has no exact binary form. Written out as a widened double it would read
  // 0.10000000149011612, which the last check rules out by looking for the comma right after 0.1.
  config->SetFloat("Aim", "Dist", 0.1f);
  *config->Transitions.Find("Aim") = 0.75f;
  const std::string text = config->SerializeText();
  auto* other = world.add<BlendConfig>("Other");
  ASSERT_TRUE(other->DeserializeText(text));
  // Comparing the texts covers every set and the changed transition in one step.
  EXPECT_EQ(other->SerializeText(), text);
  EXPECT_NE(text.find("0.1,"), std::string::npos) << "floats keep their short text";
}

TEST_F(ConfigFixture, OneSetWritesNoTransitions) {
  // Leaves Default alone, so there is nothing to blend into and the Transitions member is omitted.
  // Adding a set brings it back.
  config->DeleteMode("Aim");
  EXPECT_EQ(config->SerializeText().find("Transitions"), std::string::npos);
  config->AddMode("Aim2");
  EXPECT_NE(config->SerializeText().find("Transitions"), std::string::npos);
}

TEST_F(ConfigFixture, AddModeCopiesDefaultAndDeleteModeKeepsDefaultAndCurrent) {
  config->AddMode("Copy");
  EXPECT_FLOAT_EQ(config->GetFloat("Copy", "Dist"), 4);
  EXPECT_FLOAT_EQ(*config->Transitions.Find("Copy"), 0.25f);
  // Copy's position after Default at 0 and Aim at 1. Once Copy is deleted, index 2 would lie past
  // the end, so DeleteMode has to reset it.
  config->ModeIndex = 2;
  config->DeleteMode("Copy");
  EXPECT_FALSE(config->Params.Contains("Copy"));
  EXPECT_FALSE(config->Transitions.Contains("Copy"));
  EXPECT_EQ(config->ModeIndex, 0);
  // Must do nothing, as Default is the set that new ones are copied from.
  config->DeleteMode("Default");
  EXPECT_TRUE(config->Params.Contains("Default"));
}

TEST_F(ConfigFixture, LiveWindowRunsHeadlessWithoutChangingValues) {
  world.engine().service<vg::DebugGui>();
  config->EnableLiveGUI(true);
  // Two frames, so the window is also drawn with whatever state the first one left behind.
  frame(0.02f);
  frame(0.02f);
  EXPECT_FLOAT_EQ(config->GetFloat("Dist"), 4);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
}

}  // namespace
