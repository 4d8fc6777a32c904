/*
 * Implements the desktop side of the platform services: launching a browser, forwarding window
 * requests, reading memory size, choosing the data folder, and converting and formatting time.
 * Requests are recorded in the object before a hook or child process is involved, so a headless
 * instance can still be inspected. Time travels as 100-ns ticks since 1601, is split into Unix
 * seconds and a remainder, and becomes local fields through the C library. Callers reach the
 * current instance through one atomic pointer.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

extern char** environ;

namespace vg {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

// Not owned here: whoever sets an instance must keep it alive until it is replaced or cleared.
std::atomic<Platform*> currentPlatform{nullptr};

// Never destroyed: late shutdown code may still ask for the platform.
Platform& fallbackPlatform() {
  static Platform* headless = new Platform(true);
  return *headless;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Zero-pads to at least width digits and never truncates: 7 at width 2 gives "07", 123 gives
// "123".
void appendPadded(std::string& out, int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  out += buf;
}

}  // namespace

// The data path is worked out once here, so later changes to the environment do not move it.
Platform::Platform(bool headless) : headless_(headless), persistentDataPath_(defaultDataPath()) {}

Platform::~Platform() {
  // Do not block shutdown on a browser launcher; only collect finished ones.
  for (pid_t pid : openers_) waitpid(pid, nullptr, WNOHANG);
}

bool Platform::isOpenableUrl(const std::string& url) {
  size_t schemeLength = startsWithNoCase(url, "https://")  ? 8
                        : startsWithNoCase(url, "http://") ? 7
                                                           : 0;
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  // Read as unsigned, bytes from 0x80 up are not negative, so UTF-8 text passes the control
  // character test.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool Platform::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    std::string shown;
    // Control characters become '?' so a refused address cannot break up the log line.
    for (unsigned char c : url) shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    log::warning("platform: refusing to open '" + shown +
                 "' (only http and https addresses without control characters)");
    return false;
  }
  // Recorded before the launch, so the address stays in the list even when the opener cannot be
  // started.
  openedUrls_.push_back(url);
  if (headless_) return true;

  // Collect launchers that have finished so they do not linger as zombies.
  std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });

  // argv needs writable char pointers, hence the local copies; they must outlive the spawn call.
  std::string program = urlOpener_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so err goes to strerror rather than errno.
  // Success means the launcher started, not that a page was shown.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    log::warning("platform: cannot run '" + program +
                 "' to open an address: " + std::strerror(err));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

void Platform::waitForOpeners() {
  for (pid_t pid : openers_) {
    // A signal can interrupt the wait, so EINTR retries; any other failure, such as a child
    // already reaped, moves on to the next pid.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  openers_.clear();
}

void Platform::moveTaskToBack() {
  ++movedToBackCount_;
  if (moveToBackHandler_) {
    log::info("Platform: sent to the background");
    moveToBackHandler_();
  } else {
    log::info("Platform: sent to the background (recorded: no window)");
  }
}

void Platform::keepScreenOn(bool on) {
  screenKeptOn_ = on;
  if (keepScreenOnHandler_) keepScreenOnHandler_(on);
}

void Platform::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

int64_t Platform::deviceMemoryMb() const {
  // The override wins even when it holds 0, since only its presence is tested.
  if (deviceMemoryOverride_) return *deviceMemoryOverride_;
  std::ifstream in("/proc/meminfo");
  if (!in) return 0;
  std::stringstream text;
  text << in.rdbuf();
  return parseMemTotalMb(text.str());
}

// Takes the first MemTotal line: "MemTotal: 2048000 kB" skips the 9-character label, parses
// 2048000 and returns 2000, rounding down.
int64_t Platform::parseMemTotalMb(const std::string& meminfo) {
  std::istringstream lines(meminfo);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    const char* p = line.c_str() + 9;
    while (*p == ' ' || *p == '\t') ++p;
    // strtoll would accept a sign or find no number at all, so a digit is required first.
    if (*p < '0' || *p > '9') return 0;
    char* end = nullptr;
    long long kb = std::strtoll(p, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    if (kb < 0 || std::strcmp(end, "kB") != 0) return 0;  // the kernel always reports kB
    return kb / 1024;
  }
  return 0;
}

std::string Platform::defaultDataPath() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative XDG paths are invalid by the base-directory rules; ignore them.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "vigil").string();
  // Reached when the XDG path is unset, empty or relative; with no HOME either, the result is
  // relative to the working directory.
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "vigil").string();
  return "vigil-data";
}

bool Platform::ensureDataDir() const {
  std::error_code ec;
  // An existing folder is not an error, so this can be called before each write.
  std::filesystem::create_directories(persistentDataPath_, ec);
  if (ec) {
    log::error("platform: cannot create data folder '" + persistentDataPath_ +
               "': " + ec.message());
    return false;
  }
  return true;
}

int64_t Platform::nowFileTime() const {
  if (clockOverride_) return *clockOverride_;
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // Floor rather than truncation keeps the nanoseconds in 0..999,999,999 even for a clock set
  // before 1970.
  auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds);
  return fileTimeFromUnix(seconds.count(), nanos.count());
}

int64_t Platform::fileTimeFromUnix(int64_t seconds, int64_t nanos) {
  // Nanoseconds below a full tick are dropped: 1 s and 250 ns adds 10,000,000 + 2 ticks.
  return kUnixEpochFileTime + seconds * kTicksPerSecond + nanos / 100;
}

int64_t Platform::unixFromFileTime(int64_t fileTime, int64_t* remainder) {
  int64_t ticks = fileTime - kUnixEpochFileTime;
  int64_t seconds = ticks / kTicksPerSecond;
  // Division truncates toward zero, so one tick before 1970 gives 0 with a negative modulo;
  // stepping to -1 makes the remainder 9,999,999, which stays non-negative.
  if (ticks % kTicksPerSecond < 0) --seconds;  // round down before 1970 too
  if (remainder) *remainder = ticks - seconds * kTicksPerSecond;
  return seconds;
}

DateTime Platform::localDateTimeFromFileTime(int64_t fileTime) {
  int64_t remainder = 0;
  std::time_t seconds = static_cast<std::time_t>(unixFromFileTime(fileTime, &remainder));
  std::tm tm{};
  DateTime out;
  // When the C library cannot convert the time, the caller gets the default DateTime, 1601-01-01.
  if (!localtime_r(&seconds, &tm)) return out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  // 10,000 ticks make a millisecond, so the largest remainder, 9,999,999, gives 999.
  out.millisecond = static_cast<int>(remainder / 10'000);
  out.dayOfWeek = tm.tm_wday;
  return out;
}

std::string Platform::formatDateTime(const DateTime& time, const std::string& pattern) {
  struct Token {
    const char* text;
    int value;
    int width;
  };
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  // Longer tokens first so "yyyy" is not read as two "yy".
  const Token tokens[] = {
      {"yyyy", time.year, 4}, {"yy", time.year % 100, 2}, {"MM", time.month, 2},
      {"dd", time.day, 2},    {"HH", time.hour, 2},       {"hh", hour12, 2},
      {"mm", time.minute, 2}, {"ss", time.second, 2},
  };
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const Token* match = nullptr;
    for (const Token& t : tokens) {
      // compare stops at the end of the pattern, so a cut-off token such as a final "y" does not
      // match and is copied as text. Case matters: MM is the month, mm the minute.
      if (pattern.compare(i, std::strlen(t.text), t.text) == 0) {
        match = &t;
        break;
      }
    }
    if (match) {
      appendPadded(out, match->value, match->width);
      i += std::strlen(match->text);
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

Platform& platform() {
  // Acquire pairs with the release in setCurrentPlatform, so a thread that sees the pointer also
  // sees the object set up before it was published.
  Platform* p = currentPlatform.load(std::memory_order_acquire);
  return p ? *p : fallbackPlatform();
}

void setCurrentPlatform(Platform* p) {
  currentPlatform.store(p, std::memory_order_release);
}

}  // namespace vg
