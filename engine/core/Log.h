#pragma once
// Process-wide logging: info, warning and error lines with an optional
// object context. Messages are UTF-8. Tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

class SceneObject;

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // name of the object the message is about, if any
  std::string stack;    // filled for errors logged with a stack trace
};

namespace log {

void info(std::string_view message, const SceneObject* context = nullptr);
void warning(std::string_view message, const SceneObject* context = nullptr);
void error(std::string_view message, const SceneObject* context = nullptr);
// Error with the caller's stack trace appended.
void errorWithStack(std::string_view message, const SceneObject* context = nullptr);
void write(LogLevel level, std::string_view message, const SceneObject* context = nullptr,
           bool withStack = false);

// Lines below this level are not printed (captures still see them).
void setLevel(LogLevel level);
LogLevel level();
// Parses "info", "warning", "error", "none"; false when unknown.
bool parseLevel(std::string_view text, LogLevel& out);

std::string stackTrace(int skip = 1);

}  // namespace log

// Records every line written while it lives (nesting allowed).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool contains(std::string_view text) const;
  bool containsAt(LogLevel level, std::string_view text) const;
  int count(LogLevel level) const;
  void clear() { entries_.clear(); }

 private:
  friend void log::write(LogLevel, std::string_view, const SceneObject*, bool);
  std::vector<LogEntry> entries_;
};

}  // namespace vg
