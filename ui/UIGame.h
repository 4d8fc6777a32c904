#pragma once
// The in-game screen: pause and resume as the player sees them, the pause and
// resume events others save and stop on, the end of a timed level with a win
// or loss panel, and screenshots.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class MenuPanelManager;

class UIGame : public vg::Component {
  VG_TYPE(UIGame)
 public:
  vg::Key ScreenshotKey = vg::Key::Keypad0;
  vg::Key PauseKey = vg::Key::KeypadPeriod;  // breaks into the editor; nothing on a device
  vg::Ref<MenuPanelManager> PanelManager;
  vg::Ref<vg::SceneObject> achievmentUI;
  vg::Ref<vg::Animator> PausePanel;
  vg::Ref<vg::Animator> LoosePanel;
  vg::Ref<vg::Animator> WinPanel;
  vg::Ref<vg::Text> Timer;
  vg::Ref<vg::Text> Score;
  vg::Ref<vg::Slider> ProgeressBar;
  vg::Ref<vg::Slider> HpBar;
  bool HDScreenshots = false;

  vg::Event<> OnPausePanelOpen;
  vg::Event<> OnResume;
  vg::Event<> OnExitInMenu;  // declared for listeners; nothing raises it

  static inline bool DrawOnGUI = true;

  static UIGame* Instance();
  static bool IsCompleted() { return _isCompleted; }

  void awake() override;
  void update() override;
  void onDestroy() override;

  void Pause();
  void Resume();
  // Runs once per scene: later calls change nothing.
  void Complete(bool won, int starsCount);
  void Win() { Complete(true, 2); }
  void Loose() { Complete(false, 0); }
  void ExitInMenu();
  void ShowBanner();
  void SetProgress(float value);
  void SetHP(float value);
  // "mm:ss.f" of a time span in seconds.
  void SetTime(double seconds);
  void SetScore(int score);

  static std::string FormatTime(double seconds);

 private:
  static inline bool _isCompleted = false;
  static inline vg::Ref<UIGame> instance_;
};
