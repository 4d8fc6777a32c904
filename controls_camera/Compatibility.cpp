/*
 * Forwards cursor visibility and locking to the current input object, keeping no state; hiding and
 * locking are independent calls.
 */
#include "controls_camera/Compatibility.h"

#include "engine/input/Input.h"

namespace Game::Character::Utils {

void Compatibility::SetCursorVisible(bool visible) {
  vg::Input::current().setCursorVisible(visible);
}
void Compatibility::LockCursor(bool lock) {
  vg::Input::current().setCursorLocked(lock);
}
bool Compatibility::IsCursorLocked() {
  return vg::Input::current().cursorLocked();
}

}  // namespace Game::Character::Utils
