#pragma once
// Screen capture for game code: the renderer that draws the frames installs
// the handler; without one (headless) capturing fails with a reason.
#include <functional>
#include <string>

namespace vg {

using ScreenCaptureHandler = std::function<bool(const std::string& path, int superSize, std::string* error)>;

void setScreenCaptureHandler(ScreenCaptureHandler handler);
// Writes a PNG of the next rendered frame (or the last one) at superSize x the screen size.
bool captureScreen(const std::string& path, int superSize, std::string* error = nullptr);

}  // namespace vg
