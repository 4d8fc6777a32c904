/*
 * Pauses by setting the global time scale to 0 and muting game sounds, and resumes by restoring
 * the remembered scale. OnPause reads only the scale, so anything else that sets it to 0 also
 * counts as a pause. Screenshots take their name from the final pixel size and the local time.
 */
#include "core/GameplayUtils.h"

#include <filesystem>

#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"

float GameplayUtils::_currentTimeScale = 1.0f;
IGameSoundMute* GameplayUtils::soundMute_ = nullptr;

void GameplayUtils::PauseGame() {
  // A second pause sees 0 and keeps the remembered value: at 0.5, two pauses and one resume give
  // 0.5 again.
  if (vg::Time::timeScale() > 0.0f) _currentTimeScale = vg::Time::timeScale();
  vg::Time::setTimeScale(0.0f);
  // The sound manager is made on first use, so a pause before any sound still mutes.
  (soundMute_ ? *soundMute_ : SoundManager::instance()).SetGameSoundMuted(true);
}

void GameplayUtils::ResumeGame() {
  (soundMute_ ? *soundMute_ : SoundManager::instance()).SetGameSoundMuted(false);
  vg::Time::setTimeScale(_currentTimeScale);
}

bool GameplayUtils::OnPause() {
  return vg::Time::timeScale() == 0.0f;
}

std::string GameplayUtils::ScreenshotPath(int superSize) {
  if (superSize < 1) superSize = 1;
  vg::Platform& p = vg::platform();
  std::string base = p.persistentDataPath() + "/screen-" +
                     std::to_string(p.screenWidth() * superSize) + "x" +
                     std::to_string(p.screenHeight() * superSize) + "-" +
                     vg::Platform::formatDateTime(p.nowLocal(), "yyMMdd-hhmmss");
  // The 12-hour clock makes 01:00 and 13:00 name the same file: never overwrite.
  std::string path = base + ".png";
  std::error_code ec;
  // With an error code, exists returns false on failure instead of throwing, so the search then
  // ends with the current name.
  for (int n = 1; std::filesystem::exists(path, ec); ++n)
    path = base + "-" + std::to_string(n) + ".png";
  return path;
}

bool GameplayUtils::PerformScreenshot(int superSize) {
  if (superSize < 1) superSize = 1;
  vg::platform().ensureDataDir();
  std::string path = ScreenshotPath(superSize);
  std::string error;
  if (!vg::captureScreen(path, superSize, &error)) {
    vg::log::error("Screenshot not taken: " + error);
    return false;
  }
  vg::log::info("Screenshot saved to location: " + path);
  return true;
}
