/*
 * Forwards each capture request to a single process-wide handler, or fails with a reason while
 * that handler is empty.
 */
#include "engine/render/ScreenCapture.h"

namespace vg {
namespace {
ScreenCaptureHandler& handler() {
  static ScreenCaptureHandler h;
  return h;
}
}  // namespace

void setScreenCaptureHandler(ScreenCaptureHandler h) { handler() = std::move(h); }

bool captureScreen(const std::string& path, int superSize, std::string* error) {
  if (!handler()) {
    if (error) *error = "no renderer is drawing frames (headless run)";
    return false;
  }
  // The handler gets a scale of at least 1.
  return handler()(path, superSize < 1 ? 1 : superSize, error);
}

}  // namespace vg
