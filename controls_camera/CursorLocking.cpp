/*
 * Keeps the platform pointer in step with LockCursor by applying the flag on each update. The
 * static Lock and Unlock change the pointer at once and also set the flag on the registered
 * instance, so that its next update does not reverse them.
 */
#include "controls_camera/CursorLocking.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"

namespace Game::Character::Utils {

bool CursorLocking::IsLocked = false;
vg::Ref<CursorLocking> CursorLocking::instance_;

void CursorLocking::describe(vg::TypeBuilder<CursorLocking>& b) {
  b.field("LockCursor", &CursorLocking::LockCursor)
      .field("LockKey", &CursorLocking::LockKey)
      .field("UnlockKey", &CursorLocking::UnlockKey);
}
VG_REGISTER(CursorLocking, "CursorLocking")

void CursorLocking::awake() {
  // The first component to wake keeps the slot; later ones are not reached by Lock and Unlock.
  if (!instance_) instance_ = this;
}

void CursorLocking::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void CursorLocking::update() {
  vg::Input& input = vg::Input::current();
  input.setCursorLocked(LockCursor);
  input.setCursorVisible(!LockCursor);
  IsLocked = input.cursorLocked();
  // Keys are read after the flag was applied, so a press takes effect on the next update. If both
  // go down in one frame, unlocking wins.
  if (LockKey != vg::Key::None && input.getKeyDown(LockKey)) LockCursor = true;
  if (UnlockKey != vg::Key::None && input.getKeyDown(UnlockKey)) LockCursor = false;
  // If the lock did not take hold, the pointer stays visible even with LockCursor set.
  if (!IsLocked) input.setCursorVisible(true);
}

void CursorLocking::Lock() {
  if (instance_) instance_->LockCursor = true;
  vg::Input::current().setCursorLocked(true);
  vg::Input::current().setCursorVisible(false);
  IsLocked = true;
}

void CursorLocking::Unlock() {
  if (instance_) instance_->LockCursor = false;
  vg::Input::current().setCursorLocked(false);
  vg::Input::current().setCursorVisible(true);
  IsLocked = false;
}

}  // namespace Game::Character::Utils
