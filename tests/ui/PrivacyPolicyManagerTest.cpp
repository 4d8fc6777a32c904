/*
 * Tests the gate that holds the player at the privacy policy until it is accepted. Some tests load
 * the packaged scene and read the active scene's name after a few frames, others put the manager
 * alone into an empty world and call its button handlers. Acceptance travels through the
 * preference store, so a value stored before loading decides which scene stays up. Each test or
 * case builds its own world before it touches preferences or the platform.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/BaseProfile.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "ui/PrivacyPolicyManager.h"

namespace {

// The first-run benchmark has run: "Menu" stays up.
void benchmarked() {
  BaseProfile::StoreValue(true, "PerformanceDetected");
}

// Gives an empty name when no scene is active, so a comparison fails with a readable message
// instead of following a null pointer.
std::string activeScene(vg::TestWorld& w) {
  auto* s = w.engine().scenes().activeScene();
  return s ? s->name() : "";
}

TEST(PrivacyGate, StaysUpUntilAcceptedThenLoadsTheMenu) {
  vg::TestWorld world;
  benchmarked();
  ASSERT_TRUE(world.engine().scenes().loadScene("PrivacyPolicy"));
  // Without a click the gate must still be up after these frames.
  world.frames(2);
  EXPECT_EQ(activeScene(world), "PrivacyPolicy");
  auto* gate = world.engine().findObjectOfType<PrivacyPolicyManager>();
  ASSERT_NE(gate, nullptr);
  gate->AcceptButtonClicked();
  world.frames(1);
  EXPECT_EQ(activeScene(world), "Menu");
  EXPECT_EQ(vg::prefs().getInt("PrivacyPolicyAcceptedKey"), 1);
  // The acceptance must also be saved, not just set in memory, or it could be lost when the app
  // closes.
  EXPECT_GE(vg::prefs().saveCount(), 1);
}

TEST(PrivacyGate, OnlyTheValueOneCountsAsAccepted) {
  struct Case {
    int stored;
    // The values 2 and -1 are here to rule out a plain test for non-zero.
    const char* scene;
  } cases[] = {{1, "Menu"}, {0, "PrivacyPolicy"}, {2, "PrivacyPolicy"}, {-1, "PrivacyPolicy"}};
  for (const auto& c : cases) {
    vg::TestWorld world;
    benchmarked();
    // Stored before the scene loads, because the gate decides as it starts.
    vg::prefs().setInt("PrivacyPolicyAcceptedKey", c.stored);
    ASSERT_TRUE(world.engine().scenes().loadScene("PrivacyPolicy"));
    world.frames(1);
    EXPECT_EQ(activeScene(world), c.scene) << c.stored;
  }
}

TEST(PrivacyGate, CloseBackgroundsOnNewerSystemsAndQuitsOnOlderOnes) {
  struct Case {
    int api;
    bool quits;
  } cases[] = {{26, false}, {30, false}, {25, true}, {21, true}};
  for (const auto& c : cases) {
    vg::TestWorld world;
    world.engine().platform().setApiLevel(c.api);
    auto* gate = world.add<PrivacyPolicyManager>("Gate");
    gate->CloseButtonClicked();
    EXPECT_EQ(world.engine().platform().quitRequested(), c.quits) << c.api;
    // Exactly one of the two actions may happen, so a quit must leave this count at 0.
    EXPECT_EQ(world.engine().platform().movedToBackCount(), c.quits ? 0 : 1) << c.api;
  }
}

TEST(PrivacyGate, CloseHeadlessIsRecordedAndLogged) {
  vg::TestWorld world;
  auto* gate = world.add<PrivacyPolicyManager>("Gate");
  gate->CloseButtonClicked();
  EXPECT_EQ(world.engine().platform().movedToBackCount(), 1);
  EXPECT_TRUE(world.log().contains("sent to the background (recorded: no window)"));
}

// A real window (named for the window tests, which the sanitizer pass leaves to
// the release pass: the GL driver's own allocations cannot be named once unloaded).
TEST(WindowSmokePrivacyGate, CloseTakesTheDesktopWindowOffTheScreen) {
  vg::TestWorld world;
  auto& window = world.engine().service<vg::Window>();
  // A machine without a display skips the test instead of failing it.
  if (!window.open(320, 240, "gate")) GTEST_SKIP() << "no window here";
  ASSERT_TRUE(world.engine().scenes().loadScene("PrivacyPolicy"));
  world.frames(2);
  auto* gate = world.engine().findObjectOfType<PrivacyPolicyManager>();
  ASSERT_NE(gate, nullptr);
  gate->CloseButtonClicked();
  // A window manager answers within a few frames; without one the window hides itself.
  for (int i = 0; i < 60 && !window.offScreen(); ++i) {
    world.frames(1);
    // A window manager answers in real time, which simulated frames do not advance. Sixty rounds
    // of 10 milliseconds give it at least 0.6 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(window.offScreen());
  EXPECT_FALSE(window.focused());
  EXPECT_FALSE(world.engine().platform().quitRequested());
  // Closing must not count as acceptance, so the gate is still the active scene.
  EXPECT_EQ(activeScene(world), "PrivacyPolicy");
}

TEST(PrivacyGate, PolicyLinkOpensInTheBrowserAndPrefsHelpersReadOne) {
  vg::TestWorld world;
  auto* gate = world.add<PrivacyPolicyManager>("Gate");
  gate->ShowPrivatePolicyClicked();
  ASSERT_EQ(world.engine().platform().openedUrls().size(), 1u);
  EXPECT_EQ(world.engine().platform().openedUrls()[0], gate->policyLink);
  PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool("K", true);
  EXPECT_TRUE(PrivacyPolicyManager::PrivacyPolicyPrefs::GetBool("K"));
  // The reader takes 1 alone as true, in line with the gate itself.
  vg::prefs().setInt("K", 2);
  EXPECT_FALSE(PrivacyPolicyManager::PrivacyPolicyPrefs::GetBool("K"));
}

}  // namespace
