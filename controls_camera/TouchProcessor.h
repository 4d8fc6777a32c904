#pragma once
// Follows fingers 0..n-1 of the platform's touches for the touch-control set.
#include <vector>

#include "controls_camera/SimTouch.h"

namespace vg {
struct Touch;
}

namespace Game::Character::Input::Mobile {

class TouchProcessor {
 public:
  explicit TouchProcessor(int touchCount);

  // Once a frame, before the controls update: from the platform's touches.
  void ScanInput();
  // The same from a given list (tests, scripted input).
  void ScanInput(const std::vector<vg::Touch>& platformTouches, float frameTime);

  int GetActiveTouchCount() const;
  std::vector<SimTouch>& Touches() { return touches; }
  const std::vector<SimTouch>& Touches() const { return touches; }

 private:
  std::vector<SimTouch> touches;
};

}  // namespace Game::Character::Input::Mobile
