// The in-game screen: pause and resume with their events, the level result
// shown once with its stars, and the timer text.
#include <gtest/gtest.h>

#include <string>

#include "core/GameplayUtils.h"
#include "core/ILevelResults.h"
#include "core/MApplication.h"
#include "core/MenuPanelManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "ui/UIGame.h"
#include "ui/WinnerStarsController.h"

namespace {

// Stands in for the game's sound switch and keeps the last state it was told, so tests can see
// pausing mute the sound and resuming restore it.
struct NoMute : IGameSoundMute {
  void SetGameSoundMuted(bool m) override { muted = m; }
  bool muted = false;
};

// Records what is reported for a won level. lastStars starts at -1 so that a reported zero could
// be told from no report at all.
struct Levels : ILevelResults {
  void LevelWon(int level, int stars) override {
    ++calls;
    lastLevel = level;
    lastStars = stars;
  }
  int calls = 0, lastLevel = 0, lastStars = -1;
};

// Builds a screen with a HUD, a win panel, a loss panel and three stars. The pause state, the
// sound switch and the results receiver are reached through static calls and outlive a test, so
// the constructor sets them up and the destructor puts them back.
struct GameScreen : ::testing::Test {
  vg::TestWorld world;
  NoMute mute;
  Levels levels;
  MenuPanelManager* panels = nullptr;
  UIGame* ui = nullptr;
  vg::Animator* hud = nullptr;
  vg::Animator* win = nullptr;
  vg::Animator* lose = nullptr;
  WinnerStarsController* stars = nullptr;
  vg::SceneObject* star[3] = {};

  GameScreen() {
    GameplayUtils::Reset();
    GameplayUtils::SetSoundMute(&mute);
    ILevelResults::Register(&levels);
    hud = world.add<vg::Animator>("Hud");
    win = world.add<vg::Animator>("Win");
    lose = world.add<vg::Animator>("Lose");
    // Both result panels start hidden and the HUD is the first panel open, so a panel found active
    // later was opened by the screen.
    win->object().setActive(false);
    lose->object().setActive(false);
    stars = world.add<WinnerStarsController>("Stars", &win->object());
    for (int i = 0; i < 3; ++i) {
      star[i] = world.create("Star" + std::to_string(i), &stars->object());
      stars->Stars.emplace_back(star[i]);
    }
    panels = world.add<MenuPanelManager>("Panels");
    panels->FirstOpen = hud;
    ui = panels->object().addComponent<UIGame>();
    ui->PanelManager = panels;
    ui->WinPanel = win;
    ui->LoosePanel = lose;
    // One frame lets the components start before a test calls them.
    world.frames(1);
  }
  // The registered pointers lead to members of this fixture, so they are withdrawn before those
  // members are destroyed. The time scale goes back to 1 because the tests that end a level leave
  // without resuming.
  ~GameScreen() override {
    ILevelResults::Unregister(&levels);
    vg::Time::setTimeScale(1.0f);
    GameplayUtils::SetSoundMute(nullptr);
    GameplayUtils::Reset();
  }
};

TEST_F(GameScreen, PauseAndResumeRaiseTheirEventsAndStopAndRestartTime) {
  int paused = 0, resumed = 0;
  ui->OnPausePanelOpen.add([&] {
    ++paused;
    EXPECT_FALSE(GameplayUtils::OnPause());  // raised before time stops, so savers still run
  });
  ui->OnResume.add([&] { ++resumed; });
  ui->Pause();
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(vg::Time::timeScale(), 0.0f);
  EXPECT_TRUE(mute.muted);
  // Frames still run while paused, but game time must not move: the same value is read before and
  // after 30 of them.
  const float t = vg::Time::time();
  world.frames(30);
  EXPECT_EQ(vg::Time::time(), t);
  ui->Resume();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(vg::Time::timeScale(), 1.0f);
  EXPECT_FALSE(mute.muted);
}

// Win() reports level 3, taken from MApplication, with two stars, so the third star stays dark.
// The later Complete(true, 3) would light it and raise the call count to 2 if a finished level
// could be finished again.
TEST_F(GameScreen, AWonLevelShowsItsPanelAndStarsOnceAndLaterResultsChangeNothing) {
  EXPECT_FALSE(UIGame::IsCompleted());
  MApplication::SetCurrentLevel(3);
  ui->Win();
  EXPECT_TRUE(UIGame::IsCompleted());
  EXPECT_EQ(panels->GetCurrentPanel(), win);
  EXPECT_TRUE(GameplayUtils::OnPause());
  EXPECT_TRUE(star[0]->activeSelf());
  EXPECT_TRUE(star[1]->activeSelf());
  EXPECT_FALSE(star[2]->activeSelf());
  EXPECT_EQ(levels.calls, 1);
  EXPECT_EQ(levels.lastLevel, 3);
  EXPECT_EQ(levels.lastStars, 2);

  ui->Win();
  ui->Loose();
  ui->Complete(true, 3);
  EXPECT_EQ(panels->GetCurrentPanel(), win);
  EXPECT_FALSE(star[2]->activeSelf());
  EXPECT_EQ(levels.calls, 1);
  // The current level is static, so it is set back to 1 for the tests that follow.
  MApplication::SetCurrentLevel(1);
}

// A loss opens its own panel and leaves the win panel hidden. The results receiver is not called
// at all, not even with zero stars.
TEST_F(GameScreen, ALostLevelShowsTheLossPanelAndStoresNoStars) {
  ui->Loose();
  EXPECT_EQ(panels->GetCurrentPanel(), lose);
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_EQ(levels.calls, 0);
}

TEST(WinnerStars, TheFirstNStarsShow) {
  vg::TestWorld world;
  auto* stars = world.add<WinnerStarsController>("Stars");
  vg::SceneObject* s[3];
  for (auto*& o : s) {
    o = world.create("Star", &stars->object());
    stars->Stars.emplace_back(o);
  }
  stars->Stars.emplace_back();  // a missing star is skipped
  // The counts run on the same stars, so going from 5 to -1 also proves that lit stars are hidden
  // again. A count above three lights all three, and a negative one lights none.
  for (int n : {0, 1, 2, 3, 5, -1}) {
    stars->SetStarts(n);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i]->activeSelf(), i < n) << n << " " << i;
  }
}

// Tenths are cut off, not rounded: 65.43 is 1 minute and 5.43 seconds and reads 01:05.4, and
// 3599.99 stays 59:59.9 instead of turning into a full hour. Negative time reads as zero.
TEST(GameScreenTimer, TimeReadsAsMinutesSecondsAndTenths) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0.0, "00:00.0"}, {65.43, "01:05.4"}, {3599.99, "59:59.9"}, {-3.0, "00:00.0"}};
  for (const Case& c : cases) EXPECT_EQ(UIGame::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(GameScreenStart, ASceneEnteredWhilePausedRunsAndIsNotCompleted) {
  vg::TestWorld world;
  NoMute mute;
  GameplayUtils::SetSoundMute(&mute);
  GameplayUtils::Reset();
  // The pause is set before UIGame exists. Adding the component must clear it at once, as no frame
  // runs before the checks.
  GameplayUtils::PauseGame();
  world.add<UIGame>("UI");
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(UIGame::IsCompleted());
  EXPECT_NE(UIGame::Instance(), nullptr);
  GameplayUtils::SetSoundMute(nullptr);
}

}  // namespace
