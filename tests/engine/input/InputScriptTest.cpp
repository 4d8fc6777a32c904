/*
 * Checks timed input scripts from text to effect: the parser's steps and error messages, then a
 * runner that plays the steps against a small menu, then loading from disk. Parsing gives either a
 * script or an error that names the offending line or step. The runner takes over a parsed script
 * and carries out its steps as the world's frames advance. ScriptedMenu loads the menu scene,
 * where a button's click list calls PanelSwitch by its registered names to swap two panels, so a
 * press can be judged by which panel is active afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

TEST(InputScript, ParsesTimesFramesAndRelativeSteps) {
  std::string error;
  auto s = InputScript::parse(R"(# menu walk-through
0.5 key down W
+0.25s key up W        # relative to the last timed step
10f touch 1 began 100 200
+2f touch 1 ended 100 200
1s axis Mouse X 0.5
1s button Jump down
2s press UI/Canvas/Menu/Play Button
3s drag UI/Canvas/Stick by 40 -10 over 0.5
4s expect text "Level 1"
)",
                              error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->steps.size(), 9u);
  EXPECT_DOUBLE_EQ(s->steps[1].at, 0.75);
  EXPECT_TRUE(s->steps[3].byFrame);
  EXPECT_DOUBLE_EQ(s->steps[3].at, 12);
  // The name may contain spaces: the last word is the value and everything between "axis" and it
  // is the name.
  EXPECT_EQ(s->steps[4].text, "Mouse X");
  EXPECT_FLOAT_EQ(s->steps[4].value, 0.5f);
  EXPECT_EQ(s->steps[6].text, "UI/Canvas/Menu/Play Button");
  EXPECT_EQ(s->steps[7].position, (Vec2{40, -10}));
  EXPECT_FLOAT_EQ(s->steps[7].duration, 0.5f);
  // The quotes around the text are not part of it.
  EXPECT_EQ(s->steps[8].text, "Level 1");
  EXPECT_EQ(s->steps[8].line, 10);
}

struct BadLine {
  const char* text;
  const char* mentions;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, RefusedNamingTheLine) {
  std::string error;
  const std::string text = std::string("0 wait\n\n") + GetParam().text + "\n1 wait\n";
  EXPECT_FALSE(InputScript::parse(text, error));
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Each entry is one malformed line with a piece of the message it must cause. "1.5f wait" fails
// because a frame number has to be whole, and the drag line because it lacks "by" before its
// distances.
INSTANTIATE_TEST_SUITE_P(Cases, InputScriptErrors,
                         ::testing::Values(BadLine{"1 jump", "unknown step 'jump'"},
                                           BadLine{"soon wait", "'soon'"},
                                           BadLine{"1 key down Wat", "unknown key"},
                                           BadLine{"1 touch 0 hover 1 2", "phase"},
                                           BadLine{"1 mouse move 5", "two numbers"},
                                           BadLine{"1 drag Stick 40 10", "by <dx>"},
                                           BadLine{"1.5f wait", "whole"},
                                           BadLine{"1 axis Horizontal", "expected 'axis"}));

TEST(InputScript, JsonFormNamesTheStep) {
  std::string error;
  // JSON steps are named by their place, counted from 1, so the second is "step 2". Both an object
  // with "steps" and a bare array are accepted.
  auto s = InputScript::parse(
      R"({"steps": [{"at": 0.5, "do": "key tap Space"}, {"frame": 4, "do": "fly away"}]})", error);
  EXPECT_FALSE(s);
  EXPECT_EQ(error.rfind("step 2: ", 0), 0u) << error;
  EXPECT_TRUE(InputScript::parse(R"([{"frame": 2, "do": "key tap Space"}])", error)) << error;
}

// Shows one panel and hides another: what a menu button's click list calls.
class PanelSwitch : public Component {
  VG_TYPE(PanelSwitch)
 public:
  Ref<SceneObject> show;
  Ref<SceneObject> hide;
  // Each reference is tested first, so either may be left unset. The old panel goes before the new
  // one comes, so the two are never both active because of this call.
  void switchPanels() {
    if (hide) hide->setActive(false);
    if (show) show->setActive(true);
  }
};

// Levels starts inactive, and its title "Level 1" is what shows that the switch took place. Play's
// click list refers to the object with id "switch", whose PanelSwitch in turn refers to both
// panels by id. The names of the objects matter too, since the scripts address them by path.
const char* kMenuScene = R"({ "objects": [
  { "name": "UI", "children": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "id": "main", "name": "Main", "components": [ { "type": "RectTransform",
          "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
        "children": [
        { "name": "Play", "components": [
          { "type": "RectTransform", "fields": { "sizeDelta": [300, 90] } },
          { "type": "Image" },
          { "type": "Button", "fields": { "onClick": [ { "target": {"ref": "switch"}, "component": "PanelSwitch", "method": "Switch" } ] } } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text", "fields": { "text": "Play" } } ] } ] } ] },
      { "id": "levels", "name": "Levels", "active": false, "components": [ { "type": "RectTransform" } ],
        "children": [ { "name": "Title", "components": [ { "type": "Text", "fields": { "text": "Level 1" } } ] } ] },
      { "id": "switch", "name": "Switch", "components": [
        { "type": "PanelSwitch", "fields": { "show": {"ref": "levels"}, "hide": {"ref": "main"} } } ] } ] } ] } ] })";

struct ScriptedMenu {
  TestWorld world;
  // A constructor can use EXPECT_TRUE but not ASSERT_TRUE, which returns from the function it is
  // in and needs that to be void.
  ScriptedMenu() {
    world.engine().scenes().registerScene("Menu", kMenuScene);
    EXPECT_TRUE(world.engine().scenes().loadScene("Menu"));
  }
  InputScriptRunner& runner() { return world.engine().service<InputScriptRunner>(); }
  // Plays a script to its end, until a quit is requested or until the frame limit is reached. A
  // parse failure leaves only this function, and the calling test goes on to its own checks.
  void run(const char* script) {
    std::string error;
    auto s = InputScript::parse(script, error);
    ASSERT_TRUE(s) << error;
    // The steps move into the runner, so s must not be used after this.
    runner().start(std::move(*s));
    // Long enough for a missing object's wait to run out.
    const int frames = static_cast<int>((InputScriptRunner::kPatience + 2.0) * 60.0);
    for (int i = 0; i < frames && runner().running() && !world.engine().platform().quitRequested();
         ++i)
      world.frames(1);
  }
};

TEST(InputScriptRunner, PressingTheMenuButtonSwitchesThePanel) {
  // Main is visible at first and the press hides it. "Level 1" can be found only once Levels has
  // become active, so the last step covers the other half of the switch.
  ScriptedMenu m;
  m.run(R"(0.1 expect text Play
0.2 press UI/Canvas/Main/Play
0.3 expect inactive UI/Canvas/Main
0.3 expect text Level 1
)");
  EXPECT_FALSE(m.runner().failed()) << m.runner().failure();
  EXPECT_TRUE(m.runner().finished());
  EXPECT_NE(m.world.engine().find("UI/Canvas/Levels"), nullptr);
}

TEST(InputScriptRunner, ATapThroughTheTouchPathPressesTooAndKeysReachInput) {
  ScriptedMenu m;
  // The touch begins in frame 1 and ends in frame 2, at a point that must lie on Play. W is never
  // released in the script, so it still reads as held when the run is over.
  m.run(R"(0 key down W
1f touch 0 began 960 540
+1f touch 0 ended 960 540
0.2 expect object UI/Canvas/Levels
)");
  EXPECT_FALSE(m.runner().failed()) << m.runner().failure();
  EXPECT_TRUE(m.world.engine().service<Input>().getKey(Key::W));
}

TEST(InputScriptRunner, AStepThatCannotBeDoneFailsTheRunAndAsksToQuit) {
  ScriptedMenu m;
  // The path does not exist, so the step waits in vain until the runner gives up. The failure has
  // to carry both the script line and the path.
  m.run("0.1 press UI/Canvas/Main/Nope\n0.2 wait\n");
  EXPECT_TRUE(m.runner().failed());
  EXPECT_NE(m.runner().failure().find("line 1"), std::string::npos);
  EXPECT_NE(m.runner().failure().find("UI/Canvas/Main/Nope"), std::string::npos);
  EXPECT_TRUE(m.world.engine().platform().quitRequested());
  EXPECT_TRUE(m.world.log().containsAt(LogLevel::Error, "Nope"));
}

// A slow machine: the panel a step needs appears late; the step waits for it
// and the steps after it keep their spacing.
TEST(InputScriptRunner, AStepWaitsForItsObjectAndTheNextStepsMoveByTheWait) {
  ScriptedMenu m;
  std::string error;
  // Play is active, so the first step cannot succeed yet. The key step is due half a second after
  // it, and it must count from when the first step really finished and not from 0.1.
  auto script = InputScript::parse("0.1 expect inactive UI/Canvas/Main/Play\n+0.5s key down W\n", error);
  ASSERT_TRUE(script) << error;
  m.runner().start(std::move(*script));
  m.world.seconds(1.0f);
  EXPECT_FALSE(m.runner().failed()) << m.runner().failure();
  EXPECT_FALSE(m.world.engine().service<Input>().getKey(Key::W)) << "the key step waits behind the first";
  // Deactivating the parent makes Play inactive as well, which lets the first step pass. Of the
  // half second that follows, 0.3 is too little, and 0.3 + 0.4 = 0.7 is enough.
  m.world.engine().find("UI/Canvas/Main")->setActive(false);
  m.world.seconds(0.3f);
  EXPECT_FALSE(m.world.engine().service<Input>().getKey(Key::W)) << "half a second after the wait ended";
  m.world.seconds(0.4f);
  EXPECT_TRUE(m.world.engine().service<Input>().getKey(Key::W));
  EXPECT_FALSE(m.runner().failed());
}

TEST(InputScript, LoadsOnlyARegularFileOfSaneSize) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "vigil_input_script_load";
  // Removes what an interrupted run may have left, so that missing.txt is truly missing and the
  // folder starts empty.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before load opens it.
  std::ofstream(dir / "good.txt") << "0.5 key down W\n";
  // One byte over the limit, the smallest size that must be refused.
  std::ofstream(dir / "huge.txt") << std::string(InputScript::kMaxFileBytes + 1, '#');
  std::string error;
  auto good = InputScript::load((dir / "good.txt").string(), error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->steps.size(), 1u);
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {(dir / "folder").string(), ": not a regular file"},
      {"/dev/zero", ": not a regular file"},
      {(dir / "huge.txt").string(), ": too large (1048577 bytes, at most 1048576)"},
      {(dir / "missing.txt").string(), ": no such file"},
  };
  for (const auto& c : cases) {
    // Without this, a message left by the case before could be mistaken for this one's.
    error.clear();
    EXPECT_FALSE(InputScript::load(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  fs::remove_all(dir);
}

}  // namespace

void PanelSwitch::describe(TypeBuilder<PanelSwitch>& b) {
  b.field("show", &PanelSwitch::show).field("hide", &PanelSwitch::hide);
  // The scene calls the method by the name "Switch", while the C++ function is switchPanels. The
  // string has to match the menu's click list, and the function may be renamed freely.
  b.method("Switch", &PanelSwitch::switchPanels);
}
VG_REGISTER(PanelSwitch, "PanelSwitch")
