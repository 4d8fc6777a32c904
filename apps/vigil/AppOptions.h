#pragma once
// Command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace vigil {

struct AppOptions {
  bool headless = false;
  bool help = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;  // game time
  std::string dataDir;
  std::string scene;
  std::string resourceDir;
  vg::LogLevel logLevel = vg::LogLevel::Info;
};

// False with a message on a bad argument.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* usage();

}  // namespace vigil
