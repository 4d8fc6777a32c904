/*
 * Exercises the platform layer through small tables of input and expected result, plus a few
 * scripted sequences against a Platform object. ScopedEnv and TempDir undo their changes to the
 * environment and the disk when a scope ends, so one case does not leak into the next. Failures
 * are checked twice, by the return value and by the number of log lines a LogCapture collected. A
 * default Platform records requests such as opened addresses, while Platform(false) starts a real
 * opener process, which has to be waited for before its output is read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace vg {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // stop being valid once the environment changes. A null value unsets the variable. tzset makes
  // the C library read TZ again.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
    tzset();
  }
  // An empty optional means the variable did not exist before, so it is removed again rather than
  // set to an empty string.
  ~ScopedEnv() {
    old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_);
    tzset();
  }

 private:
  // Held as a bare pointer, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

class TempDir {
 public:
  // mkdtemp overwrites the X characters in place, so it needs the writable buffer of a named
  // string, not a temporary.
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "vg-platform-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  // The error_code overload reports failure without throwing, which matters in a destructor.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(Platform, OpenUrlAcceptsOnlyPlainHttpAddresses) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // The NUL case gives its length, 23, because a plain literal would end at the NUL: 20 characters
  // of address, the NUL, then two more. The $(reboot) case is accepted, since shell characters are
  // legal in an address and no shell should see them.
  const Case cases[] = {
      {"https://example.test/a?b=1&c=$(reboot);x", true},
      {"http://a", true},
      {"HTTPS://EXAMPLE.TEST", true},
      {"https://", false},
      {"ftp://example.test", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help https://example.test", false},
      {" https://example.test", false},
      {"https://example.test\n--new-window", false},
      {std::string("https://example.test\0rm", 23), false},
      {"https://example.test/\x7f", false},
      {"", false},
  };
  Platform p;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture capture;
    EXPECT_EQ(p.openUrl(c.url), c.accepted);
    // A refused address must log exactly one warning and an accepted one none.
    EXPECT_EQ(capture.count(LogLevel::Warning), c.accepted ? 0 : 1);
    if (c.accepted) expected.push_back(c.url);
  }
  EXPECT_EQ(p.openedUrls(), expected);
}

TEST(Platform, OpenUrlOnDesktopPassesTheAddressAsOneArgument) {
  TempDir dir;
  const fs::path script = dir.path() / "opener";
  const fs::path out = dir.path() / "args";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);

  Platform p(false);
  p.setUrlOpener(script.string());
  const std::string url = "https://x.test/a b;touch pwned '\"$(id)`id`|&>";
  ASSERT_TRUE(p.openUrl(url));
  // The opener runs as a separate process, so its output file may be missing or partial until this
  // returns.
  p.waitForOpeners();
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  // This file would appear in the working directory if a shell had run the touch command inside
  // the address.
  EXPECT_FALSE(fs::exists("pwned"));

  LogCapture capture;
  p.setUrlOpener((dir.path() / "missing").string());
  EXPECT_FALSE(p.openUrl("https://x.test"));
  EXPECT_EQ(capture.count(LogLevel::Warning), 1);
}

TEST(Platform, WindowRequestsReachTheHooks) {
  Platform p;
  EXPECT_FALSE(p.quitRequested());
  p.quit();
  EXPECT_TRUE(p.quitRequested());

  p.moveTaskToBack();  // headless: counted with no hook set
  int minimised = 0;
  p.setMoveToBackHandler([&] { ++minimised; });
  p.moveTaskToBack();
  // Both calls count, but the handler was set between them and so ran once.
  EXPECT_EQ(p.movedToBackCount(), 2);
  EXPECT_EQ(minimised, 1);

  std::vector<bool> screenCalls;
  p.setKeepScreenOnHandler([&](bool on) { screenCalls.push_back(on); });
  p.keepScreenOn(true);
  EXPECT_TRUE(p.screenKeptOn());
  p.keepScreenOn(false);
  EXPECT_FALSE(p.screenKeptOn());
  EXPECT_EQ(screenCalls, (std::vector<bool>{true, false}));

  EXPECT_EQ(p.apiLevel(), 30);
  EXPECT_EQ(p.screenWidth(), 1920);
  EXPECT_EQ(p.screenHeight(), 1080);
  EXPECT_EQ(p.dpi(), 0.0f);
}

TEST(Platform, FileTimeConvertsBothWaysAndRoundsDown) {
  struct Case {
    int64_t seconds;
    int64_t remainderTicks;  // 100-ns steps after the second
    int64_t fileTime;
  };
  const Case cases[] = {
      {0, 0, 116444736000000000},
      {946684800, 0, 125911584000000000},  // 2000-01-01
      {1, 5, 116444736010000005},
      {-1, 9999999, 116444735999999999},  // just before 1970
      {-11644473600, 0, 0},               // 1601-01-01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileTime);
    // Adding 99 ns, just short of one more 100-ns tick, must not change the result. For -1 s with
    // 9999999 ticks the answer is one tick below the 1970 value, so rounding goes down and not
    // toward zero.
    EXPECT_EQ(Platform::fileTimeFromUnix(c.seconds, c.remainderTicks * 100 + 99), c.fileTime);
    // Starts at a value no case expects, so a remainder that was never written shows up.
    int64_t remainder = -1;
    EXPECT_EQ(Platform::unixFromFileTime(c.fileTime, &remainder), c.seconds);
    EXPECT_EQ(remainder, c.remainderTicks);
  }
}

TEST(Platform, LocalTimeFollowsTheCLibraryZone) {
  // 2024-02-29 13:05:09.123 UTC, a Thursday.
  const int64_t ft = Platform::fileTimeFromUnix(1709211909, 123'456'789);
  struct Case {
    const char* tz;
    int day, hour, dayOfWeek;
  };
  // POSIX zone strings count hours west of UTC, so JST-9 is nine hours ahead: 13 + 9 = 22. XYZ-11
  // gives 24, which is hour 0 of the next day, Friday 1 March, since 2024 is a leap year.
  const Case cases[] = {{"UTC0", 29, 13, 4}, {"JST-9", 29, 22, 4}, {"HST10", 29, 3, 4}, {"XYZ-11", 1, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    ScopedEnv tz("TZ", c.tz);
    DateTime t = Platform::localDateTimeFromFileTime(ft);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, c.day == 1 ? 3 : 2);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 9);
    EXPECT_EQ(t.millisecond, 123);
    EXPECT_EQ(t.dayOfWeek, c.dayOfWeek);
  }
}

TEST(Platform, FormatsEveryToken) {
  DateTime t;
  t.year = 2024;
  t.month = 2;
  t.day = 9;
  t.minute = 5;
  t.second = 7;
  struct Case {
    int hour;
    const char* pattern;
    const char* expected;
  };
  // On the 12-hour clock, hours 0 and 12 both print 12, and 23 prints 11. In the yyyyy case four
  // letters form the year and the fifth stays as text, as do the single M, d and h.
  const Case cases[] = {
      {13, "yyyy-MM-dd HH:mm:ss", "2024-02-09 13:05:07"},
      {1, "hh", "01"},
      {13, "hh", "01"},
      {0, "hh HH", "12 00"},
      {12, "hh HH", "12 12"},
      {23, "dd/MM/yy hh:mm", "09/02/24 11:05"},
      {9, "yyyyy M d h", "2024y M d h"},
      {9, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    t.hour = c.hour;
    EXPECT_EQ(Platform::formatDateTime(t, c.pattern), c.expected);
  }
}

TEST(Platform, ClockOverrideReplacesNow) {
  ScopedEnv tz("TZ", "UTC0");
  Platform p;
  const int64_t fixed = Platform::fileTimeFromUnix(1709211909);
  p.setClockOverride(fixed);
  EXPECT_EQ(p.nowFileTime(), fixed);
  EXPECT_EQ(Platform::formatDateTime(p.nowLocal(), "yyyy-MM-dd HH:mm:ss"), "2024-02-29 13:05:09");

  p.setClockOverride(std::nullopt);
  // The real clock is read twice, so the two values are compared with a minute of slack.
  const int64_t drift = Platform::unixFromFileTime(p.nowFileTime()) - static_cast<int64_t>(std::time(nullptr));
  EXPECT_LE(std::abs(drift), 60);
}

TEST(Platform, ReadsMemTotal) {
  struct Case {
    const char* text;
    int64_t mb;
  };
  // Kilobytes are divided by 1024 and rounded down: 16318540 / 1024 is about 15936.07, giving
  // 15936, and 1023 gives 0. Text without a usable kB figure also gives 0.
  const Case cases[] = {
      {"MemTotal:       16318540 kB\nMemFree:         1234 kB\n", 15936},
      {"MemFree: 99 kB\nMemTotal: 2097152 kB", 2048},
      {"MemTotal: 1023 kB\n", 0},
      {"MemTotal: lots kB\n", 0},
      {"MemTotal: 2097152 MB\n", 0},
      {"SwapTotal: 2097152 kB\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::parseMemTotalMb(c.text), c.mb) << c.text;

  Platform p;
  if (fs::exists("/proc/meminfo")) {
    EXPECT_GT(p.deviceMemoryMb(), 0);
  }
  p.setDeviceMemoryOverride(3072);
  EXPECT_EQ(p.deviceMemoryMb(), 3072);
}

TEST(Platform, DataPathFollowsXdgAndIsCreatedOnDemand) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A relative or empty XDG_DATA_HOME is treated like an unset one, and the path under HOME is
  // used.
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/vigil"},
      {"relative/data", "/home/p", "/home/p/.local/share/vigil"},
      {"", "/home/p", "/home/p/.local/share/vigil"},
      {nullptr, "/home/p", "/home/p/.local/share/vigil"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Platform::defaultDataPath(), c.expected);
    EXPECT_EQ(Platform().persistentDataPath(), c.expected);
  }

  TempDir dir;
  Platform p;
  p.setPersistentDataPath((dir.path() / "a" / "b").string());
  EXPECT_FALSE(fs::exists(p.persistentDataPath()));
  EXPECT_TRUE(p.ensureDataDir());
  EXPECT_TRUE(fs::is_directory(p.persistentDataPath()));
  // /dev/null is not a directory, so nothing can be created below it, whatever rights the test
  // runs with.
  p.setPersistentDataPath("/dev/null/vigil");
  LogCapture capture;
  EXPECT_FALSE(p.ensureDataDir());
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
}

TEST(Platform, CurrentPlatformDefaultsToHeadless) {
  setCurrentPlatform(nullptr);
  EXPECT_TRUE(platform().headless());
  Platform mine(false);
  setCurrentPlatform(&mine);
  EXPECT_EQ(&platform(), &mine);
  // The current platform is a plain pointer to a local, so it has to be cleared before that local
  // goes away.
  setCurrentPlatform(nullptr);
  EXPECT_NE(&platform(), &mine);
}

}  // namespace
}  // namespace vg
