// The packaged "Menu" scene as the player meets it: the panels open at full
// size, the settings panel holds the sound and quality controls, and the
// click honours the stored sound volume.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/BaseProfile.h"
#include "core/GameplayUtils.h"
#include "core/MenuPanelManager.h"
#include "core/QualityButton.h"
#include "core/QualitySlider.h"
#include "core/SoundButtonToggle.h"
#include "core/SoundManager.h"
#include "core/SoundSliderController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// Loads the real menu scene and drives it by object path, so renaming or moving an object in the
// scene breaks these tests.
class MenuScreens : public ::testing::Test {
 protected:
  // The world member is declared last but is still constructed before this body runs, so the value
  // is stored with the engine already up.
  MenuScreens() {
    GameplayUtils::Reset();
    SoundManager::ResetInstance();
    // The first-run benchmark is done: the menu stays.
    BaseProfile::StoreValue(true, "PerformanceDetected");
  }
  // Runs before the world member is destroyed, so the sound manager is dropped while its engine
  // still exists.
  ~MenuScreens() override {
    SoundManager::ResetInstance();
    GameplayUtils::Reset();
  }

  void loadMenu() {
    // A failed assertion returns only from this helper. The test carries on, and its next find
    // throws because the object is missing.
    ASSERT_TRUE(world.engine().scenes().loadScene("Menu"));
    world.frames(2);
  }
  // Splits the path at the first slash: "UI/MainPanel/SettingsButton" looks up "UI" in the engine
  // and "MainPanel/SettingsButton" below it. A path without a slash names the root alone. It
  // returns a reference, so a missing object throws, which the test framework reports as a
  // failure.
  vg::SceneObject& find(const std::string& path) {
    // Below the active canvas, so inactive panels are found too.
    const size_t slash = path.find('/');
    vg::SceneObject* root = world.engine().find(path.substr(0, slash));
    vg::Transform* t = root ? &root->transform() : nullptr;
    if (t && slash != std::string::npos) t = t->find(path.substr(slash + 1));
    if (!t) throw std::runtime_error("no object " + path);
    return t->object();
  }
  void press(const std::string& path) {
    std::string error;
    // Pressing through the UI system takes the route of a real click. If it refuses, its reason is
    // printed after the path.
    EXPECT_TRUE(world.engine().service<vg::UiSystem>().press(find(path), &error)) << path << error;
  }
  static float scale(vg::SceneObject& o) { return o.transform().localScale().x; }

  vg::TestWorld world;
};

TEST_F(MenuScreens, SettingsAndBackShowEachPanelAtFullSize) {
  loadMenu();
  vg::SceneObject& main = find("UI/MainPanel");
  // Found while the panel is still closed, and the reference stays good through the opening and
  // closing below.
  vg::SceneObject& settings = find("UI/SettingsPanel");
  world.seconds(0.5f);
  EXPECT_NEAR(scale(main), 1.0f, 1e-3f);

  press("UI/MainPanel/SettingsButton");
  world.seconds(0.5f);  // longer than the open animation
  EXPECT_TRUE(settings.activeInHierarchy());
  // The old panel must itself be switched off, while the new one must be visible through all its
  // parents, hence the two different checks.
  EXPECT_FALSE(main.activeSelf());
  EXPECT_TRUE(settings.getComponent<vg::Animator>()->getBool(MenuPanelManager::AnimKey));
  EXPECT_NEAR(scale(settings), 1.0f, 1e-3f);

  press("UI/SettingsPanel/BackButton");
  world.seconds(0.5f);
  EXPECT_TRUE(main.activeInHierarchy());
  EXPECT_FALSE(settings.activeSelf());
  EXPECT_TRUE(main.getComponent<vg::Animator>()->getBool(MenuPanelManager::AnimKey));
  EXPECT_NEAR(scale(main), 1.0f, 1e-3f);

  // The panel is usable again: Settings opens once more.
  press("UI/MainPanel/SettingsButton");
  world.seconds(0.5f);
  EXPECT_NEAR(scale(settings), 1.0f, 1e-3f);
}

TEST_F(MenuScreens, TheSettingsPanelHoldsTheSoundAndQualityControlsOnScreen) {
  loadMenu();
  press("UI/MainPanel/SettingsButton");
  world.seconds(0.5f);
  vg::SceneObject& settings = find("UI/SettingsPanel");
  EXPECT_EQ(settings.getComponentsInChildren<SoundButtonToggle>().size(), 2u);
  EXPECT_EQ(settings.getComponentsInChildren<SoundSliderController>().size(), 2u);
  EXPECT_EQ(settings.getComponentsInChildren<QualityButton>().size(), 4u);
  EXPECT_EQ(settings.getComponentsInChildren<QualitySlider>().size(), 1u);

  // Brings the layout up to date before any rectangle is read.
  world.engine().service<vg::UiSystem>().ensureLayout();
  // The bounds come from the platform, so the test holds at any screen size.
  const vg::Rect screen{0, 0, static_cast<float>(world.engine().platform().screenWidth()),
                        static_cast<float>(world.engine().platform().screenHeight())};
  for (const char* path : {"UI/SettingsPanel/SoundToggle", "UI/SettingsPanel/SoundSlider",
                           "UI/SettingsPanel/MusicToggle", "UI/SettingsPanel/MusicSlider",
                           "UI/SettingsPanel/LowButton", "UI/SettingsPanel/UltraButton",
                           "UI/SettingsPanel/ViewDistanceSlider", "UI/SettingsPanel/BackButton"}) {
    auto* rect = find(path).getComponent<vg::RectTransform>();
    // Stops the test here, because the pointer is used on the next line.
    ASSERT_NE(rect, nullptr) << path;
    const vg::Rect r = rect->screenRect();
    EXPECT_TRUE(find(path).activeInHierarchy()) << path;
    // A control that collapsed to almost nothing would still lie inside the screen, so a minimum
    // width is asked for too.
    EXPECT_GT(r.width, 20.0f) << path;
    EXPECT_GE(r.xMin(), screen.xMin()) << path;
    EXPECT_LE(r.xMax(), screen.xMax()) << path;
    EXPECT_GE(r.yMin(), screen.yMin()) << path;
    EXPECT_LE(r.yMax(), screen.yMax()) << path;
  }

  // The controls act: the sound switch off sets the channel to 0, a quality button stores its
  // level.
  press("UI/SettingsPanel/SoundToggle");
  EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.0f);
  press("UI/SettingsPanel/HighButton");
  // The fallback of -1 tells a level that was never stored from a wrong one.
  EXPECT_EQ(BaseProfile::ResolveValue<int>("QualityLevel", -1), 8);
  // The mark must sit on the pressed button and not on another one.
  EXPECT_TRUE(find("UI/SettingsPanel/HighButton/Selected").activeSelf());
  EXPECT_FALSE(find("UI/SettingsPanel/LowButton/Selected").activeSelf());
}

TEST_F(MenuScreens, TheMenuClickFollowsTheStoredSoundVolume) {
  struct Case {
    float stored;
    bool audible;
  } cases[] = {{0.0f, false}, {0.5f, true}};
  for (const Case& c : cases) {
    // Each case gets its own world beside the fixture's, so the menu starts from nothing with the
    // volume under test.
    vg::TestWorld local;
    SoundManager::ResetInstance();
    BaseProfile::StoreValue(true, "PerformanceDetected");
    // The volumes are stored before the scene loads, so they are in place when its objects start.
    BaseProfile::SetSoundVolume(c.stored);
    BaseProfile::SetMusicVolume(c.stored);
    ASSERT_TRUE(local.engine().scenes().loadScene("Menu"));
    local.frames(2);  // the manager opens the first panel, with its click
    auto* manager = local.engine().findObjectOfType<MenuPanelManager>();
    ASSERT_NE(manager, nullptr);
    auto* click = manager->getComponent<vg::AudioSource>();
    ASSERT_NE(click, nullptr);
    // A click is heard only if it plays at a volume above zero. The silent case therefore passes
    // whether the source is not started or is turned down to 0.
    const bool audible = click->isPlaying() && click->volume > 0.0f;
    EXPECT_EQ(audible, c.audible) << c.stored;
    if (c.audible) {
      // The stored 0.5 must reach the source unchanged, not merely as some volume above zero.
      EXPECT_FLOAT_EQ(click->volume, c.stored);
    }
    // Drops the manager while this case's world still exists, and leaves none for the next case.
    SoundManager::ResetInstance();
  }
}

}  // namespace
