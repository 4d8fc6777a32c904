// The menu and in-game screens in the real loop on the packaged scenes: the
// new-game question pauses the menu, the pause panel stops the game and holds
// the stored settings, the feed and the danger warning show on the HUD, and
// leaving for the menu and continuing give a running game again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "GameBinary.h"
#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/IInGameLog.h"
#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "player/IDangerIndicator.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "ui/UniversalYesNoPanel.h"

namespace {

// Plays the menu and in-game screens by pressing scene objects through the UI system, stepping
// frames and reading back what is shown, stored or paused. The fixture finds objects by path, and
// StartNewGame gives four of the tests the same route from the gate to the Game scene. The time
// scale, the pause state and the sound manager outlive one test, so the fixture resets them on
// both sides or at its end. The last test stands apart: it launches the game as a separate process
// with an input script and judges two screenshots by counting pixels of the button colours.
struct Screens : ::testing::Test {
  vg::TestWorld world;

  // The world member is built before this body runs, so the profile value is stored while an
  // engine is already alive.
  Screens() {
    vg::log::setLevel(vg::LogLevel::Warning);
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    BaseProfile::StoreValue(true, "PerformanceDetected");
  }
  // A test can end, or fail an assertion, while the game is paused. The time scale is static, so a
  // scale of 0 left behind would freeze the next test in the same process.
  ~Screens() override {
    vg::Time::setTimeScale(1.0f);
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  vg::SceneObject* find(const std::string& path) {
    // The first path part names a root object and the rest is looked up below it:
    // "UI/MainPanel/ExitButton" becomes "UI" and then "MainPanel/ExitButton". Without a slash the
    // whole string is the root name and the second lookup is skipped. If either lookup fails, the
    // result is null.
    const size_t slash = path.find('/');
    vg::SceneObject* root = world.engine().find(path.substr(0, slash));
    vg::Transform* t = root ? &root->transform() : nullptr;
    if (t && slash != std::string::npos) t = t->find(path.substr(slash + 1));
    return t ? &t->object() : nullptr;
  }
  // False means either that the object is inactive in the hierarchy or that no such path exists;
  // callers that must tell these apart use find.
  bool shown(const std::string& path) {
    vg::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  // The fatal assertion leaves this helper but not the calling test, which goes on to its next
  // step after a missing button. A refused press is a non-fatal failure and carries the UI
  // system's own reason.
  void press(const std::string& path) {
    vg::SceneObject* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    std::string error;
    EXPECT_TRUE(world.engine().service<vg::UiSystem>().press(*o, &error)) << path << " " << error;
  }
  void escape() {
    vg::Input& input = world.engine().service<vg::Input>();
    // The key stays down across one whole frame so that the frame's update can see it, and is
    // released before the longer wait.
    input.keyEvent(vg::Key::Escape, true);
    world.frames(1);
    input.keyEvent(vg::Key::Escape, false);
    world.frames(20);  // panels open in real time, paused or not
  }
  // Needs a loaded scene, since the active scene is dereferenced directly.
  std::string scene() { return world.engine().scenes().activeScene()->name(); }

  // Gate, menu, New game, the question, yes.
  void StartNewGame() {
    // This key is a marker: it is written before the new game so that its absence after the yes
    // shows the stored progress was cleared.
    BaseProfile::StoreValue(true, "SkipTraining");
    auto& scenes = world.engine().scenes();
    ASSERT_TRUE(scenes.loadScene(scenes.firstScene()));
    world.frames(30);
    press("UI/AcceptButton");
    world.frames(30);
    ASSERT_EQ(scene(), "Menu");
    press("UI/MainPanel/NewGameButton");
    world.frames(30);
    EXPECT_TRUE(shown("UniversalYesNoPanel/Content"));
    auto* header = find("UniversalYesNoPanel/Content/Box/Header/HeaderText");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getComponent<vg::Text>()->text, "START A NEW GAME?");
    EXPECT_EQ(find("UniversalYesNoPanel/Content/Box/MessageText")->getComponent<vg::Text>()->text,
              "All progress will be lost.");
    // The question holds the pause from the moment it is up until the answer; the check after the
    // yes runs with no frame in between, so the press itself must release it.
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(scene(), "Menu");  // nothing happens until the player answers
    press("UniversalYesNoPanel/Content/Box/YesButton");
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(BaseProfile::HasKey("SkipTraining"));  // the saves are cleared
    // The change of scene is not immediate: one second is given for Game to become active, then
    // half a second more for it to run before the caller touches the HUD.
    world.seconds(1.0f);
    ASSERT_EQ(scene(), "Game");
    world.seconds(0.5f);
  }
};

// Uses the marker key the other way round from StartNewGame: after a no it must still be there.
// The menu is loaded directly, without passing the gate.
TEST_F(Screens, NoOnTheNewGameQuestionLeavesTheMenuAsItWas) {
  BaseProfile::StoreValue(true, "SkipTraining");
  auto& scenes = world.engine().scenes();
  ASSERT_TRUE(scenes.loadScene("Menu"));
  world.frames(30);
  press("UI/MainPanel/NewGameButton");
  world.frames(5);
  ASSERT_TRUE(shown("UniversalYesNoPanel/Content"));
  press("UniversalYesNoPanel/Content/Box/NoButton");
  // As long as the yes route is given to reach Game, so a load started by mistake would show here.
  world.seconds(1.0f);
  EXPECT_EQ(scene(), "Menu");
  EXPECT_FALSE(shown("UniversalYesNoPanel/Content"));
  EXPECT_TRUE(shown("UI/MainPanel"));
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_TRUE(BaseProfile::HasKey("SkipTraining"));

  // The exit question reuses the same panel object, so its header and message must have replaced
  // those of the new-game question.
  press("UI/MainPanel/ExitButton");
  world.frames(5);
  EXPECT_EQ(
      find("UniversalYesNoPanel/Content/Box/Header/HeaderText")->getComponent<vg::Text>()->text,
      "EXIT GAME");
  EXPECT_EQ(find("UniversalYesNoPanel/Content/Box/MessageText")->getComponent<vg::Text>()->text,
            "Are you sure?");
  EXPECT_TRUE(GameplayUtils::OnPause());
  escape();  // the back key answers no
  EXPECT_FALSE(shown("UniversalYesNoPanel/Content"));
  EXPECT_FALSE(world.engine().platform().quitRequested());
}

TEST_F(Screens, EscapePausesTheSettingsAreStoredAndEscapeResumes) {
  StartNewGame();
  EXPECT_TRUE(shown("HUD/HudPanel/MenuButton"));
  escape();
  EXPECT_TRUE(shown("HUD/PausePanel"));
  EXPECT_FALSE(shown("HUD/HudPanel"));
  EXPECT_EQ(vg::Time::timeScale(), 0.0f);
  EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
  // Opened while paused, the panel has grown to full size on the real clock.
  EXPECT_NEAR(find("HUD/PausePanel")->transform().localScale().x, 1.0f, 1e-3f);

  press("HUD/PausePanel/SettingsButton");
  world.frames(20);
  ASSERT_TRUE(shown("HUD/SettingsPanel"));
  EXPECT_NEAR(find("HUD/SettingsPanel")->transform().localScale().x, 1.0f, 1e-3f);
  // The value is set on the slider itself instead of by a press; two frames later it must be
  // readable from the profile, with no separate save step.
  find("HUD/SettingsPanel/SoundSlider")->getComponent<vg::Slider>()->setValue(0.3f);
  world.frames(2);
  EXPECT_NEAR(BaseProfile::SoundVolume(), 0.3f, 1e-4f);
  // Escape goes back one level at a time: settings to pause panel, then pause panel to game. The
  // time scale has to stay 0 at the halfway point and return to 1 at the last step.
  escape();  // back to the pause panel
  EXPECT_TRUE(shown("HUD/PausePanel"));
  EXPECT_EQ(vg::Time::timeScale(), 0.0f);
  escape();  // and on into the game
  EXPECT_TRUE(shown("HUD/HudPanel/MenuButton"));
  EXPECT_FALSE(shown("HUD/PausePanel"));
  EXPECT_EQ(vg::Time::timeScale(), 1.0f);
  EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

TEST_F(Screens, ExitToTheMenuRunsTheMenuUnpausedAndContinueGoesBack) {
  StartNewGame();
  press("HUD/HudPanel/MenuButton");
  world.frames(20);
  ASSERT_TRUE(shown("HUD/PausePanel"));
  press("HUD/PausePanel/ExitButton");
  world.frames(5);
  // The pause was still on when the menu was asked for. Time scale and muting are not tied to a
  // scene, so leaving the game has to undo both or the menu would stand still and silent.
  EXPECT_EQ(scene(), "Menu");
  EXPECT_EQ(vg::Time::timeScale(), 1.0f);
  EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
  press("UI/MainPanel/ContinueButton");
  world.seconds(1.0f);
  EXPECT_EQ(scene(), "Game");
  EXPECT_FALSE(GameplayUtils::OnPause());
}

TEST_F(Screens, TheFeedAndTheDangerWarningShowOnTheHud) {
  StartNewGame();
  ASSERT_NE(IInGameLog::Current(), nullptr);
  // Two messages sent back to back are shown one after the other: after two frames the first
  // stands alone, 0.6 s later the second has joined it, and after 3.5 s more both are gone.
  IInGameLog::Current()->RegisterNewMessage(MessageType::SitInCar, "Sedan");
  IInGameLog::Current()->RegisterNewMessage(MessageType::RadioName, "Harbour FM");
  world.frames(2);
  vg::SceneObject* log = find("HUD/HudPanel/InGameLog");
  ASSERT_NE(log, nullptr);
  auto lines = [&] {
    std::string all;
    // Each text adds at least its bar, so an empty result means that no text was found, not that a
    // line is blank.
    for (vg::Text* t : log->getComponentsInChildren<vg::Text>()) all += t->text + "|";
    return all;
  };
  EXPECT_EQ(lines(), "Sedan|");
  world.seconds(0.6f);
  EXPECT_EQ(lines(), "Sedan|Harbour FM|");
  world.seconds(3.5f);
  EXPECT_EQ(lines(), "");

  ASSERT_NE(IDangerIndicator::Current(), nullptr);
  IDangerIndicator::Current()->Show("You are drowning.");
  EXPECT_TRUE(shown("HUD/HudPanel/DangerPanel"));
  EXPECT_EQ(find("HUD/HudPanel/DangerPanel/Text")->getComponent<vg::Text>()->text,
            "You are drowning.");
  // The hero on the street is in no danger: his next step takes the warning away.
  world.frames(2);
  EXPECT_FALSE(shown("HUD/HudPanel/DangerPanel"));
}

TEST_F(Screens, ADeadHeroIsOfferedTheAdvertAndTheMoneyLoss) {
  StartNewGame();
  auto* dialog = UniversalYesNoPanel::Instance();
  ASSERT_NE(dialog, nullptr);
  Player* hero = PlayerManager::Instance()->Player();
  ASSERT_NE(hero, nullptr);
  auto sprites = [&] {
    return find("UniversalYesNoPanel/Content/Box/YesButton")
               ->getComponent<vg::UiImage>()
               ->spriteName +
           "|" +
           find("UniversalYesNoPanel/Content/Box/NoButton")
               ->getComponent<vg::UiImage>()
               ->spriteName;
  };
  // Names only: the sprites themselves are not part of this build.
  dialog->yesSprite = "Y";
  dialog->noSprite = "N";
  dialog->ShowAdsSprite = "Ads";
  dialog->LoseMoneySprite = "Money";
  // The callbacks are empty because this test looks at the button sprites alone.
  dialog->DisplayOffer(
      "", "Alive?", [] {}, [] {}, false);
  EXPECT_EQ(sprites(), "Y|N");
  // The first offer is closed before the second is shown, so the second choice of sprites starts
  // from a closed dialog.
  dialog->NoClick();
  // The moment of death, before the death flow stands him up again.
  hero->Dead = true;
  ASSERT_TRUE(hero->IsDead());
  // No frame is stepped while the flag is set, so the game's own handling of a death cannot run
  // before the sprites are read.
  dialog->DisplayOffer(
      "", "Help?", [] {}, [] {}, false);
  EXPECT_EQ(sprites(), "Ads|Money");
  dialog->NoClick();
  hero->Dead = false;
  EXPECT_FALSE(GameplayUtils::OnPause());
}

// The dialog and the pause panel in a real window (SDL's offscreen driver).
TEST(WindowSmokeScreens, TheNewGameQuestionAndThePausePanelAreDrawn) {
  // The process id keeps test processes running at the same time out of each other's directory;
  // the removal below clears what an earlier process with the same id may have left.
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("vigil-screens-window-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // This engine lives just long enough to store the value under the data directory that the game
    // process is then given; its scope closes before that process starts.
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    BaseProfile::StoreValue(true, "PerformanceDetected");
  }
  const std::string dialogShot = dir + "/dialog.png", pauseShot = dir + "/pause.png";
  const std::string script = dir + "/screens.txt";
  // Generous waits: a loaded machine draws a frame in a tenth of a second or more, and a
  // screenshot shows the frame drawn before it.
  std::ofstream(script) << "0.5 press UI/AcceptButton\n"
                           "+1.0s press UI/MainPanel/NewGameButton\n"
                           "+1.0s expect object UniversalYesNoPanel/Content\n"
                           "+0.5s screenshot "
                        << dialogShot
                        << "\n"
                           "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n"
                           "+5.0s expect object HUD/HudPanel/MenuButton\n"
                           "+0.2s key tap Escape\n"
                           "+1.0s expect object HUD/PausePanel\n"
                           "+0.5s screenshot "
                        << pauseShot << "\n+0.5s quit\n";
  auto r = e2e::runGame("--size 960x540 --data-dir " + dir + " --input-script " + script);
  // Checked before the exit code, so a machine that cannot open a window skips the test instead of
  // failing it.
  if (r.output.find("could not open a window") != std::string::npos)
    GTEST_SKIP() << "no window here: " << r.output;
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // Counts pixels whose channels each lie within 24 of the wanted colour: for the green 41, 153,
  // 77 that is red 17 to 65, green 129 to 177 and blue 53 to 101. A file that cannot be decoded
  // gives -1, which fails the minimum of 2000.
  auto count = [](const std::string& file, int r0, int g0, int b0) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    vg::Image img;
    if (!vg::textures::decode(bytes.str(), img)) return -1;
    int n = 0;
    // Four bytes make one pixel and the fourth, alpha, is ignored.
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
      n += std::abs(img.rgba[i] - r0) < 25 && std::abs(img.rgba[i + 1] - g0) < 25 &&
           std::abs(img.rgba[i + 2] - b0) < 25;
    return n;
  };
  // The dialog's green yes and red no buttons; the pause panel's blue resume button.
  EXPECT_GT(count(dialogShot, 41, 153, 77), 2000) << dialogShot;
  EXPECT_GT(count(dialogShot, 179, 51, 51), 2000) << dialogShot;
  EXPECT_GT(count(pauseShot, 41, 115, 217), 2000) << pauseShot;
  // After a failure the directory stays, so the screenshots named in the messages can still be
  // opened.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
