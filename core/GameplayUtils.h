#pragma once
// The global pause and the screenshot.
#include <string>

// Implemented by the sound manager: game sounds are muted while paused.
class IGameSoundMute {
 public:
  virtual ~IGameSoundMute() = default;
  virtual void SetGameSoundMuted(bool muted) = 0;
};

class GameplayUtils {
 public:
  // Remembers a running time scale, then stops time and mutes game sounds.
  static void PauseGame();
  // One resume undoes any number of pauses.
  static void ResumeGame();
  // The game is paused exactly while the time scale is 0.
  static bool OnPause();

  static void PerformScreenshot() { PerformScreenshot(1); }
  // Writes a PNG of the screen at superSize times its size into the data
  // folder; false (logged) when it could not be taken.
  static bool PerformScreenshot(int superSize);
  // "<data>/screen-WxH-yyMMdd-hhmmss.png"; a suffix keeps an existing file.
  static std::string ScreenshotPath(int superSize);

  static void SetSoundMute(IGameSoundMute* target) { soundMute_ = target; }
  static float RememberedTimeScale() { return _currentTimeScale; }
  static void Reset() { _currentTimeScale = 1.0f; }

 private:
  static float _currentTimeScale;
  static IGameSoundMute* soundMute_;
};
