/*
 * Runs the in-game screen: pausing and resuming through GameplayUtils, ending the level, and
 * writing progress, health, time and score into their widgets. Win and Loose both go through
 * Complete, which a static flag limits to one run until awake clears it for the next scene. Widget
 * references may be empty, and the write is then skipped.
 */
#include "ui/UIGame.h"

#include <cmath>
#include <cstdio>

#include "core/GameplayUtils.h"
#include "core/ILevelResults.h"
#include "core/MApplication.h"
#include "core/MenuPanelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "ui/WinnerStarsController.h"

void UIGame::describe(vg::TypeBuilder<UIGame>& b) {
  b.field("ScreenshotKey", &UIGame::ScreenshotKey)
      .field("PauseKey", &UIGame::PauseKey)
      .field("PanelManager", &UIGame::PanelManager)
      .field("achievmentUI", &UIGame::achievmentUI)
      .field("PausePanel", &UIGame::PausePanel)
      .field("LoosePanel", &UIGame::LoosePanel)
      .field("WinPanel", &UIGame::WinPanel)
      .field("Timer", &UIGame::Timer)
      .field("Score", &UIGame::Score)
      .field("ProgeressBar", &UIGame::ProgeressBar)
      .field("HpBar", &UIGame::HpBar)
      .field("HDScreenshots", &UIGame::HDScreenshots);
  b.method("Pause", &UIGame::Pause)
      .method("Resume", &UIGame::Resume)
      .method("Win", &UIGame::Win)
      .method("Loose", &UIGame::Loose)
      .method("ExitInMenu", &UIGame::ExitInMenu)
      .method("ShowBanner", &UIGame::ShowBanner);
}
VG_REGISTER(UIGame, "UIGame")

UIGame* UIGame::Instance() {
  return instance_.get();
}

void UIGame::awake() {
  // A scene entered while paused runs.
  GameplayUtils::ResumeGame();
  // The flag is static and outlives the scene; left set, it would make Complete return at once in
  // the next level.
  _isCompleted = false;
  instance_ = this;
}

void UIGame::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void UIGame::update() {
  // Key::None switches the screenshot key off.
  if (ScreenshotKey != vg::Key::None && vg::Input::current().getKeyDown(ScreenshotKey))
    GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
}

void UIGame::Pause() {
  // Listeners run before this call pauses the game; Resume likewise raises its event before the
  // game runs again.
  OnPausePanelOpen.invoke();
  GameplayUtils::PauseGame();
  // The advertising banner would be hidden here; there is none in this build.
}

void UIGame::Resume() {
  OnResume.invoke();
  GameplayUtils::ResumeGame();
}

void UIGame::Complete(bool won, int starsCount) {
  if (_isCompleted) return;
  // Set before the panel and the results are touched, so a nested or later call, such as Loose
  // after Win, has no effect.
  _isCompleted = true;
  GameplayUtils::PauseGame();
  vg::Animator* panel = won ? WinPanel.get() : LoosePanel.get();
  if (panel) {
    if (MenuPanelManager* pm = PanelManager.get()) pm->OpenPanel(panel);
    if (auto* audio = panel->getComponent<vg::AudioSource>()) audio->play();
  }
  // A loss ends here; stars and the level record belong to a win.
  if (!won) return;
  if (panel)
    if (auto* stars = panel->object().getComponentInChildren<WinnerStarsController>(true))
      stars->SetStarts(starsCount);
  // Independent of the panel: a win is recorded even when WinPanel or its stars are absent.
  if (ILevelResults* levels = ILevelResults::Current())
    levels->LevelWon(MApplication::CurrentLevel(), starsCount);
}

void UIGame::ExitInMenu() {
  // The menu starts unpaused and with the game's sounds on again.
  GameplayUtils::ResumeGame();
  vg::engine().scenes().loadScene("Menu");
}

void UIGame::ShowBanner() {}

void UIGame::SetProgress(float value) {
  if (vg::Slider* s = ProgeressBar.get()) s->setValue(value);
}

void UIGame::SetHP(float value) {
  if (vg::Slider* s = HpBar.get()) s->setValue(value);
}

std::string UIGame::FormatTime(double seconds) {
  // The negated comparison also catches NaN, which fails every ordered comparison, and turns it
  // into 0 like a negative time.
  if (!(seconds >= 0.0)) seconds = 0.0;
  // Tenths are cut, not rounded: 125.67 gives 1256, so 1256 / 600 = 2 minutes, 125 % 60 = 5
  // seconds and 1256 % 10 = 6, shown as "02:05.6". There is no hour field; 6000 seconds read
  // "100:00.0".
  const auto tenths = static_cast<long long>(std::floor(seconds * 10.0));
  const long long minutes = tenths / 600;
  const long long secs = (tenths / 10) % 60;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld.%lld", minutes, secs, tenths % 10);
  return buf;
}

void UIGame::SetTime(double seconds) {
  if (vg::Text* t = Timer.get()) t->text = FormatTime(seconds);
}

void UIGame::SetScore(int score) {
  if (vg::Text* t = Score.get()) t->text = std::to_string(score);
}
