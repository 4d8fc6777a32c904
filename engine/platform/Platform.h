#pragma once
// Stand-in for the phone platform services (browser, task switching, screen,
// device facts, data folder, wall clock). The engine sets one current
// instance; a headless one is used until then so nothing has to check.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vg {

struct DateTime {
  int year = 1601;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 0;  // 0 = Sunday
};

class Platform {
 public:
  // 100-ns steps between 1601-01-01 and 1970-01-01, both UTC.
  static constexpr int64_t kUnixEpochFileTime = 116444736000000000LL;

  // Headless: URLs and window requests are only recorded.
  explicit Platform(bool headless = true);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool headless() const { return headless_; }
  void setHeadless(bool headless) { headless_ = headless; }

  // Opens an http(s) address in the desktop browser, passed to the opener as
  // one argument with no shell in between. Returns false (with a warning,
  // nothing recorded) for other schemes or addresses with control characters.
  bool openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  static bool isOpenableUrl(const std::string& url);
  // Program run for openUrl on desktop (looked up in PATH); tests point it at a script.
  void setUrlOpener(std::string program) { urlOpener_ = std::move(program); }
  // Reaps every opener started so far; used at shutdown and by tests.
  void waitForOpeners();

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Sends the game to the background: the window's hook minimises it on the
  // desktop; headless (no hook) the request is only counted and logged.
  void moveTaskToBack();
  void setMoveToBackHandler(std::function<void()> handler) {
    moveToBackHandler_ = std::move(handler);
  }
  int movedToBackCount() const { return movedToBackCount_; }

  int apiLevel() const { return apiLevel_; }
  void setApiLevel(int level) { apiLevel_ = level; }

  void keepScreenOn(bool on);
  bool screenKeptOn() const { return screenKeptOn_; }
  void setKeepScreenOnHandler(std::function<void(bool)> handler) {
    keepScreenOnHandler_ = std::move(handler);
  }

  // Set by the window layer; dpi 0 means unknown.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  float dpi() const { return dpi_; }
  void setScreenSize(int width, int height);
  void setDpi(float dpi) { dpi_ = dpi; }

  // Physical memory in MB from /proc/meminfo (0 when unreadable).
  int64_t deviceMemoryMb() const;
  void setDeviceMemoryOverride(std::optional<int64_t> mb) { deviceMemoryOverride_ = mb; }
  // MemTotal of a /proc/meminfo text in MB, 0 when absent or malformed.
  static int64_t parseMemTotalMb(const std::string& meminfo);

  // Folder for saves and settings; created by ensureDataDir, not on read.
  const std::string& persistentDataPath() const { return persistentDataPath_; }
  void setPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
  bool ensureDataDir() const;
  // $XDG_DATA_HOME/vigil, else $HOME/.local/share/vigil.
  static std::string defaultDataPath();

  // Wall clock. With an override set, "now" is that instant (local fields
  // still come from the C library's time zone).
  int64_t nowFileTime() const;
  DateTime nowLocal() const { return localDateTimeFromFileTime(nowFileTime()); }
  void setClockOverride(std::optional<int64_t> fileTime) { clockOverride_ = fileTime; }

  static int64_t fileTimeFromUnix(int64_t seconds, int64_t nanos = 0);
  // Whole Unix seconds (rounded down); the rest in 100-ns steps goes to *remainder.
  static int64_t unixFromFileTime(int64_t fileTime, int64_t* remainder = nullptr);
  static DateTime localDateTimeFromFileTime(int64_t fileTime);
  // Tokens yyyy, yy, MM, dd, HH (0..23), hh (01..12), mm, ss; anything else is copied.
  static std::string formatDateTime(const DateTime& time, const std::string& pattern);

 private:
  bool headless_;
  std::vector<std::string> openedUrls_;
  std::string urlOpener_ = "xdg-open";
  std::vector<pid_t> openers_;
  bool quitRequested_ = false;
  std::function<void()> moveToBackHandler_;
  int movedToBackCount_ = 0;
  int apiLevel_ = 30;
  bool screenKeptOn_ = false;
  std::function<void(bool)> keepScreenOnHandler_;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  float dpi_ = 0.0f;
  std::optional<int64_t> deviceMemoryOverride_;
  std::string persistentDataPath_;
  std::optional<int64_t> clockOverride_;
};

// The process's current platform; a headless default until one is set.
Platform& platform();
void setCurrentPlatform(Platform* platform);

}  // namespace vg
