/*
 * Tests the parts that run around the start of the game: pausing, screenshot names, menu panels,
 * scene loading, small helpers and the turning sky. Several of them pass state through static
 * classes; a loader, for instance, leaves a menu state in MApplication that the menu scene picks
 * up and clears. The fixture therefore resets MApplication and GameplayUtils before each of its
 * tests, and each test builds its own TestWorld. Time scale runs through many of the cases,
 * because pausing sets it to 0 and loading a menu must set it running again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ExtensionMethods.h"
#include "core/GameManager.h"
#include "core/GameplayUtils.h"
#include "core/LoadSceneController.h"
#include "core/MApplication.h"
#include "core/MenuPanelManager.h"
#include "core/MenuPreSetter.h"
#include "core/SkyboxRotate.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/TestWorld.h"

namespace {

// Stands in for the sound system and counts the calls in each direction, so a repeated mute can be
// told from a single one.
struct Mute : IGameSoundMute {
  int mutes = 0, unmutes = 0;
  void SetGameSoundMuted(bool m) override { m ? ++mutes : ++unmutes; }
};

struct StartupParts : ::testing::Test {
  void SetUp() override {
    MApplication::Reset();
    GameplayUtils::Reset();
  }
  // A test may have registered a Mute that lives on its own stack, so the pointer is cleared
  // before another test can pause the game.
  void TearDown() override { GameplayUtils::SetSoundMute(nullptr); }
};

TEST_F(StartupParts, PausingTwiceAndResumingOnceRestoresTheEarlierScale) {
  vg::TestWorld world;
  Mute mute;
  GameplayUtils::SetSoundMute(&mute);
  // A scale other than 1 shows that resuming restores the earlier value and not a fixed default.
  vg::Time::setTimeScale(0.5f);
  GameplayUtils::PauseGame();
  EXPECT_TRUE(GameplayUtils::OnPause());
  GameplayUtils::PauseGame();  // the remembered scale is not overwritten by 0
  GameplayUtils::ResumeGame();
  EXPECT_FLOAT_EQ(vg::Time::timeScale(), 0.5f);
  EXPECT_FALSE(GameplayUtils::OnPause());
  // Each pause sends a mute, even when the game is already paused, while the single resume so far
  // sends one unmute.
  EXPECT_EQ(mute.mutes, 2);
  EXPECT_EQ(mute.unmutes, 1);
  GameplayUtils::ResumeGame();  // never paused again: keeps 0.5
  EXPECT_FLOAT_EQ(vg::Time::timeScale(), 0.5f);
}

TEST_F(StartupParts, ScreenshotNamesUseTheMultiplierAndNeverOverwrite) {
  vg::TestWorld world;
  // The process id keeps test runs that happen at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("vigil-shot-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto& p = world.engine().platform();
  p.setPersistentDataPath(dir.string());
  p.setScreenSize(800, 600);
  // 13:05:09 local: the 12-hour clock writes 01.
  p.setClockOverride(vg::Platform::fileTimeFromUnix(0));
  auto local = p.nowLocal();
  // The expected hour is formatted from the same local time the path uses, so the check does not
  // depend on the machine's time zone.
  std::string hour = vg::Platform::formatDateTime(local, "hh");
  for (int mult : {0, 1, 2}) {
    std::string path = GameplayUtils::ScreenshotPath(mult);
    // Multipliers below 1 count as 1, so 0 still gives 800x600, while 2 gives 1600x1200.
    int m = mult < 1 ? 1 : mult;
    EXPECT_NE(path.find("/screen-" + std::to_string(800 * m) + "x" + std::to_string(600 * m) + "-"),
              std::string::npos)
        << path;
    EXPECT_NE(path.find("-" + hour), std::string::npos) << path;
  }
  std::string first = GameplayUtils::ScreenshotPath(1);
  // The clock is fixed, so the next path would have the same name. Once this file exists, the name
  // must gain the suffix "-1".
  std::ofstream(first) << "taken";
  std::string second = GameplayUtils::ScreenshotPath(1);
  EXPECT_NE(first, second);
  EXPECT_NE(second.find("-1.png"), std::string::npos);
  // Headless: no renderer, so no file and no claim of one.
  EXPECT_FALSE(GameplayUtils::PerformScreenshot(1));
  EXPECT_FALSE(world.log().contains("Screenshot saved"));
  std::filesystem::remove_all(dir);
}

// Makes a panel the way the manager expects it: an object whose Animator has the "Panel"
// controller, with its "Open" parameter.
vg::Animator* makePanel(vg::TestWorld& w, const std::string& name, vg::SceneObject* parent) {
  auto* o = w.create(name, parent);
  auto* a = o->addComponent<vg::Animator>();
  a->setController("Panel");
  return a;
}

TEST_F(StartupParts, PanelsOpenCloseAndSwitchBackToTheFirstOne) {
  vg::TestWorld world;
  auto* root = world.create("Canvas");
  auto* main = makePanel(world, "Main", root);
  auto* settings = makePanel(world, "Settings", root);
  auto* shop = makePanel(world, "Shop", root);
  // Starts hidden, so that showing it later is the manager's work.
  shop->object().setActive(false);
  auto* mgr = world.add<MenuPanelManager>("Menu");
  mgr->FirstOpen = main;
  // The manager opens FirstOpen by itself once the world runs.
  world.frames(1);
  EXPECT_EQ(mgr->GetCurrentPanel(), main);
  EXPECT_TRUE(main->getBool("Open"));

  // The old panel is closed and hidden within this call; no frame is needed before the checks.
  mgr->OpenPanel(settings);
  EXPECT_EQ(mgr->GetCurrentPanel(), settings);
  EXPECT_FALSE(main->object().activeSelf());
  EXPECT_FALSE(main->getBool("Open"));
  EXPECT_TRUE(settings->getBool("Open"));

  mgr->SwitchPanel(shop);  // another panel: shown
  EXPECT_EQ(mgr->GetCurrentPanel(), shop);
  EXPECT_TRUE(shop->object().activeSelf());
  EXPECT_FALSE(settings->object().activeSelf());
  mgr->SwitchPanel(shop);  // the current one: back to the first
  EXPECT_EQ(mgr->GetCurrentPanel(), main);
  EXPECT_TRUE(main->object().activeSelf());
  EXPECT_FALSE(shop->object().activeSelf());

  // A panel with no controller still switches.
  auto* bare = world.create("Bare", root)->addComponent<vg::Animator>();
  // Without a controller there is no "Open" parameter to set, so the switch shows in the current
  // panel and in the hidden old one.
  mgr->OpenPanel(bare);
  EXPECT_EQ(mgr->GetCurrentPanel(), bare);
  EXPECT_FALSE(main->object().activeSelf());
}

TEST_F(StartupParts, LevelsStateHandedBySynchronousLoaderOpensTheLevelsPanelOnce) {
  vg::TestWorld world;
  auto& sm = world.engine().scenes();
  // The Levels panel starts inactive and FirstOpen points to Main, so ending up on Levels can only
  // come from the state the loader handed over.
  sm.registerScene("Menu", R"({"objects": [
    {"id": "canvas", "name": "Canvas", "children": [
      {"id": "main", "name": "Main", "components": [{"type": "Animator", "fields": {"Controller": "Panel"}}]},
      {"id": "levels", "name": "Levels", "active": false,
       "components": [{"type": "Animator", "fields": {"Controller": "Panel"}}]}]},
    {"name": "Menu", "components": [
      {"type": "MenuPanelManager", "fields": {"FirstOpen": {"ref": "main"}}},
      {"type": "MenuPreSetter", "fields": {"MenuPanelManager": {"ref": "menu"}, "LevelsPanel": {"ref": "levels"}}}],
     "id": "menu"}]})");
  auto* loader = world.add<LoadSceneController>("Loader");
  loader->SceneToLoad = Constants::Scenes::Menu;
  loader->MenuState = Constants::MenuState::Levels;
  // Time stands still, as it does when a level is left from a paused game; the load must still go
  // through.
  vg::Time::setTimeScale(0.0f);
  loader->DelayLoad();
  world.frames(2);
  auto* mgr = world.engine().findObjectOfType<MenuPanelManager>();
  ASSERT_NE(mgr, nullptr);
  ASSERT_NE(mgr->GetCurrentPanel(), nullptr);
  EXPECT_EQ(mgr->GetCurrentPanel()->object().name(), "Levels");
  // The state is cleared once used, so a later visit to the menu opens its first panel again.
  EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
  EXPECT_FLOAT_EQ(vg::Time::timeScale(), 1.0f);  // the menu runs time again
}

TEST_F(StartupParts, LoadWaitsItsDelayInGameTime) {
  vg::TestWorld world;
  world.engine().scenes().registerScene("Menu", R"({"objects": [{"name": "Marker"}]})");
  auto* loader = world.add<LoadSceneController>("Loader");
  loader->Delay = 1.0f;
  loader->Load();
  // 0.9 s falls short of the 1 s delay; the 0.3 s that follow bring the total to 1.2 s, past it.
  world.seconds(0.9f, 0.05f);
  EXPECT_EQ(world.engine().find("Marker"), nullptr);
  world.seconds(0.3f, 0.05f);
  EXPECT_NE(world.engine().find("Marker"), nullptr);
}

TEST_F(StartupParts, SmallHelpers) {
  vg::TestWorld world;
  auto* parent = world.create("P");
  // Counts the digit up from '0' to '4', which makes five children, c0 to c4.
  for (char name[] = "c0"; name[1] < '5'; ++name[1]) world.create(name, parent);
  ExtensionMethods::DestroyChildrens(parent->transform());
  // The children are detached as soon as the call returns. The frame after it lets their
  // destruction finish, leaving the parent as the one object in the scene.
  EXPECT_EQ(parent->transform().childCount(), 0);
  world.frames(1);
  EXPECT_EQ(world.scene().objectCount(), 1u);

  // Layer 31 is the top bit of the mask, so the shift must be unsigned.
  EXPECT_TRUE(ExtensionMethods::LayerInMask(1u << 31, 31));
  EXPECT_FALSE(ExtensionMethods::LayerInMask(1u << 3, 4));
  EXPECT_EQ(ExtensionMethods::MyGetComponent<GameManager>(nullptr), nullptr);

  auto& p = world.engine().platform();
  p.setScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), 1.0f);
  // A screen that reports no density gets the neutral ratio 1. The 320 below gives 2, which puts
  // the reference density at 160.
  p.setDpi(0);
  EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), 1.0f);
  p.setDpi(320);
  EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), 2.0f);
  EXPECT_EQ(MApplication::CurrentLevel(), 1);
  EXPECT_TRUE(p.screenKeptOn());
}

}  // namespace

namespace {

TEST(SkyboxRotate, TurnsTheSkyWithGameTimeAndStandsStillWhilePaused) {
  vg::TestWorld world;
  world.add<SkyboxRotate>("Sky");
  world.fixedSteps(100);  // 2 s of game time
  auto& sky = vg::RenderSettings::get().skybox;
  ASSERT_TRUE(sky);
  // 0.7 after 100 steps of 0.02 s is a turn of 0.35 per second.
  EXPECT_NEAR(sky->getFloat("_Rotation"), 0.7f, 1e-3f);
  vg::Time::setTimeScale(0.0f);
  world.frames(30);
  EXPECT_NEAR(sky->getFloat("_Rotation"), 0.7f, 1e-3f);
}

}  // namespace
