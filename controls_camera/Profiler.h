#pragma once
// Named stopwatches for quick measurements during development.
#include <chrono>
#include <map>
#include <string>

namespace Game::Character::Utils {

class Profiler {
 public:
  // Restarts or creates the stopwatch of that key.
  static void Start(const std::string& key);
  static void Stop(const std::string& key);
  // One line per key: key + " " + ms + " [ms] | " + us + " [us]".
  static std::string GetResults();
  static void Clear();

 private:
  struct Stopwatch {
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::duration elapsed{};
    bool running = false;
  };
  static std::map<std::string, Stopwatch>& watches();
};

}  // namespace Game::Character::Utils
