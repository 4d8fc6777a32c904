/*
 * Keeps stopwatches in one process-wide map keyed by name, created on first use. Start and Stop
 * change an entry, and GetResults reads them in key order without stopping any.
 */
#include "controls_camera/Profiler.h"

#include <string>

namespace Game::Character::Utils {

std::map<std::string, Profiler::Stopwatch>& Profiler::watches() {
  static std::map<std::string, Stopwatch> all;
  return all;
}

void Profiler::Start(const std::string& key) {
  Stopwatch& w = watches()[key];
  w.elapsed = {};
  w.started = std::chrono::steady_clock::now();
  w.running = true;
}

void Profiler::Stop(const std::string& key) {
  auto it = watches().find(key);
  // An unknown key or a second Stop changes nothing, so the first measurement stands.
  if (it == watches().end() || !it->second.running) return;
  it->second.elapsed += std::chrono::steady_clock::now() - it->second.started;
  it->second.running = false;
}

std::string Profiler::GetResults() {
  std::string out;
  for (const auto& [key, w] : watches()) {
    auto elapsed = w.elapsed;
    // A running watch reports its time so far, added to a copy only.
    if (w.running) elapsed += std::chrono::steady_clock::now() - w.started;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // 1234567 us prints as 1234 [ms] and 1234567 [us]; the division drops the remainder.
    out += key + " " + std::to_string(us / 1000) + " [ms] | " + std::to_string(us) + " [us]\n";
  }
  return out;
}

void Profiler::Clear() {
  watches().clear();
}

}  // namespace Game::Character::Utils
