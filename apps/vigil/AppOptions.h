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
  int width = 1280;
  int height = 720;
  int fps = 0;  // frame cap; 0: vsync only
  std::string screenshot;  // written after the last frame of --frames
  std::string inputScript;
};

// False with a message on a bad argument.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* usage();

}  // namespace vigil
