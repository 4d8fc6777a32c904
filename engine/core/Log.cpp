/*
 * Writes log lines to the console and to each live LogCapture. write does the work for the
 * helpers: it drops unwanted lines early, fills a LogEntry, hands a copy to the captures and then
 * prints it if its level reaches gLevel. LogCapture adds itself to a shared list when built and
 * leaves it when destroyed, and one mutex guards that list and the printing.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/core/SceneObject.h"

namespace vg {
namespace {

// Built on first use, as the capture list is, so logging works even from the static initialisers
// of other sources.
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
LogLevel gLevel = LogLevel::Info;
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view message, const SceneObject* context, bool withStack) {
  if (level < gLevel) {
    // Below the level and with nobody capturing, a line costs nothing (no copy, no heap).
    std::lock_guard<std::mutex> lock(logMutex());
    if (captures().empty()) return;
  }
  LogEntry entry;
  entry.level = level;
  entry.message = std::string(message);
  if (context) entry.context = context->name();
  // Frames 0 and 1 are stackTrace and write themselves, so the trace starts at write's caller as
  // long as neither is inlined.
  if (withStack) entry.stack = stackTrace(2);
  // Taken only once the entry is complete, so naming the context and walking the stack do not hold
  // up other threads. From here on no capture can leave the list and printed lines cannot mix.
  std::lock_guard<std::mutex> lock(logMutex());
  for (LogCapture* c : captures()) c->entries_.push_back(entry);
  if (level < gLevel) return;
  FILE* out = level == LogLevel::Info ? stdout : stderr;
  if (entry.context.empty()) {
    std::fprintf(out, "%s%s\n", prefix(level), entry.message.c_str());
  } else {
    std::fprintf(out, "%s%s (%s)\n", prefix(level), entry.message.c_str(), entry.context.c_str());
  }
  if (!entry.stack.empty()) std::fprintf(out, "%s", entry.stack.c_str());
  std::fflush(out);
}

void info(std::string_view m, const SceneObject* c) { write(LogLevel::Info, m, c); }
void warning(std::string_view m, const SceneObject* c) { write(LogLevel::Warning, m, c); }
void error(std::string_view m, const SceneObject* c) { write(LogLevel::Error, m, c); }
void errorWithStack(std::string_view m, const SceneObject* c) { write(LogLevel::Error, m, c, true); }

void setLevel(LogLevel level) { gLevel = level; }
LogLevel level() { return gLevel; }

// out keeps its value when the text is unknown.
bool parseLevel(std::string_view text, LogLevel& out) {
  if (text == "info") out = LogLevel::Info;
  else if (text == "warning") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else if (text == "none") out = LogLevel::None;
  else return false;
  return true;
}

std::string stackTrace(int skip) {
  void* frames[48];
  int n = backtrace(frames, 48);
  // backtrace_symbols returns one malloc block for the array and its strings, so one free releases
  // it all. It is null on failure, and the loop then leaves the text empty.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
  std::string text;
  for (int i = skip; i < n && symbols; ++i) {
    text += "  at ";
    text += symbols.get()[i];
    text += '\n';
  }
  return text;
}

}  // namespace log

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(logMutex());
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  // Waits for a write in progress, which may still be adding to entries_.
  std::lock_guard<std::mutex> lock(logMutex());
  auto& list = captures();
  std::erase(list, this);
}

bool LogCapture::contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::containsAt(LogLevel level, std::string_view text) const {
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

}  // namespace vg
