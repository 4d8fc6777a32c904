#pragma once
// The Debug utilities plus the platform pointer's visibility and lock.
#include "controls_camera/Debug.h"

namespace Game::Character::Utils {

class Compatibility : public Debug {
 public:
  static void SetCursorVisible(bool visible);
  static void LockCursor(bool lock);
  static bool IsCursorLocked();
};

}  // namespace Game::Character::Utils
